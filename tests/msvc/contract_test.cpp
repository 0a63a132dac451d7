// The module's contract as a host built with Microsoft's compiler meets it.
// This program is compiled in Microsoft's C++ ABI; it loads ravlo.dll, hands
// it a host implemented here and calls the module's tables through classes
// declared as such a host declares them, and by hand (raw_call.h) where the
// convention itself is the question: who pops, which registers survive,
// where a result comes back.
#include "tests/msvc/ms_host.h"
#include "tests/msvc/raw_call.h"

namespace {

TestHost* host;
Plugin plugin;

u32 word(float f) { return __builtin_bit_cast(u32, f); }
u32 lowWord(double d) { return (u32)__builtin_bit_cast(u64, d); }
u32 highWord(double d) { return (u32)(__builtin_bit_cast(u64, d) >> 32); }

// The class templates the module registered, in its order.
MsObject* templateOf(int k) { return host->templates[k]; }
MsObject* make(int k) { return templateOf(k)->zomNewObject(); }

const char* const class_names[3] = {"BigInt", "BigRat", "BigFloat"};

// The text of an object through a host string and its zomToString.
struct Text {
  HostString s;
  const char* of(MsObject* o) {
    o->zomToString(&s);
    return s.buffer ? s.buffer : "(no text)";
  }
};

void initialise() {
  u32 before = *plugin.objectCounter;
  u32 words[] = {(u32)(uintptr_t)host};
  RawCall c = cdeclCall(plugin.init, words, 1);
  MS_CHECK_EQ(c.popped, 0);  // cdecl: the caller pops
  MS_CHECK(c.registersKept);
  MS_CHECK_TEXT(host->printed, "[ravlo] Initialised.\n");
  MS_CHECK_EQ(host->registered, 3);
  for (int k = 0; k < 3; ++k) {
    MS_CHECK_TEXT(templateOf(k)->zomClassName(), class_names[k]);
    MS_CHECK_EQ(host->flags[k], 1);
    MS_CHECK_EQ(templateOf(k)->classID, 64 + k);
  }
  MS_CHECK_EQ(*plugin.objectCounter, before + 3);
}

// Positions every number class overrides, called as C++ virtual members.
void overriddenPositions() {
  const u32 priorities[3] = {0x7001, 0x7002, 0x7003};
  const u32 method_counts[3] = {8, 10, 9};
  for (int k = 0; k < 3; ++k) {
    say("  %s\n", class_names[k]);
    MsObject* o = make(k);
    MS_CHECK(o != 0);
    if (!o) continue;
    MS_CHECK_EQ(o->classID, 64 + k);
    MS_CHECK_EQ(o->validity, 0x900DF00Du);
    MS_CHECK_TEXT(o->zomClassName(), class_names[k]);
    MS_CHECK_EQ(o->zomQueryInterfaces(), 255);  // a default, for comparison
    MS_CHECK_EQ(o->zomOperatorPriority(), priorities[k]);

    // The method table (positions 9 to 16).
    u32 n = o->zomMethodGetNum();
    MS_CHECK_EQ(n, method_counts[k]);
    const char** names = o->zomMethodGetNames();
    u32* counts = o->zomMethodGetNumParameters();
    u32** types = o->zomMethodGetParameterTypes();
    const char*** object_types = o->zomMethodGetParameterObjectTypes();
    u32* returns = o->zomMethodGetReturnTypes();
    const char** return_object_types = o->zomMethodGetReturnObjectTypes();
    void** entries = o->zomMethodGetAdr();
    MS_CHECK(names && counts && types && object_types && returns && return_object_types && entries);
    if (names) MS_CHECK_TEXT(names[0], "operator");
    if (counts && types) MS_CHECK(counts[0] == 2 && types[0][0] == 1 && types[0][1] == 3);

    // Constants (17 to 20): none; position 20 through the hidden pointer.
    MS_CHECK_EQ(o->zomConstantGetNum(), 0);
    MS_CHECK(o->zomConstantGetNames() != 0);
    MS_CHECK(o->zomConstantGetTypes() != 0);
    // By hand first: a module that answers in EAX instead would have this
    // program read its result from a slot nobody wrote.
    MsMemPtr slot;
    slot.pointer = (void*)0xDEADBEEF;
    u32 slot_words[] = {(u32)(uintptr_t)&slot};
    RawCall raw = thiscall(o, tableEntry(o, 20), slot_words, 1);
    MS_CHECK_EQ(raw.popped, 4);
    MS_CHECK_EQ(raw.eax, (u32)(uintptr_t)&slot);
    if (raw.popped == 4 && slot.pointer != (void*)0xDEADBEEF) {
      MsMemPtr values = o->zomConstantGetValues();
      MS_CHECK(values.cells != 0);
      if (values.cells) MS_CHECK_EQ(values.cells[0].word, 0);
    }

    // Values in and out (45 to 49, 53 to 55, 57).
    i32 i = 0;
    o->zomValueOfI(-42);
    MS_CHECK_EQ(o->zomScanI(&i), 1);
    MS_CHECK_EQ(i, -42);
    // BigInt and BigFloat keep 32 bits of an int64 (their contract); BigRat
    // all 64, which shows both words of the argument and of the target.
    const i64 wide = k == 1 ? -(((i64)1) << 40) - 5 : -123456789;
    i64 big = 0;
    o->zomValueOfI64(wide);
    MS_CHECK_EQ(o->zomScanI64(&big), 1);
    MS_CHECK(big == wide);
    double d = 0;
    o->zomValueOfF64(6.25);
    MS_CHECK_EQ(o->zomScanF64(&d), 1);
    MS_CHECK(d == (k == 0 ? 6.0 : 6.25));
    float f = 0;
    o->zomValueOfF32(-0.75f);
    MS_CHECK_EQ(o->zomScanF32(&f), 1);
    MS_CHECK(f == (k == 0 ? 0.0f : -0.75f));

    // Text (48) and the operators (36, 50, 52).
    Text t;
    o->zomValueOfI(-255);
    MS_CHECK_TEXT(t.of(o), k == 2 ? "-2.55E2" : "-255");
    o->zomOperatorI(1, 5, 0);
    MS_CHECK_EQ(o->zomScanI(&i), 1);
    MS_CHECK_EQ(i, -250);
    o->zomOperatorF64(0, 2.5, 0);  // assignment takes the double itself
    o->zomOperatorF64(1, 3.75, 0);  // other codes its integer part
    MS_CHECK_EQ(o->zomScanF64(&d), 1);
    MS_CHECK(d == (k == 0 ? 5.0 : 5.5));
    MsObject* other = make(k);
    other->zomValueOfF64(5.5);
    MsValue result = {};
    o->zomOperator(8, other, &result);  // ZOM_OP_CEQ
    MS_CHECK(result.type == 1 && result.value.i == 1);
    result = MsValue{};
    o->zomOperator(11, other, &result);  // ZOM_OP_CLT
    MS_CHECK(result.type == 1 && result.value.i == 0);
    result = MsValue{};
    other->zomOperatorI(1, 1, 0);
    o->zomOperator(11, other, &result);
    MS_CHECK(result.type == 1 && result.value.i == 1);
    delete other;

    // The stream record (113, 114): a BigFloat writes and reads one, the
    // others neither write nor read.
    HostStream stream;
    o->zomSerialize(&stream, 1);
    MS_CHECK(k == 2 ? stream.size > 0 : stream.size == 0);
    stream.at = 0;
    MsObject* copy = make(k);
    MS_CHECK_EQ(copy->zomDeserialize(&stream, 1), k == 2 ? 1 : 0);
    if (k == 2) MS_CHECK_EQ(copy->zomOperatorPriority(), 0x7003);
    MS_CHECK_EQ(stream.at, k == 2 ? stream.size : 0);
    delete copy;

    // Position 0 with flags 1 frees, with flags 0 destroys in place.
    u32 live = *plugin.objectCounter;
    delete o;
    MS_CHECK_EQ(*plugin.objectCounter, live - 1);
    MsObject* kept = make(k);
    kept->~MsObject();
    MS_CHECK_EQ(*plugin.objectCounter, live - 1);
    MS_CHECK_EQ(kept->classID, 0);
    MS_CHECK_EQ(kept->validity, 0xD34DBEEFu);
  }
}

// One call for each shape of the table, by hand: `this` in ECX, arguments
// on the stack, the callee pops them and keeps EBX, ESI, EDI and EBP.
void signatureShapes() {
  MsObject* o = make(2);  // a BigFloat
  MsValue record = {};
  i32 scanned = 0;
  double d = 0;
  i64 big = 0;
  struct Shape {
    int pos;
    u32 words[4];
    u32 count;
    bool x87;
    const char* what;
  } shapes[] = {
      {1, {0}, 0, false, "() -> unsigned"},
      {2, {0}, 0, false, "() -> text"},
      {23, {0}, 0, false, "reserved"},
      {53, {7}, 1, false, "(int)"},
      {54, {word(1.5f)}, 1, false, "(float)"},
      {55, {lowWord(2.25), highWord(2.25)}, 2, false, "(double)"},
      {57, {0xFFFFFFFFu, 0x7FFFFFFFu}, 2, false, "(int64)"},
      {45, {(u32)(uintptr_t)&scanned}, 1, false, "(pointer) -> unsigned"},
      {47, {(u32)(uintptr_t)&d}, 1, false, "(pointer to double) -> unsigned"},
      {49, {(u32)(uintptr_t)&big}, 1, false, "(pointer to int64) -> unsigned"},
      {34, {0}, 1, false, "(object) -> unsigned"},
      {37, {0, 0}, 2, false, "(raw, object)"},
      {43, {0, 0}, 2, false, "(object, object)"},
      {36, {8, 0, (u32)(uintptr_t)&record}, 3, false, "(int, object, record)"},
      {50, {1, 1, 0}, 3, false, "(int, int, record)"},
      {51, {1, word(1.0f), 0}, 3, false, "(int, float, record)"},
      {52, {1, lowWord(1.0), highWord(1.0), 0}, 4, false, "(int, double, record)"},
      {67, {0, 0}, 2, false, "(text, int) -> unsigned"},
      {72, {0, 0}, 2, false, "(int, unsigned)"},
      {77, {0}, 0, false, "() -> byte"},
      {78, {0}, 0, false, "() -> ushort"},
      {80, {0}, 0, true, "() -> float"},
      {95, {0}, 0, true, "() -> double"},
      {97, {0}, 0, false, "() -> uint64"},
      {83, {0, 1, 2, 3}, 4, false, "(buffer, unsigned, unsigned, unsigned) -> int"},
      {91, {0, 1, 2}, 3, false, "(string, unsigned, unsigned) -> int"},
      {145, {1, 2, 3, 4}, 4, false, "(unsigned x4) -> unsigned"},
      {150, {0, 0, (u32)(uintptr_t)&record}, 3, false, "(raw, unsigned, record)"},
      {176, {0, 0, (u32)(uintptr_t)&record}, 3, false, "(raw, string, record)"},
      {190, {0, (u32)(uintptr_t)&record}, 2, false, "(unsigned, record)"},
      {199, {0, 0}, 2, false, "(unsigned, raw)"},
  };
  for (const Shape& s : shapes) {
    RawCall c = thiscall(o, tableEntry(o, s.pos), s.words, s.count, s.x87);
    if (c.popped != 4 * s.count || !c.registersKept)
      say("  position %d %s: popped %u bytes, registers %s\n", s.pos, s.what, c.popped,
          c.registersKept ? "kept" : "changed");
    MS_CHECK_EQ(c.popped, 4 * s.count);
    MS_CHECK(c.registersKept);
  }
  // What came back, where it comes back.
  MS_CHECK_EQ(thiscall(o, tableEntry(o, 1), 0, 0).eax, 255);
  MS_CHECK_EQ(thiscall(o, tableEntry(o, 93), 0, 0).eax, 0xCCCCCCCCu);
  MS_CHECK_EQ(thiscall(o, tableEntry(o, 71), 0, 0).eax, 1);
  RawCall text = thiscall(o, tableEntry(o, 2), 0, 0);
  MS_CHECK_TEXT((const char*)(uintptr_t)text.eax, "BigFloat");
  u32 set_words[] = {lowWord(-8.5), highWord(-8.5)};
  thiscall(o, tableEntry(o, 55), set_words, 2);
  u32 scan_words[] = {(u32)(uintptr_t)&d};
  MS_CHECK_EQ(thiscall(o, tableEntry(o, 47), scan_words, 1).eax, 1);
  MS_CHECK(d == -8.5);
  MsObject* rational = make(1);
  u32 big_words[] = {0x89ABCDEFu, 0x00123456u};  // below 2^53: BigRat takes it exactly
  thiscall(rational, tableEntry(rational, 57), big_words, 2);
  MS_CHECK(rational->zomScanI64(&big) == 1 && big == 0x0012345689ABCDEFll);
  delete rational;

  // Position 20: the result pointer after `this`, answered in EAX, popped.
  for (int k = 0; k < 3; ++k) {
    MsObject* n = make(k);
    MsMemPtr slot;
    slot.pointer = (void*)0xDEADBEEF;
    u32 words[] = {(u32)(uintptr_t)&slot};
    RawCall c = thiscall(n, tableEntry(n, 20), words, 1);
    MS_CHECK_EQ(c.popped, 4);
    MS_CHECK(c.registersKept);
    MS_CHECK_EQ(c.eax, (u32)(uintptr_t)&slot);
    MS_CHECK(slot.pointer != (void*)0xDEADBEEF && slot.pointer != 0);
    // Position 0: the flags word on the stack, popped.
    u32 flags[] = {1};
    RawCall gone = thiscall(n, tableEntry(n, 0), flags, 1);
    MS_CHECK_EQ(gone.popped, 4);
    MS_CHECK(gone.registersKept);
  }
  delete o;
}

// How Microsoft's compiler passes the arguments of a member: each in whole
// stack words, and a class or union result through a hidden pointer, one
// word more.
template <class R, class... A>
constexpr u32 stackWords(R (MsObject::*)(A...)) {
  return (0u + ... + (u32)((sizeof(A) + 3) / 4)) + (__is_class(R) || __is_union(R) ? 1u : 0u);
}
template <class R, class... A>
constexpr bool resultInST0(R (MsObject::*)(A...)) {
  return __is_same(R, float) || __is_same(R, double);
}

struct Position {
  const char* name;
  u32 words;
  bool x87;
};
#define MS_POSITION_O(ret, name, params, body) {#name, stackWords(&MsObject::name), resultInST0(&MsObject::name)},
#define MS_POSITION_R(name) {#name, 0, false},
const Position positions[] = {MS_OBJECT_TABLE(MS_POSITION_O, MS_POSITION_R)};
#undef MS_POSITION_O
#undef MS_POSITION_R
static_assert(sizeof positions / sizeof positions[0] == 200, "positions 1 to 200");

// Every position 1 to 200 of every class, called by hand with zero words
// (null objects, records and targets, which every operation refuses or
// ignores) and, at 20, a result slot: the callee must pop exactly its
// arguments and keep EBX, ESI, EDI and EBP.
void everyPosition() {
  for (int k = 0; k < 3; ++k) {
    MsObject* o = make(k);
    int wrong = 0;
    for (int pos = 1; pos <= 200; ++pos) {
      const Position& p = positions[pos - 1];
      MsMemPtr slot;
      slot.pointer = 0;
      u32 words[6] = {};
      if (pos == 20) words[0] = (u32)(uintptr_t)&slot;
      RawCall c = thiscall(o, tableEntry(o, pos), words, p.words, p.x87);
      if (c.popped != 4 * p.words || !c.registersKept) {
        ++wrong;
        say("  %s position %d %s: popped %u of %u bytes, registers %s\n", class_names[k], pos, p.name, c.popped,
            4 * p.words, c.registersKept ? "kept" : "changed");
      }
      if (pos == 3 && c.eax) delete (MsObject*)(uintptr_t)c.eax;  // the factory's new object
    }
    MS_CHECK_EQ(wrong, 0);
    delete o;
  }
}

// Method entries: cdecl, found through the method table.
void *entryOf(MsObject* o, const char* name) {
  const char** names = o->zomMethodGetNames();
  for (u32 i = 0; i < o->zomMethodGetNum(); ++i)
    if (sameText(names[i], name)) return o->zomMethodGetAdr()[i];
  return 0;
}

void methodEntries() {
  MsObject* a = make(0);
  MsObject* b = make(0);
  MsCell cells[2];
  cells[0].i = 1234567;
  u32 set[] = {(u32)(uintptr_t)a, (u32)(uintptr_t)cells};  // the object, then _zommemptr as one word
  RawCall c = cdeclCall(entryOf(a, "setInt"), set, 2);
  MS_CHECK_EQ(c.popped, 0);
  MS_CHECK(c.registersKept);
  u32 get[] = {(u32)(uintptr_t)a};
  c = cdeclCall(entryOf(a, "getInt"), get, 1);
  MS_CHECK_EQ(c.popped, 0);
  MS_CHECK_EQ(c.eax, 1234567);

  MsValue record = {};
  u32 text[] = {(u32)(uintptr_t)a, (u32)(uintptr_t)&record};
  c = cdeclCall(entryOf(a, "getString"), text, 2);
  MS_CHECK_EQ(c.popped, 0);
  MS_CHECK(record.type == 4 && record.deleteFlag == 1 && record.value.string);
  if (record.value.string) {
    MS_CHECK_TEXT(record.value.string->buffer, "1234567");
    delete record.value.string;
  }

  HostString digits;
  digits.assign("-99");
  cells[0].object = &digits;
  u32 parse[] = {(u32)(uintptr_t)b, (u32)(uintptr_t)cells};
  c = cdeclCall(entryOf(b, "setString"), parse, 2);
  MS_CHECK_EQ(c.eax, 1);

  cells[0].i = 13;  // ZOM_OP_CGT
  cells[1].object = b;
  MsValue compared = {};
  u32 op[] = {(u32)(uintptr_t)a, (u32)(uintptr_t)cells, (u32)(uintptr_t)&compared};
  c = cdeclCall(entryOf(a, "operator"), op, 3);
  MS_CHECK_EQ(c.popped, 0);
  MS_CHECK(c.registersKept);
  MS_CHECK(compared.type == 1 && compared.value.i == 1);
  // The exported Object__operator is the same entry.
  MS_CHECK(plugin.symbol("Object__operator") == entryOf(a, "operator"));

  MsObject* f = make(2);
  cells[0].i = 100;
  u32 digits_words[] = {(u32)(uintptr_t)f, (u32)(uintptr_t)cells};
  cdeclCall(entryOf(f, "setDigits"), digits_words, 2);
  u32 get_digits[] = {(u32)(uintptr_t)f};
  MS_CHECK_EQ(cdeclCall(entryOf(f, "getDigits"), get_digits, 1).eax, 100);
  delete f;
  delete a;
  delete b;
}

// An object of this host with three constants: the module reads them
// through position 20 (the hidden pointer) when it delivers them.
class Constants : public MsObject {
 public:
  u32 zomConstantGetNum() override { return 3; }
  u32* zomConstantGetTypes() override { return types; }
  MsMemPtr zomConstantGetValues() override {
    ++calls;
    MsMemPtr m;
    m.cells = cells;
    return m;
  }
  u32 types[3] = {1, 2, 3};
  MsCell cells[3];
  int calls = 0;
};

class LongBox : public MsObject {
 public:
  LongBox() { classID = MS_CLID_LONG; }
  i64 value;
};
static_assert(offsetof(LongBox, value) == 16 && sizeof(LongBox) == 24, "64-bit fields 8-byte aligned");

class DoubleBox : public MsObject {
 public:
  DoubleBox() { classID = 11; }
  double value;
};
static_assert(offsetof(DoubleBox, value) == 16 && sizeof(DoubleBox) == 24, "64-bit fields 8-byte aligned");

void flatFunctions() {
  MsObject* o = make(0);
  o->zomValueOfI(-31);

  MsValue record = {};
  u32 name_words[] = {(u32)(uintptr_t)o, (u32)(uintptr_t)&record};
  RawCall c = cdeclCall(plugin.symbol("zom_object_zomClassName"), name_words, 2);
  MS_CHECK_EQ(c.popped, 0);
  MS_CHECK(c.registersKept);
  MS_CHECK(record.type == 4 && record.deleteFlag == 1 && record.value.string);
  if (record.value.string) {
    MS_CHECK_TEXT(record.value.string->buffer, "BigInt");
    delete record.value.string;
  }

  // The module calls position 20 of a host object.
  Constants constants;
  constants.cells[0].i = -7;
  constants.cells[1].f = 2.5f;
  constants.cells[2].object = &constants;
  MsValue values = {};
  u32 values_words[] = {(u32)(uintptr_t)&constants, (u32)(uintptr_t)&values};
  c = cdeclCall(plugin.symbol("zom_object_zomConstantGetValues"), values_words, 2);
  MS_CHECK_EQ(c.popped, 0);
  MS_CHECK_EQ(constants.calls, 1);
  HostValueArray* array = (HostValueArray*)values.value.object;
  MS_CHECK(values.type == 3 && values.deleteFlag == 1 && array);
  if (array) {
    MS_CHECK_EQ(array->count, 3);
    MS_CHECK(array->elements[0].type == 1 && array->elements[0].value.i == -7);
    MS_CHECK(array->elements[1].type == 2 && array->elements[1].value.f == 2.5f);
    MS_CHECK(array->elements[2].type == 3 && array->elements[2].value.object == 0);
    delete array;
  }

  // A 64-bit box: the value goes to its 8-byte aligned field.
  LongBox box;
  box.value = 0;
  u32* padding = (u32*)((u8*)&box + 12);
  *padding = 0xA5A5A5A5u;
  MsObject* rational = make(1);
  rational->zomValueOfI64(-(((i64)3) << 33));
  u32 scan_words[] = {(u32)(uintptr_t)rational, (u32)(uintptr_t)&box};
  c = cdeclCall(plugin.symbol("zom_object_zomScanI64"), scan_words, 2);
  MS_CHECK_EQ(c.eax, 1);
  MS_CHECK(box.value == -(((i64)3) << 33));
  MS_CHECK_EQ(*padding, 0xA5A5A5A5u);
  DoubleBox real;
  real.value = 0;
  padding = (u32*)((u8*)&real + 12);
  *padding = 0xA5A5A5A5u;
  rational->zomValueOfF64(-0.125);
  u32 real_words[] = {(u32)(uintptr_t)rational, (u32)(uintptr_t)&real};
  c = cdeclCall(plugin.symbol("zom_object_zomScanF64"), real_words, 2);
  MS_CHECK_EQ(c.eax, 1);
  MS_CHECK(real.value == -0.125);
  MS_CHECK_EQ(*padding, 0xA5A5A5A5u);
  delete rational;

  // A double on the stack of a cdecl call; 64-bit results in EDX:EAX.
  MsObject* f = make(2);
  f->zomValueOfF64(2.5);
  u32 op_words[] = {(u32)(uintptr_t)f, 1, lowWord(3.75), highWord(3.75), 0};
  c = cdeclCall(plugin.symbol("zom_object_zomOperatorF64"), op_words, 5);
  MS_CHECK_EQ(c.popped, 0);
  double d = 0;
  f->zomScanF64(&d);
  MS_CHECK(d == 5.5);
  HostStream stream;
  u32 stream_words[] = {(u32)(uintptr_t)&stream};
  c = cdeclCall(plugin.symbol("zom_object_zomStreamReadI64"), stream_words, 1);
  MS_CHECK(c.eax == 0x89ABCDEFu && c.edx == 0x01234567u);
  u32 write_words[] = {(u32)(uintptr_t)&stream, 0xFFFFFFFEu};
  cdeclCall(plugin.symbol("zom_object_zomStreamWriteI64"), write_words, 2);
  MS_CHECK(stream.written64 == -2);

  // The module's printf on this host: a trace line per parameter name.
  host->printedLength = 0;
  host->prints = 0;
  MsValue lists = {};
  u32 list_words[] = {(u32)(uintptr_t)o, (u32)(uintptr_t)&lists};
  cdeclCall(plugin.symbol("zom_object_zomMethodGetParameterObjectTypes"), list_words, 2);
  MS_CHECK_EQ(host->prints, 2 + 1 + 1 + 1 + 1);  // operator 2, setInt, setBase, setString, swap
  MS_CHECK(startsWith(host->printed, "ia->elements[0]="));
  if (lists.value.object) delete lists.value.object;

  // An inner array the host cannot make: the module deletes the outer one
  // through its position 0, with the flag that frees.
  int deletes = HostValueArray::deletes;
  host->refuse = MS_CLID_INTARRAY;
  MsValue types = {};
  types.deleteFlag = 7;
  u32 types_words[] = {(u32)(uintptr_t)o, (u32)(uintptr_t)&types};
  cdeclCall(plugin.symbol("zom_object_zomMethodGetParameterTypes"), types_words, 2);
  host->refuse = 0;
  MS_CHECK_EQ(HostValueArray::deletes, deletes + 1);
  MS_CHECK(types.value.object == 0 && types.deleteFlag == 0);

  // The stream record of a BigFloat, through this host's stream.
  f->zomValueOfF64(-1.5);
  f->zomSerialize(&stream, 1);
  MsObject* back = make(2);
  stream.at = 0;
  MS_CHECK_EQ(back->zomDeserialize(&stream, 1), 1);
  back->zomScanF64(&d);
  MS_CHECK(d == -1.5);
  delete back;
  delete f;
  delete o;
}

// ZOM_Host::printf: cdecl and variadic, the host first on the stack.
void hostPrintf() {
  void* printf_entry = plugin.symbol("_ZN8ZOM_Host6printfEPKcz");
  MS_CHECK(printf_entry != 0);
  if (!printf_entry) return;
  host->printedLength = 0;
  u32 words[] = {(u32)(uintptr_t)host, (u32)(uintptr_t) "%d %s %x", 42, (u32)(uintptr_t) "abc", 0xBEEF};
  RawCall c = cdeclCall(printf_entry, words, 5);
  MS_CHECK_EQ(c.popped, 0);
  MS_CHECK(c.registersKept);
  MS_CHECK_TEXT(host->printed, "42 abc beef");

  // ZOM_String::printf the same way, into a buffer of this host: the text
  // cut to the buffer, the length fixed.
  void* string_printf = plugin.symbol("_ZN10ZOM_String6printfEPKcz");
  MS_CHECK(string_printf != 0);
  if (!string_printf) return;
  HostString s;
  s.assign("........");
  u32 text_words[] = {(u32)(uintptr_t)&s, (u32)(uintptr_t) "%d/%s", 12345, (u32)(uintptr_t) "xyz"};
  c = cdeclCall(string_printf, text_words, 4);
  MS_CHECK_EQ(c.popped, 0);
  MS_CHECK(c.registersKept);
  MS_CHECK_TEXT(s.buffer, "12345/xy");
  MS_CHECK_EQ(s.length, 9);
}

void exitModule(u32 objects_before_init) {
  RawCall c = cdeclCall(plugin.exit, 0, 0);
  MS_CHECK_EQ(c.popped, 0);
  MS_CHECK(c.registersKept);
  MS_CHECK_EQ(*plugin.objectCounter, objects_before_init);
}

}  // namespace

extern "C" void contractMain() {
  const char* path = commandArgument();
  if (!loadPlugin(plugin, path)) {
    say("cannot load %s with ZOM_Init, ZOM_Exit and the object counter\n", path);
    ExitProcess(100);
  }
  host = new TestHost();
  u32 objects = *plugin.objectCounter;
  say("ZOM_Init\n");
  initialise();
  say("positions the number classes override\n");
  overriddenPositions();
  say("one call per signature shape\n");
  signatureShapes();
  say("every position by hand\n");
  everyPosition();
  say("method entries\n");
  methodEntries();
  say("flat functions\n");
  flatFunctions();
  say("ZOM_Host::printf\n");
  hostPrintf();
  say("ZOM_Exit\n");
  exitModule(objects);
  finish("msvc contract");
}
