// The base defaults that forward: the operator and conversion chains, the
// fixed-code operators, the comparisons of the base zomOperator, the hash and
// array reads, zomNew, zomInstanceOf and the iterator. Each runs on the
// plug-in's base and on the host's own copy of it. A "class that overrides
// one operation" is a base object whose table is a copy of the base table
// with that entry replaced, which is how a class of another binary looks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "host/host.h"
#include "interface/object.h"
#include "interface/zom_string.h"
#include "tests/support/plugin_fixture.h"

namespace {

// What the replaced entries saw, in the order they were reached.
struct Seen {
  int pos = -1;  // -1: none reached
  int calls = 0;
  int32_t code = 0;
  int64_t integer = 0;
  // A float argument is widened to double here, which loses nothing, so the tests can compare it
  // exactly.
  double real = 0.0;
  const void* first = nullptr;  // context, operand or stream
  const void* second = nullptr;
  const ZOM_Value* record = nullptr;
};
// Plain functions stand in the tables and have no fixture to write to, so they report through this
// global. It has to be cleared before each call under test.
Seen seen;
int key_scans = 0;

// The position is overwritten and the count grows, so pos names the last entry reached and calls
// tells whether another came before it.
void note(int pos) {
  seen.pos = pos;
  ++seen.calls;
}

// Replacement entries: functions whose first argument is the object, in the
// convention of members (ZOM_MEMBER_CALL).
void ZOM_MEMBER_CALL valueOfI(void*, int32_t n) {
  // The number is the table position at which the tests install this function; the same holds for
  // the other calls of note.
  note(53);
  seen.integer = n;
}
void ZOM_MEMBER_CALL valueOfF32(void*, float f) {
  note(54);
  seen.real = f;
}
void ZOM_MEMBER_CALL valueOfF64(void*, double d) {
  note(55);
  seen.real = d;
}
void ZOM_MEMBER_CALL operatorI(void*, int32_t code, int32_t n, ZOM_Value* r) {
  note(50);
  seen.code = code;
  seen.integer = n;
  seen.record = r;
}
void ZOM_MEMBER_CALL operatorF32(void*, int32_t code, float f, ZOM_Value* r) {
  note(51);
  seen.code = code;
  seen.real = f;
  seen.record = r;
}
void ZOM_MEMBER_CALL operatorAny(void*, int32_t code, ZOM_Object* operand, ZOM_Value* r) {
  note(36);
  seen.code = code;
  seen.first = operand;
  seen.record = r;
}
void ZOM_MEMBER_CALL operatorInit(void*, void* context, ZOM_Object* operand) {
  note(37);
  seen.first = context;
  seen.second = operand;
}
uint32_t ZOM_MEMBER_CALL deserialize(void*, ZOM_Object* stream, uint32_t flags) {
  note(114);
  seen.first = stream;
  seen.integer = flags;
  return 1;
}
// This answers without a note, so that asking whether an operand is a stream does not count as a
// reached entry.
uint32_t ZOM_MEMBER_CALL isStream(void*) { return 1; }
void ZOM_MEMBER_CALL arraySet(void*, void* context, uint32_t index, ZOM_Value* r) {
  note(150);
  seen.first = context;
  seen.integer = index;
  seen.record = r;
}
void ZOM_MEMBER_CALL arrayGet(void*, void* context, uint32_t index, ZOM_Value* r) {
  note(151);
  seen.first = context;
  seen.integer = index;
  seen.record = r;
}
void ZOM_MEMBER_CALL hashGet(void*, void* context, ZOM_String* key, ZOM_Value* r) {
  note(177);
  seen.first = context;
  seen.second = key;
  seen.record = r;
}
// Scans are counted apart from seen, so that seen.calls counts just the array entry that follows
// the scan.
uint32_t ZOM_MEMBER_CALL scanSeven(void*, int32_t* target) {
  ++key_scans;
  *target = 7;
  return 1;
}

// Table slots hold void pointers, while the entries have differing signatures; callers must call
// them with the matching one.
template <class F>
void* entryOf(F* f) {
  return reinterpret_cast<void*>(f);
}

// An object that counts its deletions.
struct Tracked : ZOM_Object {
  static int deleted;
  // The qualified destructor call runs without virtual dispatch, and the memory is released only
  // afterwards. Instances therefore have to come from new when bit 0 of the flags is set.
  void zomDestroy(uint32_t flags) override {
    ++deleted;
    EXPECT_EQ(flags, 1u);
    this->Tracked::~Tracked();
    if (flags & 1u) ::operator delete(static_cast<void*>(this));
  }
};
int Tracked::deleted = 0;

enum class Base { kPlugin, kHostCopy };

}  // namespace

// Each test runs twice, once on objects built by the plug-in's constructor and once on objects
// built by the host's, with the same expectations for both.
class DefaultsTest : public PluginTest, public ::testing::WithParamInterface<Base> {
 protected:
  // A base object with its own copy of the base table.
  struct Patched {
    // Raw storage leaves the choice of constructor to base(), which builds the object in place.
    alignas(ZOM_Object) unsigned char storage[sizeof(ZOM_Object)];
    // The table belongs to this one object, so replacing an entry cannot affect other objects of
    // the class.
    void* table[ZOM_OBJECT_TABLE_SIZE];
    ZOM_Object* object() { return reinterpret_cast<ZOM_Object*>(storage); }
    // Lets a base object be passed where a string key is expected, so a test can choose its class
    // id and its scan entry freely.
    ZOM_String* asKey() { return reinterpret_cast<ZOM_String*>(storage); }
    // Returning the object allows several replacements in a row, as the hash tests do.
    Patched& replace(int pos, void* entry) {
      table[pos] = entry;
      return *this;
    }
    // The flags are 0 because the object lives inside this struct: it is to be torn down, while
    // its memory goes with the Patched that holds it.
    ~Patched() { callAt<void>(storage, 0, 0u); }
  };

  void SetUp() override {
    PluginTest::SetUp();
    // These globals outlive a test, so leftovers of the previous one would otherwise be taken for
    // results.
    seen = Seen();
    key_scans = 0;
    Tracked::deleted = 0;
  }

  // Builds the object, then gives it a private table. The class id is what the comparison, key and
  // instance tests vary; 0 is the default.
  std::unique_ptr<Patched> base(uint32_t class_id = 0) {
    std::unique_ptr<Patched> p(new Patched());
    if (GetParam() == Base::kPlugin) {
      // This is the mangled name of the complete-object constructor, called as a plain function
      // with the storage as its object.
      auto make = reinterpret_cast<void (ZOM_MEMBER_CALL*)(void*)>(plugin.symbol("_ZN10ZOM_ObjectC1Ev"));
      EXPECT_NE(make, nullptr);
      make(p->storage);
    } else {
      new (p->storage) ZOM_Object();
    }
    // The object's first word points to its table. The constructor must have run before it is
    // read, and the copy must be complete before the word is redirected to it.
    std::memcpy(p->table, *reinterpret_cast<void**>(p->storage), sizeof p->table);
    *reinterpret_cast<void**>(p->storage) = p->table;
    p->object()->classID = class_id;
    return p;
  }

  // The plug-in's version is looked up by its exported name and called directly, so that the test
  // does not run the host's copy by accident. The replaced entries still matter, because the
  // function reaches them through the object's table.
  ZOM_Object* zomNew(ZOM_Object* self, void* context) {
    if (GetParam() == Base::kHostCopy) return self->zomNew(context);
    auto f = reinterpret_cast<ZOM_Object* (ZOM_MEMBER_CALL*)(ZOM_Object*, void*)>(plugin.symbol("_ZN10ZOM_Object6zomNewEPv"));
    return f(self, context);
  }
  uint32_t zomInstanceOf(ZOM_Object* self, ZOM_Object* other) {
    if (GetParam() == Base::kHostCopy) return self->zomInstanceOf(other);
    // As in zomNew, the name picks the plug-in's own code, while the other parameter value runs
    // the host's.
    auto f = reinterpret_cast<uint32_t (ZOM_MEMBER_CALL*)(ZOM_Object*, ZOM_Object*)>(
        plugin.symbol("_ZN10ZOM_Object13zomInstanceOfEPS_"));
    return f(self, other);
  }
};

INSTANTIATE_TEST_SUITE_P(Bases, DefaultsTest, ::testing::Values(Base::kPlugin, Base::kHostCopy),
                         [](const ::testing::TestParamInfo<Base>& info) {
                           // The returned text becomes the suffix of the test names, so a failure
                           // shows which base it came from.
                           return info.param == Base::kPlugin ? "Plugin" : "HostCopy";
                         });

// Each case overrides one entry, calls another further up the chain, and checks where the value
// arrives and in what form. For example, assigning 3.9 through position 52 arrives at an
// overridden 53 as the int 3, but at an overridden 55 it would arrive as a double.
TEST_P(DefaultsTest, ConversionChainsStopAtTheFirstOverride) {
  // Typed constants give the codes the int32_t type that the entries expect, and the lambdas below
  // can use them without capturing.
  constexpr int32_t kAssign = ZOM_OP_ASSIGN, kAdd = ZOM_OP_ADD, kSub = ZOM_OP_SUB, kMul = ZOM_OP_MUL;
  // Widened to double, 0.1f differs from 0.1, so the expected value shows whether the number
  // passed through a float on its way.
  const float tenth = 0.1f;
  struct Case {
    const char* name;
    int replaced;
    void* entry;
    // The lambdas capture nothing, so they convert to plain function pointers and fit in the
    // table.
    void (*call)(ZOM_Object*, ZOM_Value*);
    int reached;  // -1: nothing reached
    int32_t code;
    // The value after narrowing: fractions are cut toward zero, so -2.7 gives -2; 3e9 keeps its
    // low 32 bits and gives -1294967296; 1e300 and NaN give 0.
    int64_t integer;
    double real;
  } cases[] = {
      // Only zomValueOfI: every value reaches it as an int.
      {"F64 2.7", 53, entryOf(valueOfI), [](ZOM_Object* o, ZOM_Value*) { callAt<void>(o, 55, 2.7); }, 53, 0, 2, 0},
      {"F64 -2.7", 53, entryOf(valueOfI), [](ZOM_Object* o, ZOM_Value*) { callAt<void>(o, 55, -2.7); }, 53, 0, -2, 0},
      {"F64 3e9, low 32 bits", 53, entryOf(valueOfI), [](ZOM_Object* o, ZOM_Value*) { callAt<void>(o, 55, 3e9); },
       53, 0, static_cast<int32_t>(3000000000u), 0},
      {"F64 1e300", 53, entryOf(valueOfI), [](ZOM_Object* o, ZOM_Value*) { callAt<void>(o, 55, 1e300); }, 53, 0, 0,
       0},
      {"F32 NaN", 53, entryOf(valueOfI),
       [](ZOM_Object* o, ZOM_Value*) { callAt<void>(o, 54, std::numeric_limits<float>::quiet_NaN()); }, 53, 0, 0, 0},
      {"I64 2^32+5", 53, entryOf(valueOfI), [](ZOM_Object* o, ZOM_Value*) { callAt<void>(o, 57, int64_t{0x100000005}); },
       53, 0, 5, 0},
      {"I64 -1", 53, entryOf(valueOfI), [](ZOM_Object* o, ZOM_Value*) { callAt<void>(o, 57, int64_t{-1}); }, 53, 0,
       -1, 0},
      {"OperatorF64 assign 3.9", 53, entryOf(valueOfI),
       [](ZOM_Object* o, ZOM_Value* r) { callAt<void>(o, 52, kAssign, 3.9, r); }, 53, 0, 3, 0},
      {"OperatorF32 assign -2.5", 53, entryOf(valueOfI),
       [](ZOM_Object* o, ZOM_Value* r) { callAt<void>(o, 51, kAssign, -2.5f, r); }, 53, 0, -2, 0},
      {"OperatorI assign 7", 53, entryOf(valueOfI),
       [](ZOM_Object* o, ZOM_Value* r) { callAt<void>(o, 50, kAssign, int32_t{7}, r); }, 53, 0, 7, 0},
      {"OperatorI add 7", 53, entryOf(valueOfI),
       [](ZOM_Object* o, ZOM_Value* r) { callAt<void>(o, 50, kAdd, int32_t{7}, r); }, -1, 0, 0, 0},
      // Only zomOperatorI: non-assigning float operators reach it with the integer part.
      {"OperatorF64 add 3.9", 50, entryOf(operatorI),
       [](ZOM_Object* o, ZOM_Value* r) { callAt<void>(o, 52, kAdd, 3.9, r); }, 50, kAdd, 3, 0},
      {"OperatorF64 add -0.5", 50, entryOf(operatorI),
       [](ZOM_Object* o, ZOM_Value* r) { callAt<void>(o, 52, kAdd, -0.5, r); }, 50, kAdd, 0, 0},
      {"OperatorF32 sub 2.5", 50, entryOf(operatorI),
       [](ZOM_Object* o, ZOM_Value* r) { callAt<void>(o, 51, kSub, 2.5f, r); }, 50, kSub, 2, 0},
      {"OperatorF64 assign bypasses it", 50, entryOf(operatorI),
       [](ZOM_Object* o, ZOM_Value* r) { callAt<void>(o, 52, kAssign, 3.9, r); }, -1, 0, 0, 0},
      // Further up the chains.
      {"F64 to F32", 54, entryOf(valueOfF32), [](ZOM_Object* o, ZOM_Value*) { callAt<void>(o, 55, 0.1); }, 54, 0, 0,
       tenth},
      {"OperatorF64 assign to ValueOfF64", 55, entryOf(valueOfF64),
       [](ZOM_Object* o, ZOM_Value* r) { callAt<void>(o, 52, kAssign, 0.1, r); }, 55, 0, 0, 0.1},
      {"OperatorF64 mul to F32", 51, entryOf(operatorF32),
       [](ZOM_Object* o, ZOM_Value* r) { callAt<void>(o, 52, kMul, 0.1, r); }, 51, kMul, 0, tenth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one test body, so SetUp alone would not clear what the previous case left.
    seen = Seen();
    auto p = base();
    p->replace(c.replaced, c.entry);
    ZOM_Value record = poisonedRecord();
    c.call(p->object(), &record);
    EXPECT_TRUE(isPoisoned(record)) << "no default of the chain writes the record";
    // Here the overridden entry is not on the path: adding an int does not fall back on an
    // assignment, and assigning a float does not pass through zomOperatorI.
    if (c.reached < 0) {
      EXPECT_EQ(seen.calls, 0);
      continue;
    }
    EXPECT_EQ(seen.pos, c.reached);
    // A single call shows that the chain ends at the override and does not go on to a lower entry.
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.code, c.code);
    EXPECT_EQ(seen.integer, c.integer);
    EXPECT_EQ(seen.real, c.real);
    // Only the operator entries take a record; for the conversion entries seen.record stays null.
    if (c.reached == 50 || c.reached == 51) {
      EXPECT_EQ(seen.record, &record) << "the caller's record is passed on";
    }
  }
}

// The entries at 37 to 42 have no code parameter. Each is expected to call position 36 once, on
// the same object, with the code that belongs to it.
TEST_P(DefaultsTest, FixedCodeOperatorsReachZomOperatorWithTheirCodes) {
  struct Case {
    int pos;
    int32_t code;
  } cases[] = {{37, ZOM_OP_INIT}, {38, ZOM_OP_ASSIGN}, {39, ZOM_OP_ADD},
               {40, ZOM_OP_SUB},  {41, ZOM_OP_MUL},    {42, ZOM_OP_DIV}};
  auto operand = base(5);
  int context = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    seen = Seen();
    auto p = base();
    p->replace(36, entryOf(operatorAny));
    // Position 37 takes a context before the operand; the other five take the operand alone.
    if (c.pos == 37)
      callAt<void>(p->object(), 37, static_cast<void*>(&context), operand->object());
    else
      callAt<void>(p->object(), c.pos, operand->object());
    EXPECT_EQ(seen.pos, 36);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.code, c.code);
    EXPECT_EQ(seen.first, operand->object());
    // The caller passes no record, so the operator has to supply one for the entry it calls.
    EXPECT_NE(seen.record, nullptr) << "a record of its own";
  }
}

namespace {
// What the replaced zomOperator writes into the fixed-code operator's record.
uint32_t result_type;
// The entry's signature is fixed by the table, so the test sets the type and flag it should write
// through these globals.
uint32_t result_flag;
void ZOM_MEMBER_CALL operatorWritesTracked(void*, int32_t, ZOM_Object*, ZOM_Value* r) {
  Tracked* t = new Tracked();
  r->type = result_type;
  // The word is cleared first, so that any part of it the pointer does not cover is zero.
  r->value.word = 0;
  r->value.object = t;
  r->deleteFlag = result_flag;
  // Keeps the pointer reachable for the test, because the record is gone once the operator
  // returns.
  seen.first = t;
}
}  // namespace

TEST_P(DefaultsTest, FixedCodeOperatorsDeleteAnOwnedResult) {
  struct Case {
    uint32_t type;
    uint32_t flag;
    // Deletion needs both conditions: a type of object or string, and a set flag. A set flag on an
    // int or float must not make the operator treat the value as a pointer.
    bool deleted;
  } cases[] = {{ZOM_TYPE_OBJECT, 1, true},
               {ZOM_TYPE_STRING, 1, true},
               {ZOM_TYPE_OBJECT, 0, false},
               {ZOM_TYPE_INT, 1, false},
               {ZOM_TYPE_FLOAT, 1, false}};
  for (int pos = 37; pos <= 42; ++pos) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "position " << pos << ", type " << c.type << ", flag " << c.flag);
      result_type = c.type;
      result_flag = c.flag;
      // The counter is cleared for each combination, since the clean-up at the end of the loop
      // body also raises it.
      Tracked::deleted = 0;
      auto p = base();
      p->replace(36, entryOf(operatorWritesTracked));
      // Null operands are enough here, because the replaced entry does not look at its operand.
      if (pos == 37)
        callAt<void>(p->object(), 37, static_cast<void*>(nullptr), static_cast<ZOM_Object*>(nullptr));
      else
        callAt<void>(p->object(), pos, static_cast<ZOM_Object*>(nullptr));
      EXPECT_EQ(Tracked::deleted, c.deleted ? 1 : 0);
      // An object the operator left alone is still owned by the test. It is destroyed after the
      // count has been checked, so that this deletion does not distort the result.
      if (!c.deleted) static_cast<ZOM_Object*>(const_cast<void*>(seen.first))->zomDestroy(1);
    }
  }
}

// Null compares like an object of class 0: equality with null is 1 for a class 0 object and 0 for
// one of class 5. Inequality gives the opposite answer, and the four ordering codes answer 0, even
// for an object against itself. Codes outside the comparisons leave the record untouched.
TEST_P(DefaultsTest, BaseOperatorComparesByClassIdAndIdentity) {
  // kOther has class 9 and differs from both classes used for the object itself; kOtherClass0 is a
  // distinct object that shares class 0.
  enum Operand { kNull, kSelf, kOther, kOtherClass0 };
  struct Case {
    int32_t code;
    uint32_t self_class;
    Operand operand;
    int32_t answer;  // -1: the record is left alone
  } cases[] = {
      {ZOM_OP_CEQ, 5, kSelf, 1},        {ZOM_OP_CEQ, 5, kOther, 0},        {ZOM_OP_CEQ, 5, kNull, 0},
      {ZOM_OP_CEQ, 5, kOtherClass0, 0}, {ZOM_OP_CEQ, 0, kNull, 1},         {ZOM_OP_CEQ, 0, kOtherClass0, 1},
      {ZOM_OP_CEQ, 0, kOther, 0},       {ZOM_OP_CNE, 5, kSelf, 0},         {ZOM_OP_CNE, 5, kOther, 1},
      {ZOM_OP_CNE, 5, kNull, 1},        {ZOM_OP_CNE, 0, kNull, 0},         {ZOM_OP_CNE, 0, kOther, 1},
      {ZOM_OP_CLE, 5, kSelf, 0},        {ZOM_OP_CLT, 5, kNull, 0},         {ZOM_OP_CGE, 0, kOther, 0},
      {ZOM_OP_CGT, 5, kSelf, 0},        {ZOM_OP_ADD, 5, kSelf, -1},        {ZOM_OP_ASSIGN, 5, kOther, -1},
      {ZOM_OP_MOD, 5, kOther, -1},      {17, 5, kOther, -1},               {18, 5, kOther, -1},
      {ZOM_OP_NEG, 5, kNull, -1},       {ZOM_OP_INIT, 5, kOther, -1},      {-1, 5, kSelf, -1},
      {99, 5, kSelf, -1},               {ZOM_OP_SHL, 5, kOther, -1},       {ZOM_OP_SHL, 5, kNull, -1},
  };
  auto other = base(9);
  auto other0 = base(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << ", class " << c.self_class << ", operand " << c.operand);
    seen = Seen();
    auto self = base(c.self_class);
    // Installed for every case, so that a shift with an operand that is no stream would show up as
    // a call if it tried to read.
    self->replace(114, entryOf(deserialize));
    ZOM_Object* operand = c.operand == kNull    ? nullptr
                          : c.operand == kSelf  ? self->object()
                          : c.operand == kOther ? other->object()
                                                : other0->object();
    ZOM_Value record = poisonedRecord();
    callAt<void>(self->object(), 36, c.code, operand, &record);
    if (c.answer < 0) {
      EXPECT_TRUE(isPoisoned(record));
    } else {
      // Type, value and flag are checked together: the answer is a plain int that its receiver
      // does not have to release.
      EXPECT_EQ(record.type, ZOM_TYPE_INT);
      EXPECT_EQ(record.value.i, c.answer);
      EXPECT_EQ(record.deleteFlag, 0u);
    }
    EXPECT_EQ(seen.calls, 0) << "only a stream operand is read from";
    // A caller without a record gets no answer and no crash.
    callAt<void>(self->object(), 36, c.code, operand, static_cast<ZOM_Value*>(nullptr));
  }
}

// The counterpart of the shift cases above: once the operand answers yes at position 65, the shift
// calls position 114 of the left-hand object with the stream.
TEST_P(DefaultsTest, ShiftLeftWithAStreamDeserializes) {
  auto self = base(5);
  self->replace(114, entryOf(deserialize));
  auto stream = base(31);
  // The replaced entry alone makes this base object count as a stream.
  stream->replace(65, entryOf(isStream));
  ZOM_Value record = poisonedRecord();
  callAt<void>(self->object(), 36, int32_t{ZOM_OP_SHL}, stream->object(), &record);
  EXPECT_EQ(seen.pos, 114);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.first, stream->object());
  // The flags given to the deserializing entry.
  EXPECT_EQ(seen.integer, 1);
  // The entry returns 1, but that result is not turned into an answer in the record.
  EXPECT_TRUE(isPoisoned(record));
}

// A hash access turns its key into an index by scanning it as an int, then calls the array entry
// of the same kind: a String key that scans as 7 reaches index 7. A missing key or one of another
// class gives index 0.
TEST_P(DefaultsTest, HashOperationsFallBackOnArrayOperations) {
  auto string_key = base(ZOM_CLID_STRING);
  string_key->replace(45, entryOf(scanSeven));
  // The key's class is derived from String without being String itself, so this case fails if the
  // class ids are merely compared for equality.
  auto derived_key = base(Host::derived_string_id);
  derived_key->replace(45, entryOf(scanSeven));
  // This key could also be scanned as 7. An index of 0 with no scan therefore shows that the class
  // decides before the scan entry is called.
  auto other_key = base(ZOM_CLID_INTEGER);
  other_key->replace(45, entryOf(scanSeven));
  ZOM_String plain_key;  // keeps the base zomScanI, which stores 0
  // Although the text reads 7, index 0 is expected: the number comes from the scan entry and not
  // from the text.
  plain_key.copy("7");

  int context = 0;
  void* const ctx = &context;
  enum Key { kString, kDerived, kOther, kPlain, kNone };
  struct Case {
    const char* name;
    int pos;
    Key key;
    int reached;
    // False means that the array entry receives a null context in place of the caller's.
    bool context_kept;
    uint32_t index;
    int scans;
  } cases[] = {
      {"set, String key", 176, kString, 150, true, 7, 1},
      {"get, derived String key", 177, kDerived, 151, true, 7, 1},
      {"get, key of another class", 177, kOther, 151, true, 0, 0},
      {"set, no key", 176, kNone, 150, true, 0, 0},
      {"get, String key keeping the base scan", 177, kPlain, 151, true, 0, 0},
      {"deref drops the context", 178, kString, 151, false, 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen = Seen();
    key_scans = 0;
    // A new object for each case, with both array entries replaced, so that a call to the wrong
    // one is recorded and does not vanish in a default.
    auto self = base(5);
    self->replace(150, entryOf(arraySet)).replace(151, entryOf(arrayGet));
    ZOM_String* key = c.key == kString    ? string_key->asKey()
                      : c.key == kDerived ? derived_key->asKey()
                      : c.key == kOther   ? other_key->asKey()
                      : c.key == kPlain   ? &plain_key
                                          : nullptr;
    ZOM_Value record = poisonedRecord();
    callAt<void>(self->object(), c.pos, ctx, key, &record);
    EXPECT_EQ(seen.pos, c.reached);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.first, c.context_kept ? ctx : nullptr);
    EXPECT_EQ(seen.integer, c.index);
    // The array entry writes straight into the caller's record, with no copy in between.
    EXPECT_EQ(seen.record, &record);
    EXPECT_EQ(key_scans, c.scans);
  }

  // zomHashGetDeref goes through zomHashGet; zomArrayGetDeref keeps the context.
  seen = Seen();
  auto self = base(5);
  // Both entries are replaced to show the route: arriving at 177 and not at 151 means that an
  // overridden hash read is respected by the dereferencing one.
  self->replace(177, entryOf(hashGet)).replace(151, entryOf(arrayGet));
  ZOM_Value record = poisonedRecord();
  callAt<void>(self->object(), 178, ctx, string_key->asKey(), &record);
  EXPECT_EQ(seen.pos, 177);
  EXPECT_EQ(seen.first, nullptr);
  // The key is handed on unscanned, since turning it into an index is left to the hash read.
  EXPECT_EQ(seen.second, string_key->object());
  seen = Seen();
  callAt<void>(self->object(), 160, ctx, uint32_t{9}, &record);
  EXPECT_EQ(seen.pos, 151);
  EXPECT_EQ(seen.first, ctx);
  EXPECT_EQ(seen.integer, 9);
  EXPECT_EQ(seen.record, &record);
}

namespace {
// Set before each call of zomNew; the replaced factory returns it as it is, null included.
ZOM_Object* factory_gives = nullptr;
ZOM_Object* ZOM_MEMBER_CALL newObject(void*) {
  note(3);
  return factory_gives;
}
}  // namespace

// zomNew asks the object's entry 3 for a new object, then calls entry 37 on what it got, with the
// context and the original object as operand. A null from the factory is returned at once.
TEST_P(DefaultsTest, ZomNewInitialisesWhatTheFactoryGives) {
  int context = 0;
  auto made = base(5);
  // The initialising entry is replaced on the new object and not on the original, so reaching it
  // shows which of the two is initialised.
  made->replace(37, entryOf(operatorInit));
  for (ZOM_Object* gives : {static_cast<ZOM_Object*>(nullptr), made->object()}) {
    SCOPED_TRACE(gives ? "an object" : "null");
    seen = Seen();
    factory_gives = gives;
    auto self = base(5);
    self->replace(3, entryOf(newObject));
    EXPECT_EQ(zomNew(self->object(), &context), gives);
    if (gives) {
      EXPECT_EQ(seen.pos, 37);
      // The factory is the first call and the initialisation the second; pos holds the later one.
      EXPECT_EQ(seen.calls, 2);
      EXPECT_EQ(seen.first, &context);
      EXPECT_EQ(seen.second, self->object());
    } else {
      EXPECT_EQ(seen.pos, 3);
      EXPECT_EQ(seen.calls, 1) << "nothing after a null";
    }
  }
  // A plain base object's factory gives nothing.
  auto plain = base(5);
  EXPECT_EQ(zomNew(plain->object(), &context), nullptr);
}

TEST_P(DefaultsTest, InstanceOfReadsTheMatrix) {
  // The id is looked up when the test runs, so the table does not depend on a fixed number for
  // this class.
  const uint32_t bigint = classIdOf("BigInt");
  struct Case {
    uint32_t self;
    // A signed 64-bit field holds every 32-bit class id and still leaves -1 free to mean null.
    int64_t other;  // -1: null
    bool expected;
  } cases[] = {
      {Host::derived_string_id, ZOM_CLID_STRING, true},
      {ZOM_CLID_STRING, Host::derived_string_id, false},
      {ZOM_CLID_STRING, ZOM_CLID_STRING, true},
      {bigint, bigint, true},
      {bigint, ZOM_CLID_STRING, false},
      {ZOM_CLID_STRING, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.self << " of " << c.other);
    auto self = base(c.self);
    // An object is built for the null case too, but only its absence is passed on.
    auto other = base(c.other < 0 ? 0 : static_cast<uint32_t>(c.other));
    uint32_t answer = zomInstanceOf(self->object(), c.other < 0 ? nullptr : other->object());
    // Any non-zero answer counts as yes, so the exact value is not tied down.
    EXPECT_EQ(answer != 0, c.expected);
  }
}

// The base iterator's entry 1 resets the type, value and flag of the record it is given, without
// releasing what the record owned and without touching its extra field.
TEST_P(DefaultsTest, IteratorTurnsAnyRecordIntoVoid) {
  alignas(ZOM_Iterator) unsigned char storage[sizeof(ZOM_Iterator)];
  // A known pattern in the storage makes visible which bytes the constructor leaves unwritten.
  std::memset(storage, 0x5A, sizeof storage);
  if (GetParam() == Base::kPlugin) {
    auto make = reinterpret_cast<void (ZOM_MEMBER_CALL*)(void*)>(plugin.symbol("_ZN12ZOM_IteratorC1Ev"));
    ASSERT_NE(make, nullptr);
    make(storage);
  } else {
    new (storage) ZOM_Iterator();
  }
  EXPECT_EQ(reinterpret_cast<ZOM_Iterator*>(storage)->data, 0x5A5A5A5Au) << "the constructor sets only the table";

  Tracked* owned = new Tracked();
  ZOM_Value record = poisonedRecord();
  record.type = ZOM_TYPE_OBJECT;
  record.value.object = owned;
  // The record claims ownership of its object, which is the case where a release would be noticed.
  record.deleteFlag = 1;
  callAt<void>(storage, 1, &record);
  EXPECT_EQ(record.type, ZOM_TYPE_VOID);
  EXPECT_EQ(record.value.word, 0);
  EXPECT_EQ(record.deleteFlag, 0u);
  EXPECT_EQ(record.extra, poisonedRecord().extra);
  EXPECT_EQ(Tracked::deleted, 0) << "not released";
  // Null is accepted here, and the calls after it only have to return.
  callAt<void>(storage, 1, static_cast<ZOM_Value*>(nullptr));
  callAt<void>(storage, 2);
  callAt<void>(storage, 3);
  // With flags 0 the iterator is torn down without being freed, as its storage is on the stack.
  callAt<void>(storage, 0, 0u);
  // The record no longer refers to the object, so the test destroys it through its own pointer,
  // after the check that nothing was deleted.
  owned->zomDestroy(1);
}
