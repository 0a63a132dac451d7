// What the tests share: our host with the plug-in loaded and initialised,
// raw calls by table position, method entries looked up by name, and small
// helpers for host strings.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "host/host.h"
#include "host/host_string.h"
#include "host/plugin_loader.h"
#include "interface/object.h"
#include "interface/value.h"
#include "interface/zom_string.h"
#include "tests/support/member_call.h"

// Calls position `pos` of an object's table as a host does: a function whose
// first argument is the object, in the convention of members.
template <class R, class... A>
R callAt(const void* object, int pos, A... args) {
  using Fn = MemberFunction<R, const void*, A...>;
  Fn fn = reinterpret_cast<Fn>((*reinterpret_cast<void* const* const*>(object))[pos]);
  return fn(object, args...);
}

// Position 20 as a host calls it: through an explicit result pointer where
// interface/constant_values_call.h declares one.
template <class R = ZOM_CONSTANT_VALUES_RESULT>
_zommemptr constantValuesAt(const void* object) {
  _zommemptr values;
  values.cells = nullptr;
  if constexpr (std::is_pointer_v<R>)
    callAt<R>(object, 20, &values);
  else
    values = callAt<R>(object, 20);
  return values;
}

// The loaded plug-in, initialised with a fresh Host for every test.
class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new object of a registered class, made by its template's factory.
  ZOM_Object* make(const char* class_name);
  // The template the plug-in registered under that class name.
  ZOM_Object* templateOf(const char* class_name);
  uint32_t classIdOf(const char* class_name);

  // The index of a method in an object's table; -1 when it has none.
  int methodIndex(ZOM_Object* object, const char* name);
  // The entry address of a method, looked up by name.
  void* entry(ZOM_Object* object, const char* name);

  // Method calls by the entry convention: object; cells; result record.
  int32_t callInt(ZOM_Object* object, const char* name);                       // () -> int
  int32_t callIntWith(ZOM_Object* object, const char* name, ZOM_Cell* cells);  // (cells) -> int
  void callVoid(ZOM_Object* object, const char* name);                         // () -> void
  void callVoidWith(ZOM_Object* object, const char* name, ZOM_Cell* cells);    // (cells) -> void
  void callRecord(ZOM_Object* object, const char* name, ZOM_Value* result);    // (record)
  void callRecordWith(ZOM_Object* object, const char* name, ZOM_Cell* cells, ZOM_Value* result);

  // One-cell helpers for the common setters.
  int32_t callIntArg(ZOM_Object* object, const char* name, int32_t n);
  int32_t callObjectArg(ZOM_Object* object, const char* name, ZOM_Object* argument);

  // A host string holding `text`; the test owns it (release with zomDestroy(1)).
  HostString* hostString(const char* text);
  // The text form of an object, through a host string and its zomToString.
  std::string textOf(ZOM_Object* object);

  // The plug-in's own live-object counter.
  uint32_t moduleObjectCount();

  Host* host = nullptr;
  PluginLoader plugin;
};

// A record filled with a recognisable pattern, to tell whether a call wrote it.
ZOM_Value poisonedRecord();
bool isPoisoned(const ZOM_Value& record);
