// The shell's values: 32-bit ints, doubles, strings and objects of the
// plug-in's classes. A value owns its object; a value that holds an int or a
// double may keep an object it held before as a spare, so that the next
// object result of the same class reuses it instead of allocating.
#pragma once

#include <cstdint>

class ZOM_Object;

namespace shell {

enum class Kind : uint8_t { none, integer, real, string, object };

struct Value {
  Kind kind = Kind::none;
  int32_t i = 0;
  double d = 0.0;
  // Owned, and opaque here (the bridge knows it): a host string for a
  // string, a plug-in object for an object, or a spare of either kind.
  ZOM_Object* obj = nullptr;
};

}  // namespace shell
