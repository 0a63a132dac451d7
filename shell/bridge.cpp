/*
 * Loads the number plug-in, reads its class tables into ClassInfo records, and drives its objects
 * by table position or method entry address, tracing calls on request. Loading by path comes
 * first: it runs the plug-in's start-up, then turns each registered template into a class that the
 * other operations look up by ID. Operators leave their outcome in the shared record_, which is
 * emptied after each one, while methods fill a local record that becomes an Answer. Unloading must
 * come last, as templates, entries and object tables all belong to the plug-in.
 */
#include "shell/bridge.h"

#include <cstring>
#include <string>

#include "host/byte_stream.h"
#include "host/memory_stream.h"
#include "host/host_string.h"
#include "interface/object_positions.h"
#include "interface/zom_string.h"

namespace shell {

namespace {

// Shows at most 60 bytes of a text: one of exactly 60 appears whole, one of 61 as its first 60 and
// three dots. Null gives an empty pair of quotes.
std::string quoted(const char* text) {
  std::string s = "\"";
  size_t n = 0;
  for (const char* p = text; p && *p; ++p, ++n) {
    if (n == 60) {
      s += "...";
      break;
    }
    s += *p;
  }
  return s + "\"";
}

// Only reads the record: ownership is shown as a suffix but stays with whoever holds the record.
// An object is named by asking the object itself, so it must still be alive here.
std::string recordText(const ZOM_Value& record) {
  switch (record.type) {
    case ZOM_TYPE_VOID: return "(none)";
    case ZOM_TYPE_INT: return "int " + std::to_string(record.value.i);
    case ZOM_TYPE_FLOAT: return "float " + std::to_string(record.value.f);
    case ZOM_TYPE_STRING: {
      const ZOM_String* s = record.value.string;
      return std::string("string ") + (s && s->text() ? quoted(s->text()) : "(null)") +
             (record.deleteFlag ? " (owned)" : "");
    }
    case ZOM_TYPE_OBJECT: {
      const ZOM_Object* o = record.value.object;
      return std::string("object ") + (o ? callAt<const char*>(o, pos_zomClassName) : "(null)") +
             (record.deleteFlag ? " (owned)" : "");
    }
    default: return "type " + std::to_string(record.type);
  }
}

const char* operatorCodeName(int32_t code) {
  // Indexed by operator code, so the entries must stay in code order. The fillers at 17 and 18
  // keep ZOM_OP_LAND at index 19.
  static const char* const names[] = {"ZOM_OP_ASSIGN", "ZOM_OP_ADD", "ZOM_OP_SUB", "ZOM_OP_MUL", "ZOM_OP_DIV",
                                      "ZOM_OP_MOD",    "ZOM_OP_SHL", "ZOM_OP_SHR", "ZOM_OP_CEQ", "ZOM_OP_CNE",
                                      "ZOM_OP_CLE",    "ZOM_OP_CLT", "ZOM_OP_CGE", "ZOM_OP_CGT", "ZOM_OP_AND",
                                      "ZOM_OP_OR",     "ZOM_OP_EOR", "code 17",    "code 18",    "ZOM_OP_LAND",
                                      "ZOM_OP_LOR",    "ZOM_OP_LEOR", "ZOM_OP_NEG", "ZOM_OP_INIT"};
  return code >= 0 && code <= ZOM_OP_INIT ? names[code] : "code ?";
}

const char* typeName(uint32_t type) {
  switch (type) {
    case ZOM_TYPE_VOID: return "none";
    case ZOM_TYPE_INT: return "int";
    case ZOM_TYPE_FLOAT: return "float";
    case ZOM_TYPE_OBJECT: return "object";
    // A string return type means that the method fills a result record, which may carry an int, a
    // float, a string or an object, hence the general word.
    case ZOM_TYPE_STRING: return "value";
    default: return "?";
  }
}

}  // namespace


// The first of several methods with one name wins. The pointer leads into the methods vector, so
// it holds only while that vector does not grow.
const Method* ClassInfo::method(const std::string& method_name) const {
  for (const Method& m : methods)
    if (m.name == method_name) return &m;
  return nullptr;
}

// A class name is shown only for an object parameter that has one. The operator row, with an int,
// an object and an empty class name, gives "operator(int, object) -> value".
std::string ClassInfo::signature(const Method& m) {
  std::string out = m.name + "(";
  for (uint32_t i = 0; i < m.param_count; ++i) {
    if (i) out += ", ";
    out += m.params[i] == Param::object && !m.param_classes[i].empty() ? m.param_classes[i]
           : m.params[i] == Param::integer                            ? "int"
           : m.params[i] == Param::object                             ? "object"
                                                                      : "?";
  }
  out += ")";
  if (m.return_type != ZOM_TYPE_VOID) out += std::string(" -> ") + typeName(m.return_type);
  return out;
}

std::string ClassInfo::methodList() const {
  std::string list;
  for (const Method& m : methods) list += (list.empty() ? "" : ", ") + m.name;
  return list;
}

Bridge::Bridge(std::FILE* trace_to, bool trace) : trace_to_(trace_to), trace_(trace) { record_.initVoid(); }

Bridge::~Bridge() { unload(); }

bool Bridge::load(const char* path) {
  // A second load succeeds without looking at the path; another plug-in needs an unload first.
  if (loaded_) return true;
  if (!plugin_.open(path)) {
    error_ = plugin_.error();
    return false;
  }
  // The mangled name of ZOM_Object::object_counter as the plug-in has it, a different variable
  // from the shell's own that hostObjects reads. It may be missing, so each use tests the pointer.
  counter_ = static_cast<uint32_t*>(plugin_.symbol("_ZN10ZOM_Object14object_counterE"));
  plugin_.init(&host_);
  // Taken even without tracing, so that the start-up message does not turn up in the output of a
  // later call.
  std::string printed = takePrinted();
  if (trace_) std::fprintf(trace_to_, "[trace] ZOM_Init -> %s", printed.c_str());
  loaded_ = true;
  for (uint32_t i = 0; i < host_.registration_count; ++i) readClass(host_.registrations[i].templ);
  // Counted after the classes are read, so the templates the plug-in keeps for itself are part of
  // the baseline.
  baseline_ = moduleObjects();
  return true;
}

// The late objects outlive ZOM_Exit on purpose: they are destroyed after the plug-in has released
// its templates, but before it is closed, because their destructors are the plug-in's code. The
// class list is cleared after them, since tracing a destruction still looks up the class.
void Bridge::unload(const std::vector<ZOM_Object*>& late) {
  if (!loaded_) return;
  plugin_.exit();
  if (trace_) std::fprintf(trace_to_, "[trace] ZOM_Exit\n");
  // The counter goes away with the plug-in, so its value is copied while it can still be read.
  // Late objects are still alive at this point and count in it.
  final_count_ = counter_ ? *counter_ : 0;
  for (ZOM_Object* o : late) destroy(o);
  loaded_ = false;
  counter_ = nullptr;
  plugin_.close();
  classes_.clear();
  // The table holds plain pointers into the classes just freed.
  std::memset(by_id_, 0, sizeof by_id_);
}

// After an unload this answers with the count kept from just after ZOM_Exit.
uint32_t Bridge::moduleObjects() const { return counter_ ? *counter_ : final_count_; }

std::string Bridge::takePrinted() {
  // The swap hands over the text and leaves the host's buffer empty, so each piece of output is
  // taken once.
  std::string s;
  s.swap(host_.output);
  return s;
}

void Bridge::readClass(ZOM_Object* templ) {
  // The class ID becomes an index into by_id_, so a template with an ID of 256 or more is left out
  // before anything is stored.
  if (!templ || templ->classID >= 256) return;
  auto cls = std::make_unique<ClassInfo>();
  cls->id = templ->classID;
  cls->templ = templ;
  const char* name = callAt<const char*>(templ, pos_zomClassName);
  cls->name = name ? name : "?";
  cls->family = cls->name == "BigInt"     ? Family::integer
                : cls->name == "BigRat"   ? Family::fraction
                : cls->name == "BigFloat" ? Family::floating
                                          : Family::other;
  cls->priority = callAt<uint32_t>(templ, pos_zomOperatorPriority);
  // Entered before the calls below are traced, because describe finds the name of the template
  // through this table.
  by_id_[cls->id] = cls.get();
  uint32_t count = callAt<uint32_t>(templ, pos_zomMethodGetNum);
  const char** names = callAt<const char**>(templ, pos_zomMethodGetNames);
  uint32_t* param_counts = callAt<uint32_t*>(templ, pos_zomMethodGetNumParameters);
  uint32_t** param_types = callAt<uint32_t**>(templ, pos_zomMethodGetParameterTypes);
  const char*** param_classes = callAt<const char***>(templ, pos_zomMethodGetParameterObjectTypes);
  uint32_t* return_types = callAt<uint32_t*>(templ, pos_zomMethodGetReturnTypes);
  void** entries = callAt<void**>(templ, pos_zomMethodGetAdr);
  if (trace_) {
    std::string shown = quoted(name);
    traceCall(pos_zomClassName, nullptr, templ, "", shown.c_str());
    traceCall(pos_zomOperatorPriority, nullptr, templ, "", std::to_string(cls->priority).c_str());
    traceCall(pos_zomMethodGetNum, nullptr, templ, "", std::to_string(count).c_str());
    for (int position : {pos_zomMethodGetNames, pos_zomMethodGetNumParameters, pos_zomMethodGetParameterTypes,
                         pos_zomMethodGetParameterObjectTypes, pos_zomMethodGetReturnTypes, pos_zomMethodGetAdr})
      traceCall(position, nullptr, templ, "", "table");
  }
  // The parameter class names may be missing, in which case each name is empty; without one of the
  // other tables the class is kept with no methods.
  if (names && param_counts && param_types && return_types && entries) {
    for (uint32_t i = 0; i < count && i < 1024; ++i) {
      // A skipped row leaves no gap in methods, so a method's place there can differ from its row
      // in the plug-in's table; index keeps the row.
      if (!names[i] || !entries[i]) continue;
      Method m;
      m.name = names[i];
      m.index = static_cast<int>(i);
      m.param_count = param_counts[i];
      // The bridge's call passes arguments in an array of 16 cells, so a method with more
      // parameters is not offered.
      if (m.param_count > 16) continue;
      for (uint32_t p = 0; p < m.param_count; ++p) {
        uint32_t type = param_types[i] ? param_types[i][p] : 0;
        m.params.push_back(type == ZOM_TYPE_INT ? Param::integer
                           : type == ZOM_TYPE_OBJECT ? Param::object
                                                     : Param::unsupported);
        const char* pc = param_classes && param_classes[i] ? param_classes[i][p] : nullptr;
        m.param_classes.push_back(pc ? pc : "");
      }
      m.return_type = return_types[i];
      m.result = m.return_type == ZOM_TYPE_VOID     ? Result::none
                 : m.return_type == ZOM_TYPE_INT    ? Result::integer
                 : m.return_type == ZOM_TYPE_STRING ? Result::record
                                                    : Result::unsupported;
      m.entry = entries[i];
      cls->methods.push_back(std::move(m));
    }
  }
  // A setting is accepted only as a matching pair: a getter without parameters that returns an
  // integer and a setter with one integer parameter. This must follow the loop above, as the
  // stored pointers lead into methods and a later push_back could move its elements.
  for (const char* setting : {"Precision", "Digits"}) {
    const Method* get = cls->method(std::string("get") + setting);
    const Method* set = cls->method(std::string("set") + setting);
    if (get && set && get->param_count == 0 && get->result == Result::integer && set->param_count == 1 &&
        set->params[0] == Param::integer)
      cls->settings.push_back({get, set, 0});
  }
  // The radix is kept apart from the settings because make has to put it back after each new
  // object.
  const Method* get_base = cls->method("getBase");
  const Method* set_base = cls->method("setBase");
  if (get_base && set_base && get_base->param_count == 0 && get_base->result == Result::integer &&
      set_base->param_count == 1 && set_base->params[0] == Param::integer) {
    cls->get_base = get_base;
    cls->set_base = set_base;
  }
  by_id_[cls->id] = cls.get();
  classes_.push_back(std::move(cls));
  // The unique_ptr has been moved from, so the class is reached through the list from here on. The
  // ClassInfo itself has not moved, and the pointers to it and its methods still hold.
  ClassInfo& c = *classes_.back();
  // Read from the template before any script runs, so these are the values the class starts with.
  for (ClassInfo::Setting& s : c.settings) s.initial = callInt(c.templ, *s.get, 0);
}

const ClassInfo* Bridge::classNamed(const std::string& name) const {
  for (const auto& c : classes_)
    if (c->name == name) return c.get();
  return nullptr;
}

// A plug-in object is named from the name readClass stored rather than by a call into it. Host
// strings are recognised by their class ID and shown with their text.
std::string Bridge::describe(const ZOM_Object* object) const {
  if (!object) return "null";
  if (const ClassInfo* c = classOf(object)) return c->name;
  if (object->classID == ZOM_CLID_STRING) {
    const ZOM_String* s = static_cast<const ZOM_String*>(object);
    return "String " + (s->text() ? quoted(s->text()) : std::string("(no text)"));
  }
  return "object of class " + std::to_string(object->classID);
}

// A negative position means a method call, labelled by the text in what; otherwise the position
// gives the label. It writes without testing trace_, so that test is the caller's.
void Bridge::traceCall(int position, const char* what, const ZOM_Object* object, const char* arguments,
                       const char* answer) {
  if (position >= 0)
    std::fprintf(trace_to_, "[trace] %d %s(%s%s%s) -> %s\n", position, objectOperationName(position),
                 describe(object).c_str(), *arguments ? ", " : "", arguments, answer);
  else
    std::fprintf(trace_to_, "[trace] %s(%s%s%s) -> %s\n", what, describe(object).c_str(), *arguments ? ", " : "",
                 arguments, answer);
}

ZOM_Object* Bridge::make(const ClassInfo& cls) {
  // Making an object resets its class's radix; the radix a script chose
  // stays, whatever objects the shell makes on the way.
  bool keep_base = cls.get_base && cls.set_base;
  // The radix belongs to the class, so it can be read through the template before the new object
  // exists.
  int32_t base = keep_base ? callInt(cls.templ, *cls.get_base, 0) : 0;
  ZOM_Object* object = callAt<ZOM_Object*>(cls.templ, pos_zomNewObject);
  if (trace_) traceCall(pos_zomNewObject, nullptr, cls.templ, "", object ? cls.name.c_str() : "null");
  // If a script chose 16 and the new object reports another radix, 16 is set again through that
  // object. When they agree, the extra call is spared.
  if (object && keep_base && callInt(object, *cls.get_base, 0) != base) callInt(object, *cls.set_base, base);
  return object;
}

void Bridge::destroy(ZOM_Object* object) {
  if (!object) return;
  // Traced before the call, since the object cannot be described afterwards. Host strings have no
  // ClassInfo and go untraced.
  if (trace_ && classOf(object)) traceCall(pos_zomDestroy, nullptr, object, "1", "(none)");
  // Bit 0 of the flag makes zomDestroy free the object's memory as well as run its destructor.
  callAt<void>(object, pos_zomDestroy, 1u);
}

// Ends an operator call: takes the integer out of record_ and leaves the record empty for the next
// one. A result that is not an integer gives 0, the same as an integer 0.
int32_t Bridge::answer() {
  int32_t answer = record_.type == ZOM_TYPE_INT ? record_.value.i : 0;
  // Operators write an int record or none; anything else is not ours to keep.
  if (record_.owns()) destroy(record_.value.object);
  record_.initVoid();
  return answer;
}

// The record is emptied first, so that an operator that writes nothing is not credited with an old
// result. The trace line has to come before answer, which may destroy what the record holds.
int32_t Bridge::traceOperate(ZOM_Object* object, Op op, int32_t operand) {
  record_.initVoid();
  std::string args = std::string(operatorCodeName(codeOf(op))) + ", " + std::to_string(operand);
  callAt<void>(object, pos_zomOperatorI, codeOf(op), operand, &record_);
  traceCall(pos_zomOperatorI, nullptr, object, args.c_str(), recordText(record_).c_str());
  return answer();
}

int32_t Bridge::traceOperate(ZOM_Object* object, Op op, double operand) {
  record_.initVoid();
  char number[40];
  // Seventeen significant digits identify a double exactly. The longest form, such as
  // -2.2250738585072014e-308, takes 24 characters and a zero, well within the buffer.
  std::snprintf(number, sizeof number, "%.17g", operand);
  std::string args = std::string(operatorCodeName(codeOf(op))) + ", " + number;
  callAt<void>(object, pos_zomOperatorF64, codeOf(op), operand, &record_);
  traceCall(pos_zomOperatorF64, nullptr, object, args.c_str(), recordText(record_).c_str());
  return answer();
}

int32_t Bridge::traceOperate(ZOM_Object* object, Op op, ZOM_Object* operand) {
  record_.initVoid();
  // The operand is described before the operator runs, so the trace shows it as it was passed in.
  std::string args = std::string(operatorCodeName(codeOf(op))) + ", " + describe(operand);
  callAt<void>(object, pos_zomOperator, codeOf(op), operand, &record_);
  traceCall(pos_zomOperator, nullptr, object, args.c_str(), recordText(record_).c_str());
  return answer();
}

// The shell's own counter, for objects made on this side; moduleObjects reads the plug-in's.
uint32_t Bridge::hostObjects() { return ZOM_Object::object_counter; }

// The caller owns the new string.
ZOM_Object* Bridge::newString(const char* text) {
  HostString* s = new HostString();
  s->copy(text);
  return s;
}

// The class ID is what justifies the casts to ZOM_String in the functions below, so they test it
// first.
bool Bridge::isString(const ZOM_Object* object) { return object && object->classID == ZOM_CLID_STRING; }

// Null, an object of another class and a string without text all give an empty text, so the result
// is never null.
const char* Bridge::stringText(const ZOM_Object* object) {
  const char* text = isString(object) ? static_cast<const ZOM_String*>(object)->text() : nullptr;
  return text ? text : "";
}

void Bridge::setStringText(ZOM_Object* string, const char* text) {
  if (isString(string)) static_cast<ZOM_String*>(string)->copy(text);
}

// Success is judged by the text left in the string, not by the number zomToString returns, which
// is only traced. Null means that the target is no string or that nothing was written.
const char* Bridge::toText(ZOM_Object* object, ZOM_Object* string) {
  if (!isString(string)) return nullptr;
  ZOM_String* into = static_cast<ZOM_String*>(string);
  into->free();  // an object that writes nothing leaves no earlier text behind
  uint32_t ok = callAt<uint32_t>(object, pos_zomToString, into);
  if (trace_) {
    std::string answer = std::to_string(ok) + " " + (into->text() ? quoted(into->text()) : "(no text)");
    traceCall(pos_zomToString, nullptr, object, "String", answer.c_str());
  }
  return into->text();
}

const char* Bridge::className(ZOM_Object* object) {
  const char* name = callAt<const char*>(object, pos_zomClassName);
  if (trace_) traceCall(pos_zomClassName, nullptr, object, "", name ? quoted(name).c_str() : "null");
  return name;
}

bool Bridge::scanInt(ZOM_Object* object, int32_t& out) {
  uint32_t ok = callAt<uint32_t>(object, pos_zomScanI, &out);
  if (trace_) traceCall(pos_zomScanI, nullptr, object, "int*", ok ? std::to_string(out).c_str() : "0");
  return ok != 0;
}

bool Bridge::scanDouble(ZOM_Object* object, double& out) {
  uint32_t ok = callAt<uint32_t>(object, pos_zomScanF64, &out);
  // The trace shows six decimals, so a third appears as 0.333333; out itself keeps the full value.
  if (trace_) traceCall(pos_zomScanF64, nullptr, object, "double*", ok ? std::to_string(out).c_str() : "0");
  return ok != 0;
}

bool Bridge::save(ZOM_Object* object, std::string& bytes) {
  MemoryStream stream;
  callAt<void>(object, pos_zomSerialize, static_cast<ZOM_Object*>(&stream), 1u);
  if (trace_) traceCall(pos_zomSerialize, nullptr, object, "MemoryStream, 1", "(none)");
  // zomSerialize returns nothing, so the stream's error code is the only sign of failure. In that
  // case bytes keeps its earlier content.
  if (stream.zomStreamGetErrorCode() != ByteStream::no_error) return false;
  bytes.assign(reinterpret_cast<const char*>(stream.data()), stream.dataSize());
  return true;
}

bool Bridge::load(ZOM_Object* object, const std::string& bytes) {
  // Tested before the size is narrowed to 32 bits, where a larger one would silently lose its
  // upper part.
  if (bytes.size() > MemoryStream::max_size) return false;
  MemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // A stream that did not take every byte is refused before the object sees it, so shortened data
  // is not read as if it were complete.
  if (stream.dataSize() != bytes.size()) return false;
  uint32_t ok = callAt<uint32_t>(object, pos_zomDeserialize, static_cast<ZOM_Object*>(&stream), 1u);
  if (trace_) traceCall(pos_zomDeserialize, nullptr, object, "MemoryStream, 1", std::to_string(ok).c_str());
  // Both must agree: the object may accept what it read although the stream has recorded an error.
  return ok && stream.zomStreamGetErrorCode() == ByteStream::no_error;
}

// Calls a method by its entry address. The argument array must hold one element for each parameter
// and is not read when there are none. An owned object in the Answer becomes the caller's to
// destroy.
Answer Bridge::call(ZOM_Object* object, const Method& method, const Argument* args) {
  ZOM_Cell cells[16];
  for (uint32_t i = 0; i < method.param_count && i < 16; ++i) {
    // Clears the whole word first, so that an integer narrower than the cell leaves no stray bytes
    // beside it.
    cells[i].word = 0;
    if (method.params[i] == Param::integer)
      cells[i].i = args[i].i;
    else
      cells[i].object = args[i].object;
  }
  _zommemptr memptr;
  // The entry gets a pointer to this local array, which is gone once the call returns.
  memptr.cells = cells;
  ZOM_Value result;
  result.initVoid();
  int32_t number = 0;
  void* entry = method.entry;
  bool with_cells = method.param_count > 0;
  // The function type has to match the entry exactly: the object, then the cells only if there are
  // parameters, then the record only for a record result. A wrong choice would shift the arguments
  // the entry reads.
  switch (method.result) {
    case Result::integer:
      number = with_cells ? reinterpret_cast<int32_t (*)(void*, _zommemptr)>(entry)(object, memptr)
                          : reinterpret_cast<int32_t (*)(void*)>(entry)(object);
      break;
    case Result::record:
      if (with_cells)
        reinterpret_cast<void (*)(void*, _zommemptr, ZOM_Value*)>(entry)(object, memptr, &result);
      else
        reinterpret_cast<void (*)(void*, ZOM_Value*)>(entry)(object, &result);
      break;
    case Result::none:
      if (with_cells)
        reinterpret_cast<void (*)(void*, _zommemptr)>(entry)(object, memptr);
      else
        reinterpret_cast<void (*)(void*)>(entry)(object);
      break;
    // Left before anything is called, since no function type is known for such a method.
    case Result::unsupported: return Answer();
  }
  if (trace_) {
    std::string shown;
    for (uint32_t i = 0; i < method.param_count; ++i) {
      if (i) shown += ", ";
      shown += method.params[i] == Param::integer ? std::to_string(cells[i].i) : describe(cells[i].object);
    }
    std::string what = "method " + std::to_string(method.index) + " " + method.name;
    std::string answer = method.result == Result::integer  ? "int " + std::to_string(number)
                         : method.result == Result::record ? recordText(result)
                                                           : std::string("(none)");
    traceCall(-1, what.c_str(), object, shown.c_str(), answer.c_str());
  }
  Answer a;
  // An integer method returns its number directly and never touches the record, so it is answered
  // before the record is looked at.
  if (method.result == Result::integer) {
    a.kind = Answer::Kind::integer;
    a.i = number;
    return a;
  }
  switch (result.type) {
    case ZOM_TYPE_INT:
      a.kind = Answer::Kind::integer;
      a.i = result.value.i;
      break;
    case ZOM_TYPE_FLOAT:
      a.kind = Answer::Kind::real;
      a.d = result.value.f;
      break;
    case ZOM_TYPE_STRING:
    case ZOM_TYPE_OBJECT:
      // A null string or object counts as no value and leaves the Answer as it was made. That is
      // what getString yields when the host supplies no string.
      if (!result.value.object) break;
      a.kind = result.type == ZOM_TYPE_STRING ? Answer::Kind::string : Answer::Kind::object;
      a.object = result.value.object;
      // Only the duty to delete is passed on; nothing is released here, even when the value is
      // owned.
      a.owned = result.deleteFlag != 0;
      break;
    default: break;
  }
  return a;
}

// Supplies a single integer, so the method may take at most one parameter; one without parameters
// ignores it. An owned result of another kind is destroyed rather than leaked, and the answer is
// then 0.
int32_t Bridge::callInt(ZOM_Object* object, const Method& method, int32_t argument) {
  Argument arg;
  arg.i = argument;
  Answer a = call(object, method, &arg);
  if (a.owned) destroy(a.object);
  return a.kind == Answer::Kind::integer ? a.i : 0;
}

}  // namespace shell
