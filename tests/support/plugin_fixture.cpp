/*
 * Drives a loaded plug-in through raw table calls and checks what comes back. Class names lead
 * through the host to a class ID, then to a template, whose factory makes the objects under test.
 * Method calls go from a name to an index, from the index to an entry address, and then through a
 * cast to the signature that the helper's name promises. The caller must pick the helper that fits
 * the method, since nothing here compares signatures except the one-cell helpers, which read the
 * return type.
 */
#include "tests/support/plugin_fixture.h"

#include <cstring>

void PluginTest::SetUp() {
  host = new Host();
  // A failed ASSERT leaves SetUp at once, so init does not run on a plug-in that did not open.
  // TearDown still runs afterwards.
  ASSERT_TRUE(plugin.open(defaultPluginPath())) << plugin.error();
  plugin.init(host);
}

void PluginTest::TearDown() {
  // The plug-in was given the host pointer in init, so it is closed while the host still exists.
  plugin.close();
  host->zomDestroy(1);
  host = nullptr;
}

ZOM_Object* PluginTest::templateOf(const char* class_name) {
  return host->zomGetClassTemplateByID(host->zomGetClassIDByName(class_name));
}

uint32_t PluginTest::classIdOf(const char* class_name) { return host->zomGetClassIDByName(class_name); }

ZOM_Object* PluginTest::make(const char* class_name) {
  ZOM_Object* templ = templateOf(class_name);
  // Position 3 of a template is its factory. Without a template the answer is null, so callers can
  // test one pointer for both failures.
  return templ ? callAt<ZOM_Object*>(templ, 3) : nullptr;
}

int PluginTest::methodIndex(ZOM_Object* object, const char* name) {
  uint32_t count = callAt<uint32_t>(object, 9);
  const char** names = callAt<const char**>(object, 10);
  // The index found here also selects the row in the tables at positions 14 and 16, which run
  // parallel to the names.
  for (uint32_t i = 0; i < count; ++i)
    if (names && names[i] && std::strcmp(names[i], name) == 0) return static_cast<int>(i);
  return -1;
}

void* PluginTest::entry(ZOM_Object* object, const char* name) {
  int index = methodIndex(object, name);
  if (index < 0) return nullptr;
  return callAt<void**>(object, 16)[index];
}

int32_t PluginTest::callInt(ZOM_Object* object, const char* name) {
  void* e = entry(object, name);
  EXPECT_NE(e, nullptr) << name;
  // EXPECT_NE records the failure but carries on, so the pointer is tested again before the call.
  return e ? reinterpret_cast<int32_t (*)(void*)>(e)(object) : 0;
}

int32_t PluginTest::callIntWith(ZOM_Object* object, const char* name, ZOM_Cell* cells) {
  void* e = entry(object, name);
  EXPECT_NE(e, nullptr) << name;
  _zommemptr m;
  m.cells = cells;
  return e ? reinterpret_cast<int32_t (*)(void*, _zommemptr)>(e)(object, m) : 0;
}

void PluginTest::callVoid(ZOM_Object* object, const char* name) {
  void* e = entry(object, name);
  EXPECT_NE(e, nullptr) << name;
  if (e) reinterpret_cast<void (*)(void*)>(e)(object);
}

void PluginTest::callVoidWith(ZOM_Object* object, const char* name, ZOM_Cell* cells) {
  void* e = entry(object, name);
  EXPECT_NE(e, nullptr) << name;
  _zommemptr m;
  m.cells = cells;
  if (e) reinterpret_cast<void (*)(void*, _zommemptr)>(e)(object, m);
}

void PluginTest::callRecord(ZOM_Object* object, const char* name, ZOM_Value* result) {
  void* e = entry(object, name);
  EXPECT_NE(e, nullptr) << name;
  if (e) reinterpret_cast<void (*)(void*, ZOM_Value*)>(e)(object, result);
}

void PluginTest::callRecordWith(ZOM_Object* object, const char* name, ZOM_Cell* cells, ZOM_Value* result) {
  void* e = entry(object, name);
  EXPECT_NE(e, nullptr) << name;
  _zommemptr m;
  m.cells = cells;
  if (e) reinterpret_cast<void (*)(void*, _zommemptr, ZOM_Value*)>(e)(object, m, result);
}

int32_t PluginTest::callIntArg(ZOM_Object* object, const char* name, int32_t n) {
  ZOM_Cell cell;
  // The whole word is cleared first, so that bytes the int does not cover hold zero.
  cell.word = 0;
  cell.i = n;
  int index = methodIndex(object, name);
  EXPECT_GE(index, 0) << name;
  if (index < 0) return 0;
  // The declared return type decides which function type the entry is cast to. A method that is
  // not declared int gives 0, which a caller cannot tell from an int method answering 0.
  uint32_t return_type = callAt<uint32_t*>(object, 14)[index];
  if (return_type == ZOM_TYPE_INT) return callIntWith(object, name, &cell);
  callVoidWith(object, name, &cell);
  return 0;
}

int32_t PluginTest::callObjectArg(ZOM_Object* object, const char* name, ZOM_Object* argument) {
  ZOM_Cell cell;
  cell.word = 0;
  cell.object = argument;
  int index = methodIndex(object, name);
  EXPECT_GE(index, 0) << name;
  if (index < 0) return 0;
  uint32_t return_type = callAt<uint32_t*>(object, 14)[index];
  if (return_type == ZOM_TYPE_INT) return callIntWith(object, name, &cell);
  callVoidWith(object, name, &cell);
  return 0;
}

HostString* PluginTest::hostString(const char* text) {
  HostString* s = new HostString();
  s->copy(text);
  return s;
}

std::string PluginTest::textOf(ZOM_Object* object) {
  HostString s;
  uint32_t ok = callAt<uint32_t>(object, 48, static_cast<ZOM_String*>(&s));
  EXPECT_EQ(ok, 1u);
  return s.buffer ? std::string(s.buffer) : std::string();
}

uint32_t PluginTest::moduleObjectCount() {
  void* counter = plugin.symbol("_ZN10ZOM_Object14object_counterE");
  // A symbol that cannot be found also gives 0, so a test should see a count above 0 before
  // relying on it.
  return counter ? *static_cast<uint32_t*>(counter) : 0;
}

ZOM_Value poisonedRecord() {
  ZOM_Value record;
  record.type = 0xDEADBEEFu;
  record.extra = 0xDEADBEEFu;
  std::memset(&record.value, 0xA5, sizeof record.value);
  record.deleteFlag = 0xDEADBEEFu;
  return record;
}

bool isPoisoned(const ZOM_Value& record) {
  ZOM_Value p = poisonedRecord();
  // Fields are compared one by one, which leaves padding between them out of the result.
  return record.type == p.type && record.extra == p.extra && record.deleteFlag == p.deleteFlag &&
         std::memcmp(&record.value, &p.value, sizeof record.value) == 0;
}
