// Every flat entry point and every script-callable wrapper, found in the
// loaded plug-in by name, called on a probe: each must reach the right
// position with the right arguments and answer what it should. One table
// drives both forms; the class-tested arguments are then swapped for a
// derived class, a wrong class and null.
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/host_buffer.h"
#include "interface/flat_entry.h"
#include "interface/value_classes.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/plugin_symbols.h"
#include "tests/support/probe_object.h"

namespace {

// How a class-tested argument arrives at the operation.
enum Hand { Itself, IntegerField, LongField, FloatField, DoubleField, BoxedRecord, Text };

// A placeholder for an argument that depends on what the caller passes. It keeps the index of that
// argument in i and the form it should arrive in; run replaces it through handedOn once the actual
// arguments are known, since the same row is reused with derived objects.
Tagged Handed(int argument, Hand hand) {
  Tagged t;
  t.kind = Tagged::Handed;
  t.i = argument;
  t.hand = hand;
  return t;
}

// Works out what the operation should receive from the object given to the function. For
// IntegerField and &integer_ that is &integer_.value. The casts are unchecked, so it may be called
// only for an object of the right or a derived class; run keeps to that by resolving placeholders
// only when the call is expected to get through.
Tagged handedOn(Hand hand, const void* object) {
  ZOM_Object* o = static_cast<ZOM_Object*>(const_cast<void*>(object));
  switch (hand) {
    case IntegerField: return P(&static_cast<ZOM_Integer*>(o)->value);
    case LongField: return P(&static_cast<ZOM_Long*>(o)->value);
    case FloatField: return P(&static_cast<ZOM_Float*>(o)->value);
    case DoubleField: return P(&static_cast<ZOM_Double*>(o)->value);
    case BoxedRecord: return P(&static_cast<ZOM_ValueObject*>(o)->value);
    // The buffer pointer is read at comparison time, after the call, so the text must not be
    // reallocated in between.
    case Text: return P(static_cast<ZOM_String*>(o)->buffer);
    case Itself: break;
  }
  return P(o);
}

// The classes an argument is tested against.
enum Kind { IntegerBox, LongBox, FloatBox, DoubleBox, ValueBox, StringArg, BufferArg };

// The rows are filled by position, so the order of these members is part of the table's format: a
// member put in the middle shifts the values of existing rows.
struct Row {
  std::string name = {};
  int family = 0;
  std::vector<Tagged> args = {};  // after the object
  std::vector<Call> calls = {};   // what it must reach, in order
  Tagged result = {};             // of the flat form; the wrapper's is its low word
  // When set, calls beyond the listed ones are dropped before comparing, which suits a function
  // whose later calls are not what the row is about.
  bool callsArePrefix = false;
  std::vector<std::pair<int, Kind>> tested = {};  // class-tested arguments
  // The answer when a class test refuses an argument. It counts only for functions that return
  // something; a void one stays without a result.
  Tagged failResult = I(0);
  // Checks (and releases) a record the function itself writes; without it
  // the record must be left as it was.
  std::function<void(ZOM_Value&)> checkRecord = {};
};

using Invoker = Tagged (*)(void* fn, ZOM_Object* self, const std::vector<Tagged>& args);
using Samples = std::vector<Tagged> (*)();

// The objects the rows pass.
ProbeObject self_probe = makeProbe(50);
// The second object, passed as an argument while self_probe is the one called on. Both have static
// lifetime, so a checker must not release them.
ProbeObject peer_probe = makeProbe(51);
// Shared by all rows, which lets them store its address once. It is poisoned again before each
// call.
ZOM_Value record;
// Only its address matters: a context pointer has to arrive unchanged.
int context_cookie;

// Picks a value from the parameter's type and its index, so a shifted, narrowed or wrongly
// extended argument shows. A uint8_t at index 0 gives 0xC0, whose top bit would turn it negative
// if it were sign-extended; an int64_t lies beyond the 32-bit range. Objects get the same peer at
// every index, so swapping two of them shows only in the hand-written table.
template <class T>
Tagged sampleArg(size_t i) {
  const int64_t n = static_cast<int64_t>(i);
  if constexpr (std::is_same_v<T, ZOM_Object*>)
    return P(peer_probe.object());
  else if constexpr (std::is_same_v<T, ZOM_Value*>)
    return P(&record);
  else if constexpr (std::is_same_v<T, void*>)
    return P(&context_cookie);
  else if constexpr (std::is_same_v<T, uint8_t>)
    return I(0xC0 + n);
  else if constexpr (std::is_same_v<T, uint16_t>)
    return I(0xC000 + n);
  else if constexpr (std::is_same_v<T, int64_t>)
    return I(-(int64_t{1} << 40) - n);
  else if constexpr (std::is_floating_point_v<T>)
    return D(std::is_same_v<T, float> ? 1.5 + n : -2.25 - n);
  else if constexpr (std::is_signed_v<T>)
    return I(-100 - n);
  else
    return I(200 + n);
}

// Left undefined on purpose of the two specialisations below: a type that is neither a flat
// function nor a member of ZOM_Object fails to compile.
template <class F>
struct Invoke;

// Calls through a function pointer of type Fn.
template <class Fn, class R, class... A>
struct InvokeAs {
  // Gives each signature the same outer shape, which is what allows one table to hold invokers for
  // differently typed functions.
  static Tagged call(void* fn, ZOM_Object* self, const std::vector<Tagged>& args) {
    return callWith(fn, self, args, std::index_sequence_for<A...>{});
  }
  // Built from the same parameter types as the call, so sample arguments and invoker agree in
  // number and type.
  static std::vector<Tagged> samples() { return samplesOf(std::index_sequence_for<A...>{}); }

 private:
  template <size_t... N>
  static Tagged callWith(void* fn, ZOM_Object* self, const std::vector<Tagged>& args, std::index_sequence<N...>) {
    // The address comes from the loaded plug-in without a type. The cast is correct only if Fn
    // matches the exported function, calling convention included.
    auto f = reinterpret_cast<Fn>(fn);
    // A row written with too few arguments would otherwise read past the end of args in the
    // expansion below. The call is skipped and an empty result returned.
    if (args.size() != sizeof...(A)) {
      ADD_FAILURE() << "the row gives " << args.size() << " arguments for " << sizeof...(A);
      return Tagged{};
    }
    // A void call has no value to hand to tag, so its result stays None, and the row's result must
    // be None as well.
    if constexpr (std::is_void_v<R>) {
      f(self, untag<A>(args[N])...);
      return Tagged{};
    } else {
      // A and N expand together, so parameter type k is paired with args[k].
      return tag(f(self, untag<A>(args[N])...));
    }
  }
  template <size_t... N>
  static std::vector<Tagged> samplesOf(std::index_sequence<N...>) {
    return {sampleArg<A>(N)...};
  }
};

// A flat function is a plain function; a wrapper is called as a host calls a
// member: the object first, in the convention of members.
template <class R, class... A>
struct Invoke<R(ZOM_Object*, A...)> : InvokeAs<PlainFunction<R, ZOM_Object*, A...>, R, A...> {};
// Chosen for the type of a wrapper, a pointer to member. Just its result and parameter types are
// used; the call goes through a MemberFunction pointer with the object as first argument, so no
// member pointer has to be built from a plain address.
template <class R, class... A>
struct Invoke<R (ZOM_Object::*)(A...)> : InvokeAs<MemberFunction<R, ZOM_Object*, A...>, R, A...> {};

// One entry per function of the list.
struct Entry {
  const char* name;
  int family;
  // This and the next member know only how to call. The address to call is looked up by name in
  // the plug-in each time, so the test reaches the exported code and not a copy linked into the
  // test.
  Invoker flat;
  Invoker wrapper;
  // Taken from the flat signature and used for the wrapper as well, so both forms of a function
  // must accept the same list of arguments.
  Samples samples;
  Tagged (*answer)(int pos);  // what the same-named operation answers, families 1 and 2
};

// The operation is reached only by the families that name it.
#define TABLE_ANSWER_1(name) &ProbeExpect<decltype(&ZOM_Object::name)>::answer
#define TABLE_ANSWER_2(name) TABLE_ANSWER_1(name)
// From here on the name is not used at all, so nothing has to be declared under it in ZOM_Object
// and the entry still compiles.
#define TABLE_ANSWER_3(name) nullptr
#define TABLE_ANSWER_4(name) nullptr
#define TABLE_ANSWER_5(name) nullptr
#define TABLE_ANSWER_6(name) nullptr
#define TABLE_ANSWER_7(name) nullptr
#define TABLE_ANSWER_8(name) nullptr
#define TABLE_ANSWER_9(name) nullptr
// Pastes the family number onto TABLE_ANSWER_ to choose the answer function, and the name onto
// both prefixes to get the types. The parameter list and the wrapper result are accepted but not
// used, since decltype reads them from the declarations.
#define TABLE_ENTRY(family, result, name, params, wrapper_result)                                              \
  Entry{#name, family, &Invoke<decltype(zom_object_##name)>::call,                                              \
        &Invoke<decltype(&ZOM_Object::_##name)>::call, &Invoke<decltype(zom_object_##name)>::samples, \
        TABLE_ANSWER_##family(name)},
// Grows with the list: a function added there gets an entry here without a change, and table then
// demands a row for it if its family is above 2.
const Entry flat_entries[] = {ZOM_FLAT_OPERATIONS(TABLE_ENTRY)};
#undef TABLE_ENTRY

// Answers -1 for a name without an operation, which table reports through its EXPECT_GE.
int positionOf(const std::string& name) {
  // Built on the first call and kept. The list has three kinds of items with different parameters,
  // so each needs its own macro to reduce it to a name and a position.
  static const std::map<std::string, int> positions = {
#define POSITION_X(pos, ret, name, params, body) {#name, pos},
#define POSITION_C(pos, ret, name, params) {#name, pos},
#define POSITION_R(pos, name) {#name, pos},
      ZOM_OBJECT_OPERATIONS(POSITION_X, POSITION_C, POSITION_R)
#undef POSITION_X
#undef POSITION_C
#undef POSITION_R
  };
  auto found = positions.find(name);
  return found == positions.end() ? -1 : found->second;
}

constexpr uint32_t derived_id_base = 41;  // derived classes of the tested kinds: 41 + kind

// Indexed by Kind, so the order must follow that enum. SetUp derives the extra classes from these.
const uint32_t required_class[] = {ZOM_CLID_INTEGER, ZOM_CLID_LONG,   ZOM_CLID_FLOAT, ZOM_CLID_DOUBLE,
                                   ZOM_CLID_VALUEOBJECT, ZOM_CLID_STRING, ZOM_CLID_BUFFER};

class FlatTableTest : public PluginTest {
 protected:
  // Prepares three objects per Kind, one of the right class, one of a derived class and one of a
  // wrong class, and tells the host how the derived identifiers relate.
  void SetUp() override {
    PluginTest::SetUp();
    string_ = hostString("key text");
    // The host already has a derived string class, which is why the loop below leaves StringArg
    // out.
    derived_string_ = static_cast<HostString*>(host->zomNewByID(Host::derived_string_id));
    derived_string_->copy("derived key");
    buffer_ = new HostBuffer();
    derived_buffer_ = new HostBuffer();
    // The upper bound is inclusive. Identifiers are the base plus the kind, for example 41 + 3 =
    // 44 for a class derived from the double box.
    for (uint32_t kind = IntegerBox; kind <= BufferArg; ++kind)
      if (kind != StringArg) host->derive(derived_id_base + kind, required_class[kind]);
    // Makes self a descendant of peer but not the other way round. The zomInstanceOf row expects 1
    // for self against peer, and InstanceOfNullReadsNothing expects 0 for the reverse.
    host->derive(self_probe.classID, peer_probe.classID);
    // The object the probe hands out when it is asked for a new one; the rows for zomNewObject,
    // zomArrayNew and zomNew expect exactly this pointer.
    probe_new_object = peer_probe.object();

    right_[IntegerBox] = &integer_;
    right_[LongBox] = &long_;
    right_[FloatBox] = &float_;
    right_[DoubleBox] = &double_;
    right_[ValueBox] = &value_;
    right_[StringArg] = string_;
    right_[BufferArg] = buffer_;
    // The derived boxes have the same C++ type as the right ones and differ only in the classID
    // set below, so what is tested is the class relation and not the layout.
    derived_[IntegerBox] = &derived_integer_;
    derived_[LongBox] = &derived_long_;
    derived_[FloatBox] = &derived_float_;
    derived_[DoubleBox] = &derived_double_;
    derived_[ValueBox] = &derived_value_;
    derived_[StringArg] = derived_string_;
    derived_[BufferArg] = derived_buffer_;
    // Each wrong one has a layout the operation could use, so a missed test shows.
    wrong_[IntegerBox] = &long_;
    wrong_[LongBox] = &integer_;
    wrong_[FloatBox] = &double_;
    wrong_[DoubleBox] = &float_;
    wrong_[ValueBox] = &integer_;
    wrong_[StringArg] = &value_;
    wrong_[BufferArg] = string_;

    const ZOM_Object* boxes[] = {&integer_, &long_, &float_, &double_, &value_};
    const uint32_t box_ids[] = {ZOM_CLID_INTEGER, ZOM_CLID_LONG, ZOM_CLID_FLOAT, ZOM_CLID_DOUBLE,
                                ZOM_CLID_VALUEOBJECT};
    for (int k = 0; k < 5; ++k) {
      // The boxes are plain members of the fixture and not made by the host, so their class is set
      // here by hand.
      const_cast<ZOM_Object*>(boxes[k])->classID = box_ids[k];
      // Relies on the first five Kind values matching the order of boxes: k = 4 gives 45, the
      // class derived above from the value box.
      derived_[k]->classID = derived_id_base + k;
    }
    // Set apart from the loop because BufferArg is kind 6, giving 47, while the loop ends at the
    // five boxes.
    derived_buffer_->classID = derived_id_base + BufferArg;
  }

  // The two strings and two buffers are released before the base class tears down the host they
  // belong with. The boxes are members and go with the fixture.
  void TearDown() override {
    string_->zomDestroy(1);
    derived_string_->zomDestroy(1);
    buffer_->zomDestroy(1);
    derived_buffer_->zomDestroy(1);
    PluginTest::TearDown();
  }

  ZOM_Object* self() { return self_probe.object(); }
  ZOM_Object* peer() { return peer_probe.object(); }

  // Fresh contents before every call: the copy loops read and refill the buffers.
  void prepare() {
    // Three bytes against a count of 2 in the rows for the copy loops, so the count ends the loop
    // and the last byte stays behind.
    const uint8_t bytes[] = {0x11, 0x22, 0x33};
    buffer_->assign(bytes, sizeof bytes);
    // Either buffer may be the argument of the next call, so both are refilled.
    derived_buffer_->assign(bytes, sizeof bytes);
    record = poisonedRecord();
    // Cleared last, so that the record of calls begins with the function under test.
    probe_calls.clear();
  }

  std::map<std::string, Row> specialRows();
  std::vector<Row> table();
  void run(const Row& row, bool wrapper, const std::vector<Tagged>& args, bool expect_reached);

  // Answers null for an unknown name; run stops on that before it uses the entry.
  const Entry* entryOf(const std::string& name) {
    for (const Entry& e : flat_entries)
      if (name == e.name) return &e;
    return nullptr;
  }

  void* flatAddress(const std::string& name) { return plugin.symbol(("zom_object_" + name).c_str()); }
  void* wrapperAddress(const std::string& name) { return objectMemberAddress(plugin, "_" + name); }

  ZOM_Integer integer_, derived_integer_;
  ZOM_Long long_, derived_long_;
  ZOM_Float float_, derived_float_;
  ZOM_Double double_, derived_double_;
  ZOM_ValueObject value_, derived_value_;
  HostString* string_ = nullptr;
  HostString* derived_string_ = nullptr;
  HostBuffer* buffer_ = nullptr;
  HostBuffer* derived_buffer_ = nullptr;
  ZOM_Object* right_[7] = {};
  ZOM_Object* derived_[7] = {};
  ZOM_Object* wrong_[7] = {};
};

// An integer array in a record, owned by it, holding the expected words.
void expectIntList(const ZOM_Value& r, std::vector<uint32_t> words) {
  // An ASSERT leaves only this helper. The checker that called it goes on and still unsets the
  // record, so a failed check does not skip the release.
  ASSERT_EQ(r.type, ZOM_TYPE_OBJECT);
  ASSERT_EQ(r.deleteFlag, 1u);
  ASSERT_NE(r.value.object, nullptr);
  EXPECT_EQ(r.value.object->classID, static_cast<uint32_t>(ZOM_CLID_INTARRAY));
  ZOM_IntArrayLayout* a = static_cast<ZOM_IntArrayLayout*>(r.value.object);
  // The lengths must agree before the loop, which reads the array up to the expected size.
  ASSERT_EQ(a->count, words.size());
  for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(a->elements[i], words[i]) << i;
}

// The same for a string array whose strings borrow the given texts.
void expectNameList(const ZOM_Value& r, std::vector<const char*> names) {
  ASSERT_EQ(r.type, ZOM_TYPE_OBJECT);
  ASSERT_EQ(r.deleteFlag, 1u);
  ASSERT_NE(r.value.object, nullptr);
  EXPECT_EQ(r.value.object->classID, static_cast<uint32_t>(ZOM_CLID_STRINGARRAY));
  ZOM_StringArrayLayout* a = static_cast<ZOM_StringArrayLayout*>(r.value.object);
  ASSERT_EQ(a->count, names.size());
  // Compares addresses, so an expected null entry works without a special case, and equal text
  // stored elsewhere fails.
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(a->elements[i].buffer, names[i]) << i;
}

// What position 20 is called with: its result pointer, where the
// declaration takes one (interface/constant_values_call.h).
std::vector<Tagged> constantValuesArguments() {
  // The result type decides how the probe sees the call: a pointer result means that one argument
  // is passed, whose value the test cannot know, hence AnyValue. Otherwise the call is expected
  // with no argument.
  if (std::is_pointer_v<ZOM_CONSTANT_VALUES_RESULT>) return {AnyValue()};
  return {};
}

// Matches how zomMethodGetAdr delivers addresses, as words of an integer array. On a 64-bit build
// the upper half is lost.
uint32_t low32(void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Holds the functions that do more than pass their arguments on, and so need their calls, results
// and records spelled out. Keyed by name, so that table can pair them with the entries of the
// list.
std::map<std::string, Row> FlatTableTest::specialRows() {
  using namespace probe_tables;
  const void* s = self();
  const void* pe = peer();
  const Tagged R = P(&record);
  const Tagged null = P(nullptr);
  // The expected answer contains the position, for example 0x10000 + 45 = 0x1002D for zomScanI32.
  // A call to the wrong position, or a result cut to 16 bits, therefore gives a different number.
  auto answer = [](int pos) { return I(0x10000 + pos); };
  auto call = [s](int pos, std::vector<Tagged> args = {}) { return Call{s, pos, std::move(args)}; };
  // Unlike the checkers after it, this one does not unset the record. The record claims ownership
  // of peer_probe, a static object that later rows still use; the next prepare simply overwrites
  // the record.
  auto newObject = [](ZOM_Value& r) {
    EXPECT_EQ(r.type, ZOM_TYPE_OBJECT);
    EXPECT_EQ(r.value.object, peer_probe.object());
    EXPECT_EQ(r.deleteFlag, 1u);
  };
  auto name = [](int pos) {
    // The position is captured by value because the checker is stored in a row and runs long after
    // this lambda has returned.
    return [pos](ZOM_Value& r) {
      ASSERT_EQ(r.type, ZOM_TYPE_STRING);
      ASSERT_EQ(r.deleteFlag, 1u);
      ASSERT_NE(r.value.string, nullptr);
      EXPECT_EQ(r.value.string->classID, static_cast<uint32_t>(ZOM_CLID_STRING));
      EXPECT_EQ(r.value.string->buffer, probeText(pos));  // borrowed, not copied
      r.unset();
    };
  };
  auto ints = [](std::vector<uint32_t> words) {
    return [words](ZOM_Value& r) {
      expectIntList(r, words);
      // Runs even when the list check failed, so the array does not stay alive into the next row.
      r.unset();
    };
  };
  auto names = [](std::vector<const char*> texts) {
    return [texts](ZOM_Value& r) {
      expectNameList(r, texts);
      r.unset();
    };
  };

  // Fields come in the order of Row. A `null` inside call(...) is an extra first argument the
  // operation takes and the flat function lacks: zomArraySet gets 7 and &value_, and position 150
  // must see null, 7 and the address of the record inside value_. The pairs in the tested field
  // count arguments without the object, so {1, ValueBox} there means the second one passed.
  std::vector<Row> rows = {
      {"zomArrayGet", 3, {I(7), R}, {call(151, {null, I(7), R})}, {}},
      {"zomArrayGetDeref", 3, {I(7), R}, {call(160, {null, I(7), R})}, {}},

      {"zomScanI32", 4, {P(&integer_)}, {call(45, {Handed(0, IntegerField)})}, answer(45), false, {{0, IntegerBox}}},
      {"zomScanI64", 4, {P(&long_)}, {call(49, {Handed(0, LongField)})}, answer(49), false, {{0, LongBox}}},
      {"zomScanF32", 4, {P(&float_)}, {call(46, {Handed(0, FloatField)})}, answer(46), false, {{0, FloatBox}}},
      {"zomScanF64", 4, {P(&double_)}, {call(47, {Handed(0, DoubleField)})}, answer(47), false, {{0, DoubleBox}}},
      {"zomToString", 4, {P(string_)}, {call(48, {Handed(0, Itself)})}, answer(48), false, {{0, StringArg}}},
      {"zomStreamOpenLocal", 4, {P(string_), I(-5)}, {call(67, {Handed(0, Text), I(-5)})}, answer(67), false,
       {{0, StringArg}}},
      {"zomStreamOpenLogic", 4, {P(string_)}, {call(68, {Handed(0, Text)})}, answer(68), false, {{0, StringArg}}},
      {"zomStreamReadString", 4, {P(string_), I(9)}, {call(82, {Handed(0, Itself), I(9)})}, answer(82), false,
       {{0, StringArg}}},
      {"zomStreamReadLine", 4, {P(string_), I(9)}, {call(84, {Handed(0, Itself), I(9)})}, answer(84), false,
       {{0, StringArg}}},
      {"zomStreamWriteString", 4, {P(string_), I(3), I(4)}, {call(91, {Handed(0, Itself), I(3), I(4)})},
       answer(91), false, {{0, StringArg}}},
      {"zomStreamReadBuffer", 4, {P(buffer_), I(1), I(2), I(3)}, {call(83, {Handed(0, Itself), I(1), I(2), I(3)})},
       answer(83), false, {{0, BufferArg}}},
      {"zomStreamWriteBuffer", 4, {P(buffer_), I(1), I(2)}, {call(92, {Handed(0, Itself), I(1), I(2)})}, answer(92),
       false, {{0, BufferArg}}},
      {"zomArraySet", 4, {I(7), P(&value_)}, {call(150, {null, I(7), Handed(1, BoxedRecord)})}, {}, false,
       {{1, ValueBox}}},
      {"zomHashSet", 4, {P(string_), P(&value_)}, {call(176, {null, Handed(0, Itself), Handed(1, BoxedRecord)})}, {},
       false, {{0, StringArg}, {1, ValueBox}}},
      {"zomHashGet", 4, {P(string_), R}, {call(177, {null, Handed(0, Itself), R})}, {}, false, {{0, StringArg}}},
      {"zomHashGetDeref", 4, {P(string_), R}, {call(178, {null, Handed(0, Itself), R})}, {}, false,
       {{0, StringArg}}},
      {"zomGetSignalStringList", 4, {P(string_)}, {call(200, {Handed(0, Itself)})}, {}, false, {{0, StringArg}}},
      {"zomMetaClassMemberGetAccessKeyByName", 4, {P(string_)}, {call(187, {Handed(0, Text)})}, answer(187), false,
       {{0, StringArg}}, I(0xFFFFFFFF)},
      {"zomMetaClassMemberSet", 4, {I(7), P(&value_)}, {call(190, {I(7), Handed(1, BoxedRecord)})}, {}, false,
       {{1, ValueBox}}},

      {"zomNewObject", 5, {R}, {call(3)}, {}, false, {}, {}, newObject},
      {"zomArrayNew", 5, {R}, {call(144)}, {}, false, {}, {}, newObject},
      {"zomNew", 5, {P(&context_cookie), R}, {call(3), Call{pe, 37, {P(&context_cookie), P(s)}}}, {}, false, {}, {},
       newObject},

      {"zomClassName", 6, {R}, {call(2)}, {}, false, {}, {}, name(2)},
      {"zomMetaClassName", 6, {R}, {call(184)}, {}, false, {}, {}, name(184)},
      {"zomMetaClassMemberGetName", 6, {I(7), R}, {call(189, {I(7)})}, {}, false, {}, {}, name(189)},

      {"zomMemberGetTypes", 7, {R}, {call(4), call(6)}, {}, false, {}, {}, ints({6, 66})},
      {"zomMemberGetOffsets", 7, {R}, {call(4), call(8)}, {}, false, {}, {}, ints({8, 88})},
      {"zomMethodGetNumParameters", 7, {R}, {call(9), call(11)}, {}, false, {}, {}, ints({2, 0})},
      {"zomMethodGetReturnTypes", 7, {R}, {call(9), call(14)}, {}, false, {}, {}, ints({4, 0})},
      {"zomMethodGetAdr", 7, {R}, {call(9), call(16)}, {}, false, {}, {},
       ints({low32(entries[0]), low32(entries[1])})},
      {"zomConstantGetTypes", 7, {R}, {call(17), call(19)}, {}, false, {}, {}, ints({1, 2, 4})},
      {"zomMemberGetNames", 7, {R}, {call(4), call(5)}, {}, false, {}, {}, names({member_names[0], member_names[1]})},
      {"zomMemberGetObjectTypes", 7, {R}, {call(4), call(7)}, {}, false, {}, {}, names({member_object_types[0], member_object_types[1]})},
      {"zomMethodGetNames", 7, {R}, {call(9), call(10)}, {}, false, {}, {}, names({method_names[0], method_names[1]})},
      {"zomMethodGetReturnObjectTypes", 7, {R}, {call(9), call(15)}, {}, false, {}, {}, names({return_object_types[0], return_object_types[1]})},
      {"zomConstantGetNames", 7, {R}, {call(17), call(18)}, {}, false, {}, {}, names({constant_names[0], constant_names[1], constant_names[2]})},
      {"zomMethodGetParameterTypes", 7, {R}, {call(9), call(11), call(12)}, {}, false, {}, {},
       [](ZOM_Value& r) {
         ASSERT_EQ(r.type, ZOM_TYPE_OBJECT);
         ASSERT_EQ(r.deleteFlag, 1u);
         ZOM_ValueArrayLayout* v = static_cast<ZOM_ValueArrayLayout*>(r.value.object);
         // Has to come before the classID is read, since the record could claim an object and
         // still hold null.
         ASSERT_NE(v, nullptr);
         EXPECT_EQ(v->classID, static_cast<uint32_t>(ZOM_CLID_VALUEARRAY));
         ASSERT_EQ(v->count, 2u);
         // The first method has parameters of types 1 and 3. expectIntList also requires the inner
         // record to own its array.
         expectIntList(v->elements[0], {1, 3});
         expectIntList(v->elements[1], {});  // a method without parameters
         r.unset();
       }},
      {"zomMethodGetParameterObjectTypes", 7, {R}, {call(9), call(11), call(13)}, {}, false, {}, {},
       [](ZOM_Value& r) {
         ASSERT_EQ(r.type, ZOM_TYPE_OBJECT);
         ASSERT_EQ(r.deleteFlag, 1u);
         ZOM_ValueArrayLayout* v = static_cast<ZOM_ValueArrayLayout*>(r.value.object);
         ASSERT_NE(v, nullptr);
         ASSERT_EQ(v->count, 2u);
         // The first name is null and must be delivered as a string with a null buffer, not left
         // out, or the second would move to index 0.
         expectNameList(v->elements[0], {nullptr, method_parameter_object_types[0][1]});
         expectNameList(v->elements[1], {});
         r.unset();
       }},
      {"zomConstantGetValues", 7, {R}, {call(17), call(19), call(20, constantValuesArguments())}, {}, false, {}, {},
       [](ZOM_Value& r) {
         ASSERT_EQ(r.type, ZOM_TYPE_OBJECT);
         ASSERT_EQ(r.deleteFlag, 1u);
         ZOM_ValueArrayLayout* v = static_cast<ZOM_ValueArrayLayout*>(r.value.object);
         ASSERT_NE(v, nullptr);
         EXPECT_EQ(v->classID, static_cast<uint32_t>(ZOM_CLID_VALUEARRAY));
         // Three constants give three records, including the one whose value cannot be carried, so
         // indexes still match those of the names and types lists.
         ASSERT_EQ(v->count, 3u);
         EXPECT_EQ(v->elements[0].type, ZOM_TYPE_INT);
         EXPECT_EQ(v->elements[0].value.i, -7);
         EXPECT_EQ(v->elements[1].type, ZOM_TYPE_FLOAT);
         // 2.5 has an exact binary form, so the float can be compared for equality.
         EXPECT_EQ(v->elements[1].value.f, 2.5f);
         EXPECT_EQ(v->elements[2].type, ZOM_TYPE_OBJECT);  // a string constant is not carried
         EXPECT_EQ(v->elements[2].value.object, nullptr);
         // These records sit inside the array but own nothing; just the outer record has something
         // to release.
         for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(v->elements[i].deleteFlag, 0u) << i;
         r.unset();
       }},

      {"zomStreamRead", 8, {P(buffer_), I(2)}, {call(71), call(77), call(71), call(77), call(71)}, I(2), false,
       {{0, BufferArg}}},
      {"zomStreamWrite", 8, {P(buffer_), I(2)}, {call(93), call(86, {I(0x11)}), call(93), call(86, {I(0x22)}), call(93)},
       I(2), false, {{0, BufferArg}}},

      {"zomInstanceOf", 9, {P(pe)}, {}, I(1)},
      // The name read through the stream is compared with the object's names.
      {"zomCanDeserializeClass", 9, {P(pe)}, {Call{pe, 82, {AnyValue(), I(64)}}}, I(1), true},
  };
  // Keyed by name, so a name listed twice above would keep only its later row.
  std::map<std::string, Row> by_name;
  for (Row& row : rows) by_name[row.name] = row;
  return by_name;
}

// Produces one row per listed function, in list order. Families 1 and 2 follow from the signature
// alone; the others take their row from specialRows. A function without a row and a row without a
// function are both failures, so the two cannot drift apart.
std::vector<Row> FlatTableTest::table() {
  std::map<std::string, Row> special = specialRows();
  std::vector<Row> rows;
  for (const Entry& e : flat_entries) {
    if (e.family <= 2) {
      Row row;
      row.name = e.name;
      row.family = e.family;
      // Typed sample values, used both as what is passed and as what must arrive.
      row.args = e.samples();
      int pos = positionOf(e.name);
      EXPECT_GE(pos, 0) << e.name;
      // Same position, same arguments; a widened one arrives widened.
      row.calls = {Call{self(), pos, row.args}};
      // Asks the answer function of the same-named operation what the probe returns for that
      // position, already in the type the operation returns.
      row.result = e.answer(pos);
      rows.push_back(row);
    } else {
      auto found = special.find(e.name);
      // Reported and skipped, so the remaining functions are still tested.
      if (found == special.end()) {
        ADD_FAILURE() << "no row for " << e.name;
        continue;
      }
      // The family chooses which rules apply to a row, as in ClassTestedArguments, so a wrong one
      // would quietly skip checks.
      EXPECT_EQ(found->second.family, e.family) << e.name;
      rows.push_back(found->second);
      // Copied first, then removed: what is left after the loop are rows whose function is no
      // longer in the list.
      special.erase(found);
    }
  }
  for (auto& extra : special) ADD_FAILURE() << "row for a function not in the list: " << extra.first;
  return rows;
}

// Makes one call and checks four things: the operations reached, the result, the untouched second
// word of the record and its contents. With expect_reached false the same row describes a refused
// argument: no call, the failure value and a record left as it was.
void FlatTableTest::run(const Row& row, bool wrapper, const std::vector<Tagged>& args, bool expect_reached) {
  const Entry* e = entryOf(row.name);
  ASSERT_NE(e, nullptr);
  void* fn = wrapper ? wrapperAddress(row.name) : flatAddress(row.name);
  ASSERT_NE(fn, nullptr) << "not exported";

  // Comes after the lookups and directly before the call, so nothing else can add to probe_calls.
  prepare();
  Tagged got = (wrapper ? e->wrapper : e->flat)(fn, self(), args);

  std::vector<Call> expected;
  if (expect_reached) {
    // Taken by value, because the placeholders are replaced in the copy and the row is used again
    // with other arguments.
    for (Call c : row.calls) {
      // A placeholder with i = 1 is resolved from args[1] of this call, so a derived object is
      // expected to arrive as its own field and not as that of the original.
      for (Tagged& a : c.args)
        if (a.kind == Tagged::Handed) a = handedOn(static_cast<Hand>(a.hand), args[a.i].p);
      expected.push_back(c);
    }
  }
  // Shortens the record only when it is longer. If fewer calls were made than listed, the
  // comparison still fails.
  if (row.callsArePrefix && probe_calls.size() > expected.size()) probe_calls.resize(expected.size());
  // Position, object, arguments and order all count. For a refused argument the expected list is
  // empty, so even one harmless query before the class test fails.
  EXPECT_EQ(probe_calls, expected);

  // A void function has no failure value, so its result stays None in both cases.
  Tagged want = expect_reached ? row.result : (row.result.kind == Tagged::None ? Tagged{} : row.failResult);
  EXPECT_EQ(got, wrapper ? lowWord(want) : want);

  EXPECT_EQ(record.extra, 0xDEADBEEFu) << "the second word is never written";
  // Without a checker the record must still hold the poison, even where its address was passed on,
  // because the operation reached is the probe's.
  if (expect_reached && row.checkRecord)
    row.checkRecord(record);
  else
    EXPECT_TRUE(isPoisoned(record));
}

}  // namespace

TEST_F(FlatTableTest, EveryFunctionReachesItsOperation) {
  for (const Row& row : table()) {
    for (bool wrapper : {false, true}) {
      SCOPED_TRACE((wrapper ? "_" : "zom_object_") + row.name);
      // The row's own arguments are of the exact class tested for, so each call has to get
      // through.
      run(row, wrapper, row.args, true);
    }
  }
}

// Right class passes (above), so does a derived class; a wrong class and
// null call nothing and answer the failure value.
TEST_F(FlatTableTest, ClassTestedArguments) {
  for (const Row& row : table()) {
    // In these two families the class test is the point, so a row that names no tested argument is
    // a mistake in the table and would otherwise pass unnoticed.
    if (row.family == 4 || row.family == 8) {
      EXPECT_FALSE(row.tested.empty()) << row.name;
    }
    // One argument is replaced at a time and the others stay right. zomHashSet has two tested
    // arguments, which makes 2 x 3 variants x 2 forms = 12 calls, and a wrong value is refused
    // even when the key is good.
    for (auto [index, kind] : row.tested) {
      struct {
        const char* what;
        ZOM_Object* object;
        bool passes;
      } variants[] = {{"derived", derived_[kind], true}, {"wrong", wrong_[kind], false}, {"null", nullptr, false}};
      for (auto& v : variants) {
        for (bool wrapper : {false, true}) {
          SCOPED_TRACE((wrapper ? "_" : "zom_object_") + row.name + ", argument " + std::to_string(index) + " " +
                       v.what);
          // A fresh copy for each call, so a replaced argument does not carry over to the next
          // variant.
          std::vector<Tagged> args = row.args;
          args[index] = P(v.object);
          run(row, wrapper, args, v.passes);
        }
      }
    }
  }
}

// Looks in both directions: a listed function that is not exported fails, and so does an exported
// zom_object_ name that is not listed.
TEST_F(FlatTableTest, ExactlyTheFlatNamesAreExported) {
  std::set<std::string> expected;
  for (const Entry& e : flat_entries) expected.insert(std::string("zom_object_") + e.name);
  std::set<std::string> exported;
  for (const std::string& name : exportedSymbols(defaultPluginPath()))
    if (name.rfind("zom_object_", 0) == 0) exported.insert(name);
  // Both sets could shrink together if an item were dropped from the list. The fixed number
  // catches that and has to be changed by hand when a function is added or removed.
  EXPECT_EQ(expected.size(), 110u);
  EXPECT_EQ(exported, expected);
}

TEST_F(FlatTableTest, InstanceOfNullReadsNothing) {
  // Cast by hand, as the two forms differ in more than the calling convention: the flat one
  // answers an unsigned and the wrapper a signed 32-bit value.
  auto flat = reinterpret_cast<uint32_t (*)(ZOM_Object*, ZOM_Object*)>(flatAddress("zomInstanceOf"));
  auto wrapper = reinterpret_cast<MemberFunction<int32_t, ZOM_Object*, ZOM_Object*>>(wrapperAddress("zomInstanceOf"));
  ASSERT_NE(flat, nullptr);
  ASSERT_NE(wrapper, nullptr);
  // Null is no instance of anything, so the answer is 0, and it must come without reading a class
  // from the null object.
  EXPECT_EQ(flat(self(), nullptr), 0u);
  EXPECT_EQ(wrapper(self(), nullptr), 0);
  // A class counts as an instance of itself, though SetUp registers no such pair.
  EXPECT_EQ(flat(self(), self()), 1u);
  EXPECT_EQ(flat(peer(), self()), 0u) << "the matrix is read row = this object";
}

namespace {

// The forwarding flat functions as the interface lists them, written out by
// hand rather than taken from the list that makes them: the position each
// must reach and what it must hand on. `Widened` marks the arguments and
// results that change type on the way.
enum Shape {
  None_,       // ()
  Object_,     // (object)
  Objects_,    // (object, object)
  Int_,        // (int32)
  Uint_,       // (uint32)
  Byte_,       // (uint8)
  Short_,      // (uint16)
  Float_,      // (float)
  Double_,     // (double)
  Long_,       // (int64)
  CodeObject_,  // (int32 code, object, record)
  CodeInt_,    // (int32 code, int32, record)
  CodeFloat_,  // (int32 code, float, record)
  CodeDouble_,  // (int32 code, double, record)
  ContextObject_,  // (void*, object)
  IntUint_,    // (int32, uint32)
  IntRecord_,  // (int32, record)
  UintRecord_,  // (uint32, record)
  ObjectUint_,  // (object, uint32)
  FourUints_,  // (uint32 x 4)
};

// Repeats position and shape by hand. EveryFunctionReachesItsOperation takes both from the lists
// the functions are made from, so an error in a list would agree with itself there and show only
// here.
struct HandRow {
  const char* name;
  int pos;
  // Selects the cast and the sample values in the test's switch, so it must match the flat
  // function's real parameters: a wrong shape calls through a wrong type.
  Shape shape;
  Tagged result = {};  // of a widening result; None: not checked here
};

// The two narrow reads carry a result because they widen it. For zomStreamReadI8 the probe's byte
// is 0x80 + 77 = 0xCD with its top bit set; filled with zeros it stays 0xCD, while sign extension
// would give 0xFFFFFFCD. The same holds for the 16-bit read with 0x8000 + 78 = 0x804E.
const HandRow hand_rows[] = {
    {"zomMemberGetNum", 4, None_},
    {"zomMethodGetNum", 9, None_},
    {"zomConstantGetNum", 17, None_},
    {"zomCopy", 34, Object_},
    {"zomEquals", 35, Object_},
    {"zomOperator", 36, CodeObject_},
    {"zomOperatorInit", 37, ContextObject_},
    {"zomOperatorAssign", 38, Object_},
    {"zomOperatorAdd", 39, Object_},
    {"zomOperatorSub", 40, Object_},
    {"zomOperatorMul", 41, Object_},
    {"zomOperatorDiv", 42, Object_},
    {"zomOperatorClamp", 43, Objects_},
    {"zomOperatorWrap", 44, Objects_},
    {"zomOperatorI", 50, CodeInt_},
    {"zomOperatorF32", 51, CodeFloat_},
    {"zomOperatorF64", 52, CodeDouble_},
    {"zomValueOfI", 53, Int_},
    {"zomValueOfF32", 54, Float_},
    {"zomValueOfF64", 55, Double_},
    {"zomValueOfI64", 57, Long_},
    {"zomIsStream", 65, None_},
    {"zomStreamClose", 66, None_},
    {"zomStreamGetByteOrder", 69, None_},
    {"zomStreamSetByteOrder", 70, Uint_},
    {"zomStreamEOF", 71, None_},
    {"zomStreamSeek", 72, IntUint_},
    {"zomStreamGetOffset", 73, None_},
    {"zomStreamSetOffset", 74, Uint_},
    {"zomStreamGetSize", 75, None_},
    {"zomStreamReadI8", 77, None_, I(0x80 + 77)},     // the byte, zero-filled to 32 bits
    {"zomStreamReadI16", 78, None_, I(0x8000 + 78)},  // the 16 bits, zero-filled
    {"zomStreamReadI32", 79, None_},
    {"zomStreamReadObject", 81, Object_},
    {"zomStreamWriteI8", 86, Byte_},
    {"zomStreamWriteI16", 87, Short_},
    {"zomStreamWriteI32", 88, Int_},
    {"zomStreamWriteF32", 89, Float_},
    {"zomStreamWriteObject", 90, Object_},
    {"zomStreamGetErrorCode", 93, None_},
    {"zomStreamGetErrorStringByCode", 94, IntRecord_},
    {"zomStreamWriteF64", 96, Float_},  // the float, widened to a double
    {"zomStreamReadI64", 97, None_},
    {"zomStreamWriteI64", 98, Int_},  // the int, sign-extended to 64 bits
    {"zomSerializeClassName", 112, Object_},
    {"zomSerialize", 113, ObjectUint_},
    {"zomDeserialize", 114, ObjectUint_},
    {"zomArrayAlloc", 145, FourUints_},
    {"zomArrayRealloc", 146, FourUints_},
    {"zomArrayGetNumElements", 147, None_},
    {"zomArrayGetMaxElements", 148, None_},
    {"zomArrayCopySize", 149, Object_},
    {"zomArrayGetWidth", 152, None_},
    {"zomArrayGetHeight", 153, None_},
    {"zomArrayGetElementType", 154, None_},
    {"zomArrayGetElementByteSize", 155, None_},
    {"zomArrayGetStride", 156, None_},
    {"zomArrayGetPointer", 157, None_},
    {"zomArraySetWidth", 158, Uint_},
    {"zomArraySetTemplate", 159, Object_},
    {"zomMetaClassMemberGetNum", 185, None_},
    {"zomMetaClassMemberGetAccessKeyByIndex", 186, Uint_},
    {"zomMetaClassMemberGetType", 188, Uint_},
    {"zomMetaClassMemberGet", 191, UintRecord_},
    {"zomMetaClassInstanceOf", 192, Object_},
};

}  // namespace

// Covers the flat form alone, with casts written out here instead of the Invoke templates, so it
// also checks those templates' view of the signatures.
TEST_F(FlatTableTest, ForwardersReachTheirPositionsByAHandWrittenTable) {
  ZOM_Object* o = self();
  ZOM_Object* p = peer();
  ZOM_Value* r = &record;
  void* c = &context_cookie;
  for (const HandRow& row : hand_rows) {
    SCOPED_TRACE(row.name);
    void* fn = flatAddress(row.name);
    ASSERT_NE(fn, nullptr) << "not exported";
    prepare();
    std::vector<Tagged> handed;
    Tagged got;
    switch (row.shape) {
      // The only shape whose result is kept in got; a row without a result leaves it uncompared.
      case None_:
        // Every result fits 64 bits; the result word is read as the flat
        // type the interface gives (32 bits but for ReadI64 and pointers).
        if (row.name == std::string("zomStreamReadI64"))
          got = I(static_cast<int64_t>(reinterpret_cast<uint64_t (*)(ZOM_Object*)>(fn)(o)));
        else if (row.name == std::string("zomArrayGetPointer"))
          got = P(reinterpret_cast<void* (*)(ZOM_Object*)>(fn)(o));
        else
          got = I(reinterpret_cast<uint32_t (*)(ZOM_Object*)>(fn)(o));
        break;
      case Object_:
        // Cast to return nothing even where the function answers something. The answer is dropped,
        // and such rows give no result to compare.
        reinterpret_cast<void (*)(ZOM_Object*, ZOM_Object*)>(fn)(o, p);
        handed = {P(p)};
        break;
      case Objects_:
        // Two different objects, so that exchanging them on the way is noticed.
        reinterpret_cast<void (*)(ZOM_Object*, ZOM_Object*, ZOM_Object*)>(fn)(o, p, o);
        handed = {P(p), P(o)};
        break;
      case Int_:
        // Negative because zomStreamWriteI64 widens its argument: -5 must arrive as -5 in 64 bits,
        // and filling with zeros would give 4294967291.
        reinterpret_cast<void (*)(ZOM_Object*, int32_t)>(fn)(o, -5);
        handed = {I(-5)};
        break;
      case Uint_:
        // The top bit is set, so treating the value as signed on the way to a wider type would
        // show as -16.
        reinterpret_cast<void (*)(ZOM_Object*, uint32_t)>(fn)(o, 0xFFFFFFF0u);
        handed = {I(0xFFFFFFF0u)};
        break;
      case Byte_:
        reinterpret_cast<void (*)(ZOM_Object*, uint8_t)>(fn)(o, 0xC1);
        handed = {I(0xC1)};
        break;
      case Short_:
        reinterpret_cast<void (*)(ZOM_Object*, uint16_t)>(fn)(o, 0xC001);
        handed = {I(0xC001)};
        break;
      case Float_:
        // 1.5 is exact as a float and as a double, so the same expected value serves
        // zomStreamWriteF64, which widens it.
        reinterpret_cast<void (*)(ZOM_Object*, float)>(fn)(o, 1.5f);
        handed = {D(1.5)};
        break;
      case Double_:
        reinterpret_cast<void (*)(ZOM_Object*, double)>(fn)(o, -2.125);
        handed = {D(-2.125)};
        break;
      case Long_:
        // The low 32 bits of this number are all zero, so an argument cut to 32 bits would arrive
        // as 0.
        reinterpret_cast<void (*)(ZOM_Object*, int64_t)>(fn)(o, -(int64_t{1} << 40));
        handed = {I(-(int64_t{1} << 40))};
        break;
      case CodeObject_:
        reinterpret_cast<void (*)(ZOM_Object*, int32_t, ZOM_Object*, ZOM_Value*)>(fn)(o, 9, p, r);
        handed = {I(9), P(p), P(r)};
        break;
      case CodeInt_:
        reinterpret_cast<void (*)(ZOM_Object*, int32_t, int32_t, ZOM_Value*)>(fn)(o, 9, -7, r);
        handed = {I(9), I(-7), P(r)};
        break;
      case CodeFloat_:
        reinterpret_cast<void (*)(ZOM_Object*, int32_t, float, ZOM_Value*)>(fn)(o, 9, 0.75f, r);
        handed = {I(9), D(0.75), P(r)};
        break;
      case CodeDouble_:
        // Far beyond what a float can hold, so a detour through float would not bring it back.
        reinterpret_cast<void (*)(ZOM_Object*, int32_t, double, ZOM_Value*)>(fn)(o, 9, 1e300, r);
        handed = {I(9), D(1e300), P(r)};
        break;
      case ContextObject_:
        reinterpret_cast<void (*)(ZOM_Object*, void*, ZOM_Object*)>(fn)(o, c, p);
        handed = {P(c), P(p)};
        break;
      case IntUint_:
        // Unlike in value and in sign, so neither an exchange nor a lost sign passes.
        reinterpret_cast<void (*)(ZOM_Object*, int32_t, uint32_t)>(fn)(o, -3, 2u);
        handed = {I(-3), I(2)};
        break;
      case IntRecord_:
        reinterpret_cast<void (*)(ZOM_Object*, int32_t, ZOM_Value*)>(fn)(o, -3, r);
        handed = {I(-3), P(r)};
        break;
      case UintRecord_:
        reinterpret_cast<void (*)(ZOM_Object*, uint32_t, ZOM_Value*)>(fn)(o, 3u, r);
        handed = {I(3), P(r)};
        break;
      case ObjectUint_:
        reinterpret_cast<void (*)(ZOM_Object*, ZOM_Object*, uint32_t)>(fn)(o, p, 5u);
        handed = {P(p), I(5)};
        break;
      case FourUints_:
        // Four different numbers, since with equal ones a wrong order would go unseen.
        reinterpret_cast<void (*)(ZOM_Object*, uint32_t, uint32_t, uint32_t, uint32_t)>(fn)(o, 1u, 2u, 3u, 4u);
        handed = {I(1), I(2), I(3), I(4)};
        break;
    }
    // Exactly one call is allowed: a forwarder that asked anything else first would fail. The
    // extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(probe_calls, (std::vector<Call>{Call{o, row.pos, handed}}));
    // None marks rows whose answer is left to the other table test, which compares the results of
    // all families.
    if (row.result.kind != Tagged::None) {
      EXPECT_EQ(got, row.result);
    }
  }
}
