/*
 * Builds a function table whose entries log their call and return a predictable answer, so a test
 * can compare what arrived and what came back. A template instance per position takes its
 * signature from the matching ZOM_Object member, tags the arguments into probe_calls and asks
 * probeAnswer for the result. The log, the table and the metadata arrays are shared by all probes,
 * so a test has to clear probe_calls itself before it counts calls.
 */
#include "tests/support/probe_object.h"

#include <cstdio>
#include <cstring>

std::vector<Call> probe_calls;
ZOM_Object* probe_new_object = nullptr;

bool operator==(const Tagged& a, const Tagged& b) {
  // Any matches every kind on either side. Equality is therefore not transitive: Int 1 and Int 2
  // both equal Any but not each other.
  if (a.kind == Tagged::Any || b.kind == Tagged::Any) return true;
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Tagged::Int:
      return a.i == b.i;
    case Tagged::Real:
      return a.d == b.d;
    case Tagged::Ptr:
      return a.p == b.p;
    case Tagged::Handed:
      // A handed argument matches when both its index and the way it is handed on agree.
      return a.i == b.i && a.hand == b.hand;
    default:
      return true;
  }
}

std::ostream& operator<<(std::ostream& out, const Tagged& t) {
  switch (t.kind) {
    case Tagged::None:
      return out << "none";
    case Tagged::Int:
      return out << "int " << t.i;
    case Tagged::Real:
      return out << "real " << t.d;
    case Tagged::Ptr:
      return out << "ptr " << t.p;
    case Tagged::Any:
      return out << "any";
    case Tagged::Handed:
      return out << "argument " << t.i << " handed as " << t.hand;
  }
  return out;
}

Tagged lowWord(const Tagged& t) {
  // The 64-bit answer of position 97, with 1 in the high half and 2 in the low half, becomes 2
  // here. A real value passes through unchanged.
  if (t.kind == Tagged::Int) return I(static_cast<int32_t>(static_cast<uint32_t>(t.i)));
  if (t.kind == Tagged::Ptr) return I(static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(t.p))));
  return t;
}

bool operator==(const Call& a, const Call& b) { return a.self == b.self && a.pos == b.pos && a.args == b.args; }

std::ostream& operator<<(std::ostream& out, const Call& c) {
  out << "{" << c.self << " position " << c.pos << " (";
  for (size_t i = 0; i < c.args.size(); ++i) out << (i ? ", " : "") << c.args[i];
  return out << ")}";
}

namespace probe_tables {
const char* member_names[2] = {"m0", "m1"};
uint32_t member_types[2] = {6, 66};
const char* member_object_types[2] = {"mo0", nullptr};
uint32_t member_offsets[2] = {8, 88};
const char* method_names[2] = {"f0", "f1"};
uint32_t method_counts[2] = {2, 0};
uint32_t types0[2] = {1, 3};
uint32_t types1[1] = {0};
uint32_t* method_parameter_types[2] = {types0, types1};
const char* object_types0[2] = {nullptr, "String"};
const char* object_types1[1] = {nullptr};
const char** method_parameter_object_types[2] = {object_types0, object_types1};
uint32_t return_types[2] = {4, 0};
const char* return_object_types[2] = {"", nullptr};
// These are addresses of data arrays, there to be compared. They must not be called.
void* entries[2] = {&types0, &types1};
const char* constant_names[3] = {"c0", "c1", "c2"};
uint32_t constant_types[3] = {ZOM_TYPE_INT, ZOM_TYPE_FLOAT, ZOM_TYPE_STRING};
ZOM_Cell constant_cells[3];
}  // namespace probe_tables

const char* probeText(int pos) {
  static char texts[ZOM_OBJECT_TABLE_SIZE][16];
  // Each text is written on first use into static storage, so a position gives the same pointer
  // every time and tests can compare by address as well as by content.
  if (!texts[pos][0]) std::snprintf(texts[pos], sizeof texts[pos], "text-%d", pos);
  return texts[pos];
}

Tagged probeAnswer(int pos, int bits, bool text) {
  using namespace probe_tables;
  // Fixed answers come first, whatever the width. Other positions fall through to a text or to a
  // number that encodes the position: position 35 gives 0x10023 for a 32-bit result and 0xA3 for
  // an 8-bit one.
  switch (pos) {
    case 3:    // zomNewObject
    case 144:  // zomArrayNew
      return P(probe_new_object);
    case 4:
    case 9:
      return I(2);
    case 17:
      return I(3);
    case 5: return P(member_names);
    case 6: return P(member_types);
    case 7: return P(member_object_types);
    case 8: return P(member_offsets);
    case 10: return P(method_names);
    case 11: return P(method_counts);
    case 12: return P(method_parameter_types);
    case 13: return P(method_parameter_object_types);
    case 14: return P(return_types);
    case 15: return P(return_object_types);
    case 16: return P(entries);
    case 18: return P(constant_names);
    case 19: return P(constant_types);
    case 71:  // zomStreamEOF
    case 93:  // zomStreamGetErrorCode
      return I(0);
    case 97:  // zomStreamReadI64: high half 1, low half 2
      return I((int64_t{1} << 32) | 2);
    case 128:  // zomGetIterator
      return P(nullptr);
    case 157: {  // zomArrayGetPointer: an address with more than 32 bits where there are
      // With 64-bit pointers this is 0x123456789ABC, so a caller that cuts the address to 32 bits
      // returns a different value. With 32-bit pointers it is 0x56789ABC.
      uint64_t address = 0x56789ABCu | (sizeof(void*) == 8 ? uint64_t{0x1234} << 32 : 0);
      return P(reinterpret_cast<const void*>(static_cast<uintptr_t>(address)));
    }
    default:
      break;
  }
  if (text) return P(probeText(pos));
  if (bits == 8) return I(0x80 + pos);
  if (bits == 16) return I(0x8000 + pos);
  return I(0x10000 + pos);
}

namespace {

template <int Pos, class M>
struct Probe;

template <int Pos, class R, class... A>
struct Probe<Pos, R (ZOM_Object::*)(A...)> {
  // Called by position, so in the convention of members.
  static R ZOM_MEMBER_CALL call(ZOM_Object* self, A... args) {
    // The call is logged before the answer is made. Pointer arguments are logged as addresses, so
    // later changes to what they point at do not show.
    probe_calls.push_back(Call{self, Pos, {tag(args)...}});
    // The comma fold yields the last argument, which in this signature is the result pointer.
    if constexpr (std::is_same_v<R, _zommemptr*>) {
      // Position 20 through its result pointer (constant_values_call.h).
      _zommemptr* values = (args, ...);
      *values = probeAnswerAs<_zommemptr>(Pos);
      return values;
    } else if constexpr (!std::is_void_v<R>) {
      return probeAnswerAs<R>(Pos);
    }
  }
};

template <class F>
void* address(F* function) {
  return reinterpret_cast<void*>(function);
}

void* const* probeTable() {
  static void* table[ZOM_OBJECT_TABLE_SIZE];
  // Entry 0 doubles as the sign that the table is built. Static storage starts as null, so a
  // position the operation list does not name stays null.
  if (!table[0]) {
    table[0] = address(&Probe<0, decltype(&ZOM_Object::zomDestroy)>::call);
#define PROBE_X(pos, ret, name, params, body) table[pos] = address(&Probe<pos, decltype(&ZOM_Object::name)>::call);
#define PROBE_C(pos, ret, name, params) PROBE_X(pos, ret, name, params, {})
#define PROBE_R(pos, name) PROBE_X(pos, void, name, (), {})
    // Each listed operation instantiates Probe with its own member type, so a changed signature in
    // the interface changes the probe with it.
    ZOM_OBJECT_OPERATIONS(PROBE_X, PROBE_C, PROBE_R)
#undef PROBE_X
#undef PROBE_C
#undef PROBE_R
    probe_tables::constant_cells[0].word = 0;
    // The cells hold an int, a float and a null object, in the order of constant_types.
    probe_tables::constant_cells[0].i = -7;
    probe_tables::constant_cells[1].word = 0;
    probe_tables::constant_cells[1].f = 2.5f;
    probe_tables::constant_cells[2].word = 0;
    probe_tables::constant_cells[2].object = nullptr;
  }
  return table;
}

}  // namespace

// The probe is returned by value and object() points into it, so the caller must keep it in a
// variable for as long as the pointer is used.
ProbeObject makeProbe(uint32_t clid) { return ProbeObject{probeTable(), clid, ZOM_VALID_TAG}; }
