// The bridge to the loaded plug-in: the only part of the shell that knows the
// component interface. It loads the module into our host, reads each class's
// template and method table once, and makes every call into the plug-in by
// table position or through a method entry, tracing each one on request.
// The rest of the shell holds objects as opaque pointers and asks the bridge.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/plugin_loader.h"
#include "interface/object.h"
#include "interface/object_positions.h"
#include "interface/value.h"
#include "shell/sizes.h"
#include "shell/tree.h"

namespace shell {

// Calls position `pos` of an object's table as a host does: a function whose
// first argument is the object, with the member convention of the target
// (GCC's on Linux, thiscall on 32-bit Windows). Position 20, which returns a
// union by value, is not called by the shell.
#if defined(_WIN32) && defined(__i386__)
#define SHELL_MEMBER_CALL __attribute__((thiscall))
#else
#define SHELL_MEMBER_CALL
#endif
template <class R, class... A>
inline R callAt(const void* object, int pos, A... args) {
  using Fn = R(SHELL_MEMBER_CALL*)(const void*, A...);
  Fn fn = reinterpret_cast<Fn>((*reinterpret_cast<void* const* const*>(object))[pos]);
  return fn(object, args...);
}

// The plug-in's operator code of each operator. ORDER OP
inline int32_t codeOf(Op op) {
  static constexpr int32_t codes[] = {ZOM_OP_ADD, ZOM_OP_SUB, ZOM_OP_MUL,  ZOM_OP_DIV, ZOM_OP_MOD, ZOM_OP_SHL,
                                      ZOM_OP_SHR, ZOM_OP_CLT, ZOM_OP_CLE,  ZOM_OP_CGT, ZOM_OP_CGE, ZOM_OP_CEQ,
                                      ZOM_OP_CNE, ZOM_OP_AND, ZOM_OP_EOR,  ZOM_OP_OR,  ZOM_OP_LAND, ZOM_OP_LOR,
                                      ZOM_OP_ASSIGN, ZOM_OP_NEG,  -1};
  return codes[static_cast<int>(op)];
}

// How a method takes a parameter and gives its result, as its row says.
enum class Param : uint8_t { integer, object, unsupported };
enum class Result : uint8_t { none, integer, record, unsupported };

// One row of a class's method table.
struct Method {
  std::string name;
  int index = 0;
  uint32_t param_count = 0;
  std::vector<Param> params;
  std::vector<std::string> param_classes;  // expected class name of an object parameter, or ""
  Result result = Result::none;
  uint32_t return_type = 0;  // as the table gives it, for messages
  void* entry = nullptr;
};

// A registered class, as its template and method table describe it.
struct ClassInfo {
  uint32_t id = 0;
  std::string name;
  ZOM_Object* templ = nullptr;
  uint32_t priority = 0;
  Family family = Family::other;
  std::vector<Method> methods;
  // Per-object settings that a copy or a result carries over (the precision
  // and the digit count of a BigFloat): a getter and a setter taking one int.
  struct Setting {
    const Method* get;
    const Method* set;
    int32_t initial;  // what a new object of the class has
  };
  std::vector<Setting> settings;
  const Method* get_base = nullptr;
  const Method* set_base = nullptr;

  const Method* method(const std::string& method_name) const;
  std::string methodList() const;
  // "setString(String) -> int", for the REPL's class listing.
  static std::string signature(const Method& m);
};

// An argument of a method call: an int, or an object (a string included).
struct Argument {
  int32_t i = 0;
  ZOM_Object* object = nullptr;
};

// What a method gave back. An owned string or object is the caller's to release.
struct Answer {
  enum class Kind : uint8_t { none, integer, real, string, object } kind = Kind::none;
  int32_t i = 0;
  double d = 0.0;
  ZOM_Object* object = nullptr;
  bool owned = false;
};

class Bridge {
 public:
  Bridge(std::FILE* trace_to, bool trace);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Loads the module and calls ZOM_Init; false with error() set on failure.
  bool load(const char* path);
  // ZOM_Exit and unloading; the module's object counter is read just after
  // ZOM_Exit, then `late` objects are released and the library goes.
  // Idempotent.
  void unload(const std::vector<ZOM_Object*>& late = {});
  bool loaded() const { return loaded_; }
  const std::string& error() const { return error_; }

  // The plug-in's live-object counter (ZOM_Object::object_counter), and its
  // value right after ZOM_Init (the templates).
  uint32_t moduleObjects() const;
  uint32_t baseline() const { return baseline_; }
  // Our own live objects (host strings, streams), by our copy of the counter.
  static uint32_t hostObjects();

  const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }
  const ClassInfo* classNamed(const std::string& name) const;
  // The class of a plug-in object; null for host objects (strings).
  const ClassInfo* classOf(const ZOM_Object* object) const {
    return object && object->classID < 256 ? by_id_[object->classID] : nullptr;
  }
  static bool sameClass(const ZOM_Object* a, const ZOM_Object* b) { return a->classID == b->classID; }

  // Objects of the plug-in's classes, made by the class template's factory,
  // and released.
  ZOM_Object* make(const ClassInfo& cls);
  void destroy(ZOM_Object* object);

  // Host strings.
  ZOM_Object* newString(const char* text);
  static bool isString(const ZOM_Object* object);
  static const char* stringText(const ZOM_Object* object);  // never null
  static void setStringText(ZOM_Object* string, const char* text);

  // An operator on an object with an int, a double or an object (a string
  // included) as its operand. The answer of a comparison; 0 otherwise.
  int32_t operate(ZOM_Object* object, Op op, int32_t operand) {
    if (trace_) return traceOperate(object, op, operand);
    record_.type = ZOM_TYPE_VOID;
    callAt<void>(object, pos_zomOperatorI, codeOf(op), operand, &record_);
    return record_.type == ZOM_TYPE_VOID ? 0 : answer();
  }
  int32_t operate(ZOM_Object* object, Op op, double operand) {
    if (trace_) return traceOperate(object, op, operand);
    record_.type = ZOM_TYPE_VOID;
    callAt<void>(object, pos_zomOperatorF64, codeOf(op), operand, &record_);
    return record_.type == ZOM_TYPE_VOID ? 0 : answer();
  }
  int32_t operate(ZOM_Object* object, Op op, ZOM_Object* operand) {
    if (trace_) return traceOperate(object, op, operand);
    record_.type = ZOM_TYPE_VOID;
    callAt<void>(object, pos_zomOperator, codeOf(op), operand, &record_);
    return record_.type == ZOM_TYPE_VOID ? 0 : answer();
  }

  // The text form into a host string; its text, or null when it gave none.
  const char* toText(ZOM_Object* object, ZOM_Object* string);
  const char* className(ZOM_Object* object);
  // The host's reading of an object as an int or a double: false when the
  // object gives none.
  bool scanInt(ZOM_Object* object, int32_t& out);
  bool scanDouble(ZOM_Object* object, double& out);

  // The stream record with its class-name header, through our host's
  // memory stream: the bytes of an object's record (false when the stream
  // refused them), and an object read from them (false when they hold no
  // whole record).
  bool save(ZOM_Object* object, std::string& bytes);
  bool load(ZOM_Object* object, const std::string& bytes);

  // A method entry with the convention its row gives; one argument per
  // parameter.
  Answer call(ZOM_Object* object, const Method& method, const Argument* args);
  // A method taking no argument or one int (the settings, the radix).
  int32_t callInt(ZOM_Object* object, const Method& method, int32_t argument);

  bool tracing() const { return trace_; }
  // Whatever the plug-in printed through the host since the last call.
  std::string takePrinted();

 private:
  void readClass(ZOM_Object* templ);
  int32_t answer();
  int32_t traceOperate(ZOM_Object* object, Op op, int32_t operand);
  int32_t traceOperate(ZOM_Object* object, Op op, double operand);
  int32_t traceOperate(ZOM_Object* object, Op op, ZOM_Object* operand);
  void traceCall(int position, const char* what, const ZOM_Object* object, const char* arguments,
                 const char* answer);
  std::string describe(const ZOM_Object* object) const;

  std::FILE* trace_to_;
  bool trace_;
  Host host_;
  PluginLoader plugin_;
  ZOM_Value record_;
  uint32_t* counter_ = nullptr;
  uint32_t final_count_ = 0;
  uint32_t baseline_ = 0;
  bool loaded_ = false;
  std::string error_;
  std::vector<std::unique_ptr<ClassInfo>> classes_;
  const ClassInfo* by_id_[256] = {};
};

}  // namespace shell
