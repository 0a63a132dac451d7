// The math library of the shell's built-in functions, computed with the
// plug-in's classes through the bridge: exact functions of integers
// (math_exact.cpp) and BigFloat functions correctly rounded at a precision
// (math_float.cpp). Arguments arrive checked for their kinds; domains and
// sizes are checked here, and every error points at `classes.at`.
#pragma once

#include <cstdint>

#include "shell/math_numbers.h"

namespace shell {

// An exact real: num / den * 2^exp, den > 0.
struct Real {
  Z num;
  Z den;
  int64_t exp = 0;
};

// Exact.
Z gcdOf(const Z& a, const Z& b);
Z lcmOf(const Z& a, const Z& b);
Z powmodOf(const Z& base, const Z& exponent, const Z& modulus);
Z isqrtOf(const Z& n);                // n >= 0
// The root and the remainder: n = s^2 + r, 0 <= r <= 2s (n >= 0). Without
// `remainder`, s may be one too large and r is left as it was.
void sqrtRem(const Z& n, Z& s, Z& r, bool remainder);
Z factorialOf(MathClasses& m, const Z& n);
Z binomialOf(const Z& n, const Z& k);
bool isprimeOf(const Z& n);
// Time bounds: the size isprime tests, the work of powmod (the exponent's
// bits times the modulus's 64-bit words to the power 1.5), the largest n!.
constexpr uint64_t max_isprime_bits = 1u << 12;
constexpr double max_powmod_work = 3e7;
constexpr int32_t max_factorial = 5000000;
constexpr int32_t max_binomial = 200000;  // min(k, n - k)

enum class Rounding : uint8_t { floor, ceil, round, trunc };
// An integer from num / den * 2^exp.
Z roundReal(const Real& x, Rounding how);
// The fraction in lowest terms; den > 0.
void fractionOf(const Real& x, Z& num, Z& den);

// Reals.
Real realOfFloat(MathClasses& m, ZOM_Object* bigfloat);
Real realOfDouble(MathClasses& m, double d);  // finite
Real realOfRational(MathClasses& m, ZOM_Object* bigrat);

// BigFloat functions: `out` is a BigFloat whose precision says how many
// bits the result has; it receives f(x) rounded to nearest at that precision.
enum class FloatFunction : uint8_t { sqrt, exp, log, sin, cos, atan };
void floatFunction(MathClasses& m, FloatFunction f, const Real& x, ZOM_Object* out);
void piInto(MathClasses& m, ZOM_Object* out);
void eInto(MathClasses& m, ZOM_Object* out);
// The largest precision the functions compute at (their time bound).
constexpr uint32_t max_sqrt_bits = 1u << 24;
constexpr uint32_t max_function_bits = 1u << 17;  // exp, log, sin, cos, atan
constexpr uint32_t max_constant_bits = 1u << 22;  // pi, e

}  // namespace shell
