// The shell's values: 32-bit ints, doubles, strings and objects of the
// plug-in's classes. A value owns its object; a value that holds an int or a
// double may keep an object it held before as a spare, so that the next
// object result of the same class reuses it instead of allocating.
#pragma once

#include <cstdint>

class ZOM_Object;

namespace shell {

enum class Kind : uint8_t { none, integer, real, string, object };

// The size of an object the shell knows nothing about, in 64-bit words (see
// `Value::words`), the most the field holds.
constexpr uint32_t unknown_words = (uint32_t{1} << 24) - 1;

struct Value {
  Kind kind = Kind::none;
  // An object's size as the runner last worked it out: at most
  // `unknown_words` less these 24 bits, in 64-bit words (a BigRat's two
  // parts together, a BigFloat's precision). A value starts unknown, and all
  // zeros. It tells the runner which operations are large enough to be
  // refused (sizes.h, which reads and writes it).
  uint8_t size_low = 0;    // its low 8 bits
  uint16_t size_high = 0;  // and the 16 above them
  int32_t i = 0;
  double d = 0.0;
  // Owned, and opaque here (the bridge knows it): a host string for a
  // string, a plug-in object for an object, or a spare of either kind.
  ZOM_Object* obj = nullptr;
};

}  // namespace shell
