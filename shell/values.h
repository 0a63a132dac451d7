// The shell's values: 32-bit ints, doubles, strings and objects of the
// plug-in's classes. A value owns its object; a value that holds an int or a
// double may keep an object it held before as a spare, so that the next
// object result of the same class reuses it instead of allocating.
#pragma once

#include <cstdint>

class ZOM_Object;

namespace shell {

enum class Kind : uint8_t { none, integer, real, string, object };

// The size of an object the shell knows nothing about (see `Value::bits`).
constexpr uint64_t unknown_bits = uint64_t{1} << 40;

struct Value {
  Kind kind = Kind::none;
  int32_t i = 0;
  double d = 0.0;
  // Owned, and opaque here (the bridge knows it): a host string for a
  // string, a plug-in object for an object, or a spare of either kind.
  ZOM_Object* obj = nullptr;
  // An object's size as the runner last worked it out: at most this many
  // bits (a BigRat's two parts together, a BigFloat's precision), or
  // `unknown_bits`. It tells the runner which operations are large enough
  // to be refused (sizes.h).
  uint64_t bits = unknown_bits;
};

}  // namespace shell
