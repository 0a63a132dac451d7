// Calls any table position with the parameter types of its operation, as a
// host does, and reduces whatever comes back to one comparable answer. The
// types come from the member's declaration; the expected answers are the
// tests' own.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "interface/object.h"
#include "interface/value.h"
#include "tests/support/plugin_fixture.h"

// Where pointer arguments of the plain-data kinds point: filled with a
// pattern so that a call that writes through one shows.
struct Scratch {
  static constexpr unsigned char pattern = 0xA5;
  alignas(16) unsigned char bytes[64];
  Scratch() { std::memset(bytes, pattern, sizeof bytes); }
  // Whether every byte from `from` on still holds the pattern.
  bool untouchedFrom(size_t from) const {
    for (size_t i = from; i < sizeof bytes; ++i)
      if (bytes[i] != pattern) return false;
    return true;
  }
  // Whether the first `count` bytes were overwritten with zeros.
  bool zeroUpTo(size_t count) const {
    for (size_t i = 0; i < count; ++i)
      if (bytes[i] != 0) return false;
    return true;
  }
};

// The argument a default call gets for a parameter of type T: 0 for numbers,
// null for objects, strings, texts and untyped pointers, the scratch area for
// pointers to numbers and to records.
template <class T>
T defaultArgument(Scratch& scratch) {
  if constexpr (std::is_pointer_v<T>) {
    using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
    if constexpr (std::is_arithmetic_v<Pointee> && !std::is_same_v<Pointee, char>)
      return reinterpret_cast<T>(scratch.bytes);
    else if constexpr (std::is_same_v<Pointee, ZOM_Value> || std::is_same_v<Pointee, _zommemptr>)
      return reinterpret_cast<T>(scratch.bytes);
    else
      return nullptr;
  } else {
    return T{};
  }
}

// What a call gave back.
struct Answer {
  enum Kind { kNothing, kNumber, kReal, kPointer } kind = kNothing;
  int64_t number = 0;
  double real = 0.0;
  const void* pointer = nullptr;
};

template <class R>
Answer toAnswer(R r) {
  Answer a;
  if constexpr (std::is_same_v<R, _zommemptr>) {
    a.kind = Answer::kPointer;
    a.pointer = r.pointer;
  } else if constexpr (std::is_same_v<R, _zommemptr*>) {
    // Position 20 through its result pointer: what it wrote there.
    a.kind = Answer::kPointer;
    a.pointer = r ? r->pointer : nullptr;
  } else if constexpr (std::is_pointer_v<R>) {
    a.kind = Answer::kPointer;
    a.pointer = reinterpret_cast<const void*>(r);
  } else if constexpr (std::is_floating_point_v<R>) {
    a.kind = Answer::kReal;
    a.real = r;
  } else {
    a.kind = Answer::kNumber;
    a.number = static_cast<int64_t>(r);
  }
  return a;
}

// Calls position `pos` of `object`'s raw table with the parameter types of
// `member`'s declaration.
template <class Class, class R, class... A>
Answer callWithDefaults(const void* object, int pos, R (Class::*)(A...), Scratch& scratch) {
  if constexpr (std::is_void_v<R>) {
    callAt<void>(object, pos, defaultArgument<A>(scratch)...);
    return Answer();
  } else {
    return toAnswer(callAt<R>(object, pos, defaultArgument<A>(scratch)...));
  }
}

// One position of a table, callable with default arguments.
struct TableEntry {
  int pos;
  const char* name;
  Answer (*call)(const void* object, Scratch& scratch);
};

// The member pointer of an operation as the list declares it (parameter
// names included, which a function type allows).
#define ZOM_TABLE_ENTRY_X(Class, pos, ret, name, params)                                         \
  {pos, #name, [](const void* object, Scratch& scratch) {                                         \
     return callWithDefaults(object, pos, static_cast<ret(Class::*) params>(&Class::name), scratch); \
   }},
