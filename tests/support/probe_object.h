// A probe: an object whose every table position records the call (receiver,
// position, arguments) and answers a fixed value of its result type. The
// table is built from the list of operations, so a flat function or a
// wrapper that reaches the wrong position, or passes an argument on
// changed, shows in the log.
#pragma once

#include <cstdint>
#include <ostream>
#include <type_traits>
#include <vector>

#include "interface/object.h"

// A value as the probe records it and the tests compare it.
struct Tagged {
  enum Kind { None, Int, Real, Ptr, Any, Handed } kind = None;
  int64_t i = 0;  // Int; for Handed, the argument's index
  double d = 0;   // Real
  const void* p = nullptr;  // Ptr
  int hand = 0;   // Handed: how the argument is handed on
};

inline Tagged I(int64_t v) { Tagged t; t.kind = Tagged::Int; t.i = v; return t; }
inline Tagged D(double v) { Tagged t; t.kind = Tagged::Real; t.d = v; return t; }
inline Tagged P(const void* v) { Tagged t; t.kind = Tagged::Ptr; t.p = v; return t; }
inline Tagged AnyValue() { Tagged t; t.kind = Tagged::Any; return t; }

bool operator==(const Tagged& a, const Tagged& b);
inline bool operator!=(const Tagged& a, const Tagged& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, const Tagged& t);

// The low 32 bits as a signed int, as a wrapper answers.
Tagged lowWord(const Tagged& t);

template <class T>
Tagged tag(T v) {
  if constexpr (std::is_pointer_v<T>)
    return P(reinterpret_cast<const void*>(v));
  else if constexpr (std::is_floating_point_v<T>)
    return D(static_cast<double>(v));
  else
    return I(static_cast<int64_t>(v));
}

template <class T>
T untag(const Tagged& t) {
  if constexpr (std::is_pointer_v<T>)
    return reinterpret_cast<T>(const_cast<void*>(t.p));
  else if constexpr (std::is_floating_point_v<T>)
    return static_cast<T>(t.d);
  else
    return static_cast<T>(t.i);
}

struct Call {
  const void* self;
  int pos;
  std::vector<Tagged> args;
};
bool operator==(const Call& a, const Call& b);
std::ostream& operator<<(std::ostream& out, const Call& c);

// Every call any probe received, in order.
extern std::vector<Call> probe_calls;

// The layout of a ZOM_Object header over the probe table.
struct ProbeObject {
  void* const* table;
  uint32_t classID;
  uint32_t validity;
  ZOM_Object* object() { return reinterpret_cast<ZOM_Object*>(this); }
};

ProbeObject makeProbe(uint32_t clid);

// The metadata a probe answers with.
namespace probe_tables {
extern const char* member_names[2];
extern uint32_t member_types[2];
extern const char* member_object_types[2];
extern uint32_t member_offsets[2];
extern const char* method_names[2];
extern uint32_t method_counts[2];
extern uint32_t* method_parameter_types[2];
extern const char** method_parameter_object_types[2];
extern uint32_t return_types[2];
extern const char* return_object_types[2];
extern void* entries[2];
extern const char* constant_names[3];
extern uint32_t constant_types[3];
extern ZOM_Cell constant_cells[3];
}  // namespace probe_tables

// What position `pos` answers when its result is of type R. Counts: 2
// members, 2 methods, 3 constants; the stream never at its end and without
// error; zomNewObject and zomArrayNew give `probe_new_object`; integers
// otherwise 0x80 + pos (8 bits), 0x8000 + pos (16 bits), 0x10000 + pos;
// texts `probeText(pos)`.
extern ZOM_Object* probe_new_object;
const char* probeText(int pos);
Tagged probeAnswer(int pos, int bits, bool text);

template <class R>
R probeAnswerAs(int pos) {
  if constexpr (std::is_same_v<R, _zommemptr>) {
    _zommemptr cells;
    cells.cells = probe_tables::constant_cells;
    return cells;
  } else {
    return untag<R>(probeAnswer(pos, static_cast<int>(sizeof(R) * 8), std::is_same_v<R, const char*>));
  }
}

// The answer as the tests expect it back: tagged by the result type.
template <class M>
struct ProbeExpect;
template <class R, class... A>
struct ProbeExpect<R (ZOM_Object::*)(A...)> {
  static Tagged answer(int pos) {
    if constexpr (std::is_void_v<R>)
      return Tagged{};
    else
      return tag(probeAnswerAs<R>(pos));
  }
};
