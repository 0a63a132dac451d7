// The few functions of doubles the math library sizes its work with,
// written here on frexp and ldexp: the shell links the C math library
// statically where it can, and there its logarithms and powers are chosen
// by the processor at load time, which a static link into a dynamic
// program cannot do. Accurate to a few units of a double.
#pragma once

#include <cmath>
#include <cstdint>

namespace shell {

constexpr double ln2_double = 0.6931471805599453;

// log(1 + d) for |d| <= 1/2, by 2 atanh(d / (2 + d)).
inline double log1pSmall(double d) {
  double s = d / (2.0 + d), s2 = s * s, term = s, sum = 0.0;
  for (int k = 1; k < 80 && term != 0.0; k += 2) {
    sum += term / k;
    term *= s2;
  }
  return 2.0 * sum;
}

// log2 x for x > 0.
inline double log2Double(double x) {
  int e = 0;
  double f = std::frexp(x, &e);  // [0.5, 1)
  if (f < 0.7071067811865476) {
    f *= 2.0;
    e -= 1;
  }
  return e + log1pSmall(f - 1.0) / ln2_double;
}

inline int64_t floorDouble(double x) {
  int64_t i = static_cast<int64_t>(x);
  return static_cast<double>(i) > x ? i - 1 : i;
}

inline int64_t roundDouble(double x) { return floorDouble(x + 0.5); }

// log2(n!) by Stirling's series, a little over.
inline double factorialBitsDouble(double n) {
  if (n < 2) return 1.0;
  double ln = log2Double(n) * ln2_double;
  return (n * ln - n + 0.5 * (log2Double(2 * 3.141592653589793 * n) * ln2_double) + 1.0 / (12.0 * n)) / ln2_double +
         2.0;
}

}  // namespace shell
