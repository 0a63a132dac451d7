// ZOM_Value: which operations release, which overwrite, how ownership moves,
// and initNewString through the host; the two plain records.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "host/host.h"
#include "host/host_string.h"
#include "interface/value.h"
#include "interface/zom_string.h"
#include "tests/support/plugin_fixture.h"

namespace {

// An object that counts its deletions.
struct Tracked : ZOM_Object {
  // Shared by all Tracked objects, so a test sets it to 0 before the step whose deletions it
  // counts.
  static int deleted;
  static uint32_t last_flags;
  // The statics are written first and outlive the object. The qualified destructor call bypasses
  // virtual dispatch, and the storage is freed only when bit 0 of the flags is set.
  void zomDestroy(uint32_t flags) override {
    ++deleted;
    last_flags = flags;
    this->Tracked::~Tracked();
    if (flags & 1u) ::operator delete(static_cast<void*>(this));
  }
};
int Tracked::deleted = 0;
uint32_t Tracked::last_flags = 0;

// Fills the fields directly instead of through the init functions under test, so it can make mixes
// such as an int tag over an object pointer. The second word keeps its poison, which shows whether
// an operation touched it.
ZOM_Value record(uint32_t type, ZOM_Object* object, uint32_t flag) {
  ZOM_Value r = poisonedRecord();
  r.type = type;
  r.value.word = 0;
  r.value.object = object;
  r.deleteFlag = flag;
  return r;
}

}  // namespace

TEST(ValueTest, ConstructionSetsOnlyTheTypeTag) {
  ZOM_Value poison = poisonedRecord();
  alignas(ZOM_Value) unsigned char storage[sizeof(ZOM_Value)];
  std::memcpy(storage, &poison, sizeof storage);
  // The parentheses matter: without a user-provided constructor, ZOM_Value() would zero the
  // storage first and the poison checks below would fail.
  ZOM_Value* v = new (storage) ZOM_Value();
  EXPECT_EQ(v->type, ZOM_TYPE_VOID);
  EXPECT_EQ(v->extra, poison.extra);
  EXPECT_EQ(std::memcmp(&v->value, &poison.value, sizeof v->value), 0);
  EXPECT_EQ(v->deleteFlag, poison.deleteFlag);
  v->~ZOM_Value();
  EXPECT_EQ(v->type, ZOM_TYPE_VOID) << "the destructor does nothing";
}

TEST(ValueTest, InitsOverwriteWithoutReleasing) {
  // Each case gets a record that owns this object and then drops it without a release, so the test
  // keeps the pointer and deletes the object itself at the end.
  Tracked* held = new Tracked();
  ZOM_String s;
  // On the stack, so it must never be deleted with flag 1. The record that names it with flag 5
  // goes out of scope harmlessly, as ZOM_Value's destructor does nothing.
  Tracked other;
  struct Case {
    const char* name;
    void (*apply)(ZOM_Value&, ZOM_String*, ZOM_Object*);
    uint32_t type;
    intptr_t word;  // 0 when checked otherwise
    uint32_t flag;
  } cases[] = {
      {"initVoid", [](ZOM_Value& v, ZOM_String*, ZOM_Object*) { v.initVoid(); }, ZOM_TYPE_VOID, 0, 0},
      {"initInt", [](ZOM_Value& v, ZOM_String*, ZOM_Object*) { v.initInt(-7); }, ZOM_TYPE_INT, 0, 0},
      {"initFloat", [](ZOM_Value& v, ZOM_String*, ZOM_Object*) { v.initFloat(2.5f); }, ZOM_TYPE_FLOAT, 0, 0},
      {"initString", [](ZOM_Value& v, ZOM_String* str, ZOM_Object*) { v.initString(str, 1); }, ZOM_TYPE_STRING, 0, 1},
      {"initObject", [](ZOM_Value& v, ZOM_String*, ZOM_Object* o) { v.initObject(o, 5); }, ZOM_TYPE_OBJECT, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tracked::deleted = 0;
    ZOM_Value v = record(ZOM_TYPE_OBJECT, held, 1);
    c.apply(v, &s, &other);
    EXPECT_EQ(Tracked::deleted, 0);
    EXPECT_EQ(v.type, c.type);
    // The flag is stored as given: initObject keeps the 5 and does not reduce it to 1.
    EXPECT_EQ(v.deleteFlag, c.flag);
    EXPECT_EQ(v.extra, 0xDEADBEEFu) << "the second word is never touched";
    switch (c.type) {
      case ZOM_TYPE_VOID: EXPECT_EQ(v.value.word, 0); break;
      case ZOM_TYPE_INT: EXPECT_EQ(v.value.i, -7); break;
      case ZOM_TYPE_FLOAT: EXPECT_EQ(v.value.f, 2.5f); break;
      case ZOM_TYPE_STRING: EXPECT_EQ(v.value.string, &s); break;
      case ZOM_TYPE_OBJECT: EXPECT_EQ(v.value.object, &other); break;
    }
  }
  held->zomDestroy(1);
}

// Ownership takes three things together: a tag for a string, an object or something higher, a
// nonzero flag and a pointer that is not null. Each row that owns nothing lacks just one of them.
TEST(ValueTest, ReleaseOnlyWhatTheRecordOwns) {
  struct Kind {
    const char* name;
    uint32_t type;
    uint32_t flag;
    bool null_value;
    bool owns;
  } kinds[] = {
      {"int with flag", ZOM_TYPE_INT, 1, false, false},
      {"float with flag", ZOM_TYPE_FLOAT, 1, false, false},
      {"object without flag", ZOM_TYPE_OBJECT, 0, false, false},
      {"object owned", ZOM_TYPE_OBJECT, 1, false, true},
      {"string owned", ZOM_TYPE_STRING, 1, false, true},
      {"higher tag owned", 7, 2, false, true},
      {"null object with flag", ZOM_TYPE_OBJECT, 1, true, false},
  };
  enum Op { kUnsetFast, kUnset, kInitNull };
  for (Op op : {kUnsetFast, kUnset, kInitNull}) {
    for (const Kind& k : kinds) {
      SCOPED_TRACE(testing::Message() << "op " << op << ", " << k.name);
      Tracked* object = new Tracked();
      Tracked::deleted = 0;
      // The object is made even when the record gets null, so in every case where nothing is owned
      // there is one left to delete at the end of the loop.
      ZOM_Value v = record(k.type, k.null_value ? nullptr : object, k.flag);
      const ZOM_Value before = v;
      EXPECT_EQ(v.owns(), k.owns);
      switch (op) {
        case kUnsetFast: v.unsetFast(); break;
        case kUnset: v.unset(); break;
        case kInitNull: v.initNull(); break;
      }
      EXPECT_EQ(Tracked::deleted, k.owns ? 1 : 0);
      if (k.owns) {
        // The object is told 1, meaning destroy and free, even where the record's own flag was 2.
        EXPECT_EQ(Tracked::last_flags, 1u);
      }
      EXPECT_EQ(v.extra, before.extra);
      if (op == kUnsetFast) {
        // The record still names what it held.
        EXPECT_EQ(v.type, before.type);
        // The object may be gone by now, so the word is only compared and never followed. After
        // unsetFast the record must be set again before it is used, or a second release would hit
        // the same object.
        EXPECT_EQ(v.value.word, before.value.word);
        EXPECT_EQ(v.deleteFlag, before.deleteFlag);
      } else {
        // unset ends with the void tag, while initNull ends with the object tag over a null
        // pointer.
        EXPECT_EQ(v.type, op == kUnset ? ZOM_TYPE_VOID : ZOM_TYPE_OBJECT);
        EXPECT_EQ(v.value.word, 0);
        EXPECT_EQ(v.deleteFlag, 0u);
      }
      if (!k.owns) object->zomDestroy(1);
    }
  }
}

TEST(ValueTest, PointerAssignmentTakesOver) {
  Tracked* theirs = new Tracked();
  Tracked* mine = new Tracked();
  Tracked::deleted = 0;
  ZOM_Value source = record(ZOM_TYPE_OBJECT, theirs, 1);
  source.extra = 1;
  ZOM_Value dest = record(ZOM_TYPE_STRING, mine, 1);
  dest.extra = 2;
  // Assigning from a pointer moves ownership: the flag goes to the destination and is cleared in
  // the source, which still names the object. Two records with the flag set would each delete it.
  dest = &source;
  EXPECT_EQ(Tracked::deleted, 0) << "what the destination held is not released";
  EXPECT_EQ(dest.type, ZOM_TYPE_OBJECT);
  EXPECT_EQ(dest.value.object, theirs);
  EXPECT_EQ(dest.deleteFlag, 1u);
  EXPECT_EQ(dest.extra, 2u) << "the second word is not copied";
  EXPECT_EQ(source.type, ZOM_TYPE_OBJECT);
  EXPECT_EQ(source.value.object, theirs);
  EXPECT_EQ(source.deleteFlag, 0u);
  EXPECT_FALSE(source.owns());

  // From itself or from nothing: it keeps what it owns.
  dest = &dest;
  // Here source and destination are the same record, so clearing the source's flag after the copy
  // would lose the ownership and leak the object.
  EXPECT_EQ(dest.deleteFlag, 1u);
  dest = static_cast<ZOM_Value*>(nullptr);
  EXPECT_EQ(dest.deleteFlag, 1u);
  EXPECT_EQ(dest.value.object, theirs);
  dest.unset();
  EXPECT_EQ(Tracked::deleted, 1);
  // The assignment dropped this pointer without a release, so the test deletes the object.
  mine->zomDestroy(1);
}

TEST(ValueTest, PlainCopiesCarryAllFourWords) {
  ZOM_Value source = record(ZOM_TYPE_STRING, nullptr, 1);
  // A made-up address. It is only compared, and no record holding it is ever released.
  source.value.word = 0x1234;
  source.extra = 99;
  ZOM_Value assigned = poisonedRecord();
  assigned = source;
  ZOM_Value constructed(source);
  for (const ZOM_Value* v : {&assigned, &constructed}) {
    EXPECT_EQ(v->type, ZOM_TYPE_STRING);
    EXPECT_EQ(v->extra, 99u);
    EXPECT_EQ(v->value.word, 0x1234);
    EXPECT_EQ(v->deleteFlag, 1u);
  }
  // Three records now claim the same pointer. With a real object, only one of them could be
  // allowed to release it.
  EXPECT_EQ(source.deleteFlag, 1u) << "a plain copy leaves the source owning";

  ZOM_ValueS vs{1, 2, {}, 4};
  vs.value.word = 3;
  ZOM_ValueS vs_copy{};
  vs_copy = vs;
  EXPECT_EQ(vs_copy.type, 1u);
  EXPECT_EQ(vs_copy.extra, 2u);
  EXPECT_EQ(vs_copy.value.word, 3);
  EXPECT_EQ(vs_copy.deleteFlag, 4u);
  ZOM_TypeS ts{5, 6};
  ZOM_TypeS ts_copy{0, 0};
  ts_copy = ts;
  EXPECT_EQ(ts_copy.word1, 5u);
  EXPECT_EQ(ts_copy.word2, 6u);
}

namespace {

int copies = 0;
// Counts the copies made into strings that the host hands out, then does the normal copy.
struct CountingString : HostString {
  uint32_t zomCopy(ZOM_Object* other) override {
    ++copies;
    return HostString::zomCopy(other);
  }
  void zomDestroy(uint32_t flags) override ZOM_DESTROY_BODY(CountingString)
};
ZOM_Object* makeCountingString() { return new (std::nothrow) CountingString(); }

}  // namespace

TEST(ValueTest, InitNewStringAsksTheHostOnceAndCopiesOnce) {
  Host* host = new Host();
  // Creating the Host also makes it the module's host, which initNewString needs for its request.
  ASSERT_EQ(module_host, host);
  host->setMaker(ZOM_CLID_STRING, makeCountingString);
  ZOM_String source;
  source.copy("payload");

  Tracked* old = new Tracked();
  Tracked::deleted = 0;
  copies = 0;
  ZOM_Value v = record(ZOM_TYPE_OBJECT, old, 1);
  v.initNewString(&source);
  // Unlike initString, which overwrites without a release, initNewString first lets go of what the
  // record owns.
  EXPECT_EQ(Tracked::deleted, 1) << "the owned object goes first";
  EXPECT_EQ(host->newCalls(ZOM_CLID_STRING), 1u);
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(v.type, ZOM_TYPE_STRING);
  EXPECT_EQ(v.deleteFlag, 1u);
  // Fatal, since the buffer is read through this pointer below.
  ASSERT_NE(v.value.string, nullptr);
  EXPECT_NE(v.value.string, &source);
  EXPECT_STREQ(v.value.string->buffer, "payload");
  EXPECT_TRUE(v.owns());

  // A host that makes no string: a string-tagged null that owns nothing.
  host->refuseNew(ZOM_CLID_STRING, 1);
  // The record still owns the first string here, so this second call also has to release it.
  copies = 0;
  v.initNewString(&source);
  // A refused request is counted like a granted one.
  EXPECT_EQ(host->newCalls(ZOM_CLID_STRING), 2u);
  EXPECT_EQ(copies, 0);
  EXPECT_EQ(v.type, ZOM_TYPE_STRING);
  EXPECT_EQ(v.value.string, nullptr);
  // The flag is set even though there is no string. The null pointer alone keeps the record from
  // owning anything, so a later release finds nothing to delete.
  EXPECT_EQ(v.deleteFlag, 1u);
  EXPECT_FALSE(v.owns());
  host->zomDestroy(1);
}
