// Integer arithmetic for the math library, done by the plug-in's BigInt
// through the bridge: a handle that owns one BigInt object, with the few
// operations the algorithms need. Reals are fixed-point or (mantissa,
// exponent) pairs of these; the BigFloat ends are in math_float.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "interface/number_bounds.h"
#include "shell/diagnostics.h"

class ZOM_Object;

namespace shell {

class Bridge;
struct ClassInfo;
struct Method;

// The plug-in's word size: sizes at the bounds are counted in whole words.
// The bounds (max_result_bits, max_gcd_bits, max_part_bits) are the
// plug-in's, which it enforces by refusing silently; the library refuses
// first, with an error.
constexpr uint32_t word_bits = static_cast<uint32_t>(number_word_bits);

// The classes and methods the library uses, found once, and the place of
// the call being run, where every error of the library points.
struct MathClasses {
  explicit MathClasses(Bridge& b);
  Bridge& bridge;
  const ClassInfo* bigint = nullptr;
  const ClassInfo* bigrat = nullptr;
  const ClassInfo* bigfloat = nullptr;
  const Method* set_numerator = nullptr;
  const Method* set_denominator = nullptr;
  const Method* get_numerator = nullptr;
  const Method* get_denominator = nullptr;
  const Method* canonicalize = nullptr;
  const Method* set_precision = nullptr;
  const Method* get_precision = nullptr;
  Pos at;

  [[noreturn]] void fail(const std::string& message) const;
  ZOM_Object* make(const ClassInfo* cls, const char* name) const;
};

// One BigInt, owned.
class Z {
 public:
  explicit Z(MathClasses& m, int32_t v = 0);
  Z(MathClasses& m, uint64_t v, bool negative);
  // Takes over a BigInt object.
  static Z adopt(MathClasses& m, ZOM_Object* o);
  Z(const Z& other);
  Z(Z&& other) noexcept : m_(other.m_), o_(other.o_) { other.o_ = nullptr; }
  Z& operator=(const Z& other);
  Z& operator=(Z&& other) noexcept;
  ~Z();

  ZOM_Object* get() const { return o_; }
  ZOM_Object* release() {
    ZOM_Object* o = o_;
    o_ = nullptr;
    return o;
  }
  MathClasses& classes() const { return *m_; }

  Z& operator=(int32_t v);
  Z& operator+=(const Z& b);
  Z& operator-=(const Z& b);
  Z& operator*=(const Z& b);
  Z& operator+=(int32_t b);
  Z& operator-=(int32_t b);
  Z& operator*=(int32_t b);
  // Floor division and its remainder (the sign of the divisor); by a
  // positive int, or by a BigInt.
  Z& operator/=(const Z& b);
  Z& operator%=(const Z& b);
  Z& operator/=(int32_t b);
  Z& operator<<=(uint32_t n);
  Z& operator>>=(uint32_t n);  // toward minus infinity
  Z& negate();

  int compare(const Z& b) const;  // -1, 0, 1
  int compare(int32_t b) const;
  int sign() const { return compare(0); }
  bool odd() const;
  // The number of bits of |v|; 0 for 0.
  uint64_t bits() const;
  // The value when it fits an int.
  bool toInt(int32_t& out) const;
  // |v| truncated to a double (an infinity beyond the range).
  double toDouble() const;

 private:
  Z(MathClasses& m, ZOM_Object* o) : m_(&m), o_(o) {}
  MathClasses* m_;
  ZOM_Object* o_;
};

inline Z operator+(Z a, const Z& b) { return a += b; }
inline Z operator-(Z a, const Z& b) { return a -= b; }
inline Z operator*(Z a, const Z& b) { return a *= b; }
inline Z operator/(Z a, const Z& b) { return a /= b; }
inline Z operator%(Z a, const Z& b) { return a %= b; }
inline Z operator<<(Z a, uint32_t n) { return a <<= n; }
inline Z operator>>(Z a, uint32_t n) { return a >>= n; }

// Words a value of `bits` bits takes, as the plug-in counts them.
inline uint64_t wholeWords(uint64_t bits) { return (bits + word_bits - 1) / word_bits * word_bits; }
// The product bound: the two operands' sizes together, in whole words.
inline bool productFits(uint64_t a_bits, uint64_t b_bits) {
  return wholeWords(a_bits) + wholeWords(b_bits) <= max_result_bits;
}

}  // namespace shell
