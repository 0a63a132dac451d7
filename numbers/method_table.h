// The script method table of a number class: seven parallel arrays, indexed
// by method number, that the host reads to find and call method entries.
//
// Entries are plain functions. They take the object; then, when the method
// has parameters, the argument cells by value; then, when the return type
// is ZOM_TYPE_STRING (a result in a record), the record to fill. A return
// type of ZOM_TYPE_INT is the function's own result.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interface/export.h"
#include "interface/value.h"

// One row of a method table as a class writes it down. A method without
// parameters keeps the placeholder element: type 0, null name.
struct MethodRow {
  const char* name;
  uint32_t numParameters;
  uint32_t parameterTypes[2];
  const char* parameterObjectTypes[2];
  uint32_t returnType;
  const char* returnObjectType;
  void* entry;
};

// The parallel arrays the table operations answer with.
struct MethodTableView {
  uint32_t count;
  const char** names;
  uint32_t* numParameters;
  uint32_t** parameterTypes;
  const char*** parameterObjectTypes;
  uint32_t* returnTypes;
  const char** returnObjectTypes;
  void** entries;
};

template <size_t N>
class MethodTable : public MethodTableView {
 public:
  explicit MethodTable(const MethodRow (&rows)[N]) {
    count = static_cast<uint32_t>(N);
    names = names_;
    numParameters = numParameters_;
    parameterTypes = parameterTypes_;
    parameterObjectTypes = parameterObjectTypes_;
    returnTypes = returnTypes_;
    returnObjectTypes = returnObjectTypes_;
    entries = entries_;
    for (size_t i = 0; i < N; ++i) {
      names_[i] = rows[i].name;
      numParameters_[i] = rows[i].numParameters;
      for (size_t j = 0; j < 2; ++j) {
        types_[i][j] = rows[i].parameterTypes[j];
        objectTypes_[i][j] = rows[i].parameterObjectTypes[j];
      }
      parameterTypes_[i] = types_[i];
      parameterObjectTypes_[i] = objectTypes_[i];
      returnTypes_[i] = rows[i].returnType;
      returnObjectTypes_[i] = rows[i].returnObjectType;
      entries_[i] = rows[i].entry;
    }
  }

 private:
  const char* names_[N];
  uint32_t numParameters_[N];
  uint32_t types_[N][2];
  uint32_t* parameterTypes_[N];
  const char* objectTypes_[N][2];
  const char** parameterObjectTypes_[N];
  uint32_t returnTypes_[N];
  const char* returnObjectTypes_[N];
  void* entries_[N];
};

// The address of an entry function as the table stores it.
template <class F>
void* entryAddress(F* function) {
  return reinterpret_cast<void*>(function);
}

// The entry of "operator" in every class: cell 0 is the operator code, cell 1
// the operand object; the receiver's zomOperator writes the result record.
ZOM_EXTERN_C void Object__operator(void* object, _zommemptr cells, ZOM_Value* result);

// Row 0 of every number class's table.
#define OPERATOR_METHOD_ROW \
  { "operator", 2, {ZOM_TYPE_INT, ZOM_TYPE_OBJECT}, {nullptr, ""}, ZOM_TYPE_STRING, "", entryAddress(&Object__operator) }

// The constant table of a class without constants: count 0, but each array
// holds one placeholder element.
extern const char* no_constant_names[1];
extern uint32_t no_constant_types[1];
extern ZOM_Cell no_constant_values[1];
