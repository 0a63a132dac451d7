/*
 * Gives each value kind its word for display; a number outside the enumeration yields "?" instead.
 */
#include "shell/values.h"

namespace shell {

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
