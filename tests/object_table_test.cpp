// The plug-in's object table as a host meets it: a plain ZOM_Object made by
// the plug-in's own exported constructor answers every position 1..200 with
// its default, the number-class templates answer the same wherever they keep
// the base behaviour, and position 0 destroys and frees on bit 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <type_traits>

#include "interface/host_interface.h"
#include "interface/zom_string.h"
#include "tests/support/plugin_binding.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/sanitizer.h"
#include "tests/support/table_calls.h"

// Outside the sanitizer build the test watches the C heap's release, so
// that "position 0 with bit 0 frees" is seen, not assumed: the plug-in's
// operator delete ends in free, which binds to this one like every other
// free in the process where the plug-in shares the C library's free. Under
// AddressSanitizer its leak check does that job.
#define RAVLO_WATCH_FREES (!RAVLO_ASAN && RAVLO_PLUGIN_SHARES_FREE)

#if RAVLO_WATCH_FREES
namespace {
const void* watched = nullptr;
bool watched_freed = false;
}  // namespace
extern "C" void __libc_free(void* p);
extern "C" void free(void* p) {
  if (p && p == watched) watched_freed = true;
  __libc_free(p);
}
#endif

namespace {

#define OBJECT_ENTRY_X(pos, ret, name, params, body) ZOM_TABLE_ENTRY_X(ZOM_Object, pos, ret, name, params)
#define OBJECT_ENTRY_C(pos, ret, name, params) ZOM_TABLE_ENTRY_X(ZOM_Object, pos, ret, name, params)
#define OBJECT_ENTRY_R(pos, name) ZOM_TABLE_ENTRY_X(ZOM_Object, pos, void, name, ())
const TableEntry object_entries[] = {ZOM_OBJECT_OPERATIONS(OBJECT_ENTRY_X, OBJECT_ENTRY_C, OBJECT_ENTRY_R)};

// The positions whose default is something other than "0, null or nothing,
// and no write through a pointer".
struct Special {
  int pos;
  int64_t number;
  const char* text;  // for a text result
  size_t zeroed;     // bytes written as 0 through the pointer argument
};
const Special specials[] = {
    {1, 255, nullptr, 0},                // zomQueryInterfaces
    {2, 0, "null", 0},                   // zomClassName
    {45, 0, nullptr, sizeof(int32_t)},   // zomScanI
    {46, 0, nullptr, sizeof(float)},     // zomScanF32
    {47, 0, nullptr, sizeof(double)},    // zomScanF64
    {71, 1, nullptr, 0},                 // zomStreamEOF
    {93, -858993460, nullptr, 0},        // zomStreamGetErrorCode, 0xCCCCCCCC
    // zomConstantGetValues: a null _zommemptr, written through the result
    // pointer where the declaration takes one.
    {20, 0, nullptr, std::is_pointer_v<ZOM_CONSTANT_VALUES_RESULT> ? sizeof(_zommemptr) : 0},
};

void checkDefault(const void* object, const TableEntry& entry) {
  SCOPED_TRACE(testing::Message() << "position " << entry.pos << " " << entry.name);
  const Special* special = nullptr;
  for (const Special& s : specials)
    if (s.pos == entry.pos) special = &s;
  Scratch scratch;
  Answer answer = entry.call(object, scratch);
  switch (answer.kind) {
    case Answer::kNothing:
      break;
    case Answer::kNumber:
      EXPECT_EQ(answer.number, special ? special->number : 0);
      break;
    case Answer::kReal:
      EXPECT_EQ(answer.real, 0.0);
      break;
    case Answer::kPointer:
      if (special && special->text) {
        ASSERT_NE(answer.pointer, nullptr);
        EXPECT_STREQ(static_cast<const char*>(answer.pointer), special->text);
      } else {
        EXPECT_EQ(answer.pointer, nullptr);
      }
      break;
  }
  size_t zeroed = special ? special->zeroed : 0;
  EXPECT_TRUE(scratch.zeroUpTo(zeroed));
  EXPECT_TRUE(scratch.untouchedFrom(zeroed)) << "wrote through a pointer argument";
}

// Positions a number class answers itself, and the fixed-code and float
// operators that forward into those answers.
bool numberClassAnswers(int pos) {
  return (pos >= 2 && pos <= 20) || (pos >= 36 && pos <= 42) || (pos >= 45 && pos <= 57) || pos == 113 ||
         pos == 114;
}

}  // namespace

class ObjectTableTest : public PluginTest {
 protected:
  using Constructor = void (ZOM_MEMBER_CALL*)(void*);
  using CopyConstructor = void (ZOM_MEMBER_CALL*)(void*, const void*);

  // The plug-in's exported default constructor for a mangled class name.
  Constructor constructor(const char* symbol) {
    Constructor c = reinterpret_cast<Constructor>(plugin.symbol(symbol));
    EXPECT_NE(c, nullptr) << symbol;
    return c;
  }
};

TEST_F(ObjectTableTest, PlainObjectAnswersEveryPositionWithItsDefault) {
  ASSERT_EQ(sizeof object_entries / sizeof object_entries[0], 200u);
  alignas(ZOM_Object) unsigned char storage[sizeof(ZOM_Object)];
  Constructor make = constructor("_ZN10ZOM_ObjectC1Ev");
  ASSERT_NE(make, nullptr);
  make(storage);
  auto* object = reinterpret_cast<ZOM_Object*>(storage);
  EXPECT_EQ(object->classID, 0u);
  EXPECT_EQ(object->validity, ZOM_VALID_TAG);
  for (const TableEntry& entry : object_entries) checkDefault(storage, entry);
  // A class ID does not change any of them.
  object->classID = ZOM_CLID_STRING;
  for (const TableEntry& entry : object_entries) checkDefault(storage, entry);
  callAt<void>(storage, 0, 0u);
}

TEST_F(ObjectTableTest, TemplatesKeepTheBaseDefaultsTheyDoNotOverride) {
  for (const char* name : {"BigInt", "BigRat", "BigFloat"}) {
    SCOPED_TRACE(name);
    ZOM_Object* templ = templateOf(name);
    ASSERT_NE(templ, nullptr);
    for (const TableEntry& entry : object_entries)
      if (!numberClassAnswers(entry.pos)) checkDefault(templ, entry);
  }
}

TEST_F(ObjectTableTest, PositionZeroDestroysAndFreesOnBitZero) {
  struct Case {
    const char* symbol;
    size_t size;
    bool counted;  // a ZOM_Object, with tags and a place in the counter
  } cases[] = {
      {"_ZN10ZOM_ObjectC1Ev", sizeof(ZOM_Object), true},
      {"_ZN10ZOM_StringC1Ev", sizeof(ZOM_String), true},
      {"_ZN12ZOM_IteratorC1Ev", sizeof(ZOM_Iterator), false},
      {"_ZN8ZOM_HostC1Ev", sizeof(ZOM_Host), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    Constructor make = constructor(c.symbol);
    ASSERT_NE(make, nullptr);
    const uint32_t before = moduleObjectCount();

    // Bit 0 clear: destroyed, the storage stays the caller's.
    void* kept = ::operator new(c.size);
    make(kept);
    EXPECT_EQ(moduleObjectCount(), before + (c.counted ? 1 : 0));
#if RAVLO_WATCH_FREES
    watched = kept;
    watched_freed = false;
#endif
    callAt<void>(kept, 0, 0u);
#if RAVLO_WATCH_FREES
    EXPECT_FALSE(watched_freed);
    watched = nullptr;
#endif
    EXPECT_EQ(moduleObjectCount(), before);
    if (c.counted) {
      EXPECT_EQ(static_cast<ZOM_Object*>(kept)->classID, 0u);
      EXPECT_EQ(static_cast<ZOM_Object*>(kept)->validity, ZOM_DEAD_TAG);
    }
    ::operator delete(kept);

    // Bit 0 set: destroyed and freed.
    void* freed = ::operator new(c.size);
    make(freed);
#if RAVLO_WATCH_FREES
    watched = freed;
    watched_freed = false;
#endif
    callAt<void>(freed, 0, 1u);
#if RAVLO_WATCH_FREES
    EXPECT_TRUE(watched_freed);
    watched = nullptr;
#endif
    EXPECT_EQ(moduleObjectCount(), before);
  }
}

TEST_F(ObjectTableTest, CopyConstructionGivesTheBaseTableAndCountsNothing) {
  auto copy = reinterpret_cast<CopyConstructor>(plugin.symbol("_ZN10ZOM_ObjectC1ERKS_"));
  ASSERT_NE(copy, nullptr);
  ZOM_Object* templ = templateOf("BigInt");
  const uint32_t before = moduleObjectCount();
  alignas(ZOM_Object) unsigned char storage[sizeof(ZOM_Object)];
  copy(storage, templ);
  EXPECT_EQ(moduleObjectCount(), before);
  auto* object = reinterpret_cast<ZOM_Object*>(storage);
  EXPECT_EQ(object->classID, templ->classID);
  EXPECT_EQ(object->validity, ZOM_VALID_TAG);
  EXPECT_STREQ(callAt<const char*>(storage, 2), "null") << "the copy has ZOM_Object's table";
}
