// The bridge to the loaded plug-in: the only part of the shell that knows the
// component interface. It loads the module into our host, reads each class's
// template and method table once, and makes every call into the plug-in by
// table position or through a method entry, tracing each one on request.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/plugin_loader.h"
#include "interface/object.h"
#include "interface/value.h"
#include "shell/table_positions.h"

class ZOM_String;

namespace shell {

// Calls position `pos` of an object's table as a host does: a plain function
// whose first argument is the object.
template <class R, class... A>
inline R callAt(const void* object, int pos, A... args) {
  using Fn = R (*)(const void*, A...);
  Fn fn = reinterpret_cast<Fn>((*reinterpret_cast<void* const* const*>(object))[pos]);
  return fn(object, args...);
}

// One row of a class's method table.
struct Method {
  std::string name;
  int index = 0;
  uint32_t param_count = 0;
  std::vector<uint32_t> param_types;       // ZOM_TYPE_INT or ZOM_TYPE_OBJECT
  std::vector<std::string> param_classes;  // expected class name of an object parameter, or ""
  uint32_t return_type = ZOM_TYPE_VOID;    // 0 none, 1 int result, 4 result record
  void* entry = nullptr;
};

// A registered class, as its template and method table describe it.
struct ClassInfo {
  uint32_t id = 0;
  std::string name;
  ZOM_Object* templ = nullptr;
  uint32_t priority = 0;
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

  const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }
  const ClassInfo* classNamed(const std::string& name) const;
  // The class of a plug-in object; null for host objects (strings).
  const ClassInfo* classOf(const ZOM_Object* object) const {
    return object && object->classID < 256 ? by_id_[object->classID] : nullptr;
  }

  // Table calls.
  ZOM_Object* make(const ClassInfo& cls);
  void destroy(ZOM_Object* object);
  // The operators: inline, as they are the hot path of a script.
  void operatorI(ZOM_Object* object, int32_t code, int32_t operand, ZOM_Value* result) {
    if (trace_) return traceOperatorI(object, code, operand, result);
    callAt<void>(object, pos_zomOperatorI, code, operand, result);
  }
  void operatorF64(ZOM_Object* object, int32_t code, double operand, ZOM_Value* result) {
    if (trace_) return traceOperatorF64(object, code, operand, result);
    callAt<void>(object, pos_zomOperatorF64, code, operand, result);
  }
  void operatorObject(ZOM_Object* object, int32_t code, ZOM_Object* operand, ZOM_Value* result) {
    if (trace_) return traceOperatorObject(object, code, operand, result);
    callAt<void>(object, pos_zomOperator, code, operand, result);
  }
  uint32_t toString(ZOM_Object* object, ZOM_String* into);
  const char* className(ZOM_Object* object);
  void serialize(ZOM_Object* object, ZOM_Object* stream, uint32_t flags);
  uint32_t deserialize(ZOM_Object* object, ZOM_Object* stream, uint32_t flags);

  // A method entry with the convention its row gives. `cells` holds one cell
  // per parameter; `result` receives a record result (return type 4). The
  // answer is the int result for return type 1, else 0.
  int32_t call(ZOM_Object* object, const Method& method, ZOM_Cell* cells, ZOM_Value* result);
  // A method taking no argument or one int (the settings, the radix).
  int32_t callInt(ZOM_Object* object, const Method& method, int32_t argument);

  bool tracing() const { return trace_; }
  std::FILE* traceStream() const { return trace_to_; }
  // Whatever the plug-in printed through the host since the last call.
  std::string takePrinted();

 private:
  void readClass(ZOM_Object* templ);
  void traceOperatorI(ZOM_Object* object, int32_t code, int32_t operand, ZOM_Value* result);
  void traceOperatorF64(ZOM_Object* object, int32_t code, double operand, ZOM_Value* result);
  void traceOperatorObject(ZOM_Object* object, int32_t code, ZOM_Object* operand, ZOM_Value* result);
  void traceCall(int position, const char* what, const ZOM_Object* object, const char* arguments,
                 const char* answer);
  std::string describe(const ZOM_Object* object) const;

  std::FILE* trace_to_;
  bool trace_;
  Host host_;
  PluginLoader plugin_;
  uint32_t* counter_ = nullptr;
  uint32_t final_count_ = 0;
  uint32_t baseline_ = 0;
  bool loaded_ = false;
  std::string error_;
  std::vector<std::unique_ptr<ClassInfo>> classes_;
  const ClassInfo* by_id_[256] = {};
};

// Names of interface codes for messages and traces.
const char* operatorCodeName(int32_t code);
const char* typeName(uint32_t type);

}  // namespace shell
