#include "shell/values.h"

#include "interface/zom_string.h"

namespace shell {

ZOM_String* stringOf(const Value& v) { return static_cast<ZOM_String*>(v.obj); }

const char* textOf(const Value& v) {
  const ZOM_String* s = v.kind == Kind::string ? stringOf(v) : nullptr;
  const char* text = s ? s->text() : nullptr;
  return text ? text : "";
}

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::none: return "nothing";
    case Kind::integer: return "int";
    case Kind::real: return "double";
    case Kind::string: return "string";
    case Kind::object: return "object";
  }
  return "?";
}

}  // namespace shell
