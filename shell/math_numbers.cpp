/*
 * Big-integer arithmetic done on objects of the plug-in: a handle owns one object, and an operator
 * becomes a bridge call that changes that object in place. The class and method lookups happen
 * once, in the constructor of the shared context, whose pointer each handle keeps for making,
 * operating on and destroying its object. Failures to make an object leave as a ScriptError at the
 * context's current position.
 */
#include "shell/math_numbers.h"

#include <cmath>

#include "shell/bridge.h"

namespace shell {

MathClasses::MathClasses(Bridge& b) : bridge(b) {
  bigint = b.classNamed("BigInt");
  bigrat = b.classNamed("BigRat");
  bigfloat = b.classNamed("BigFloat");
  if (bigrat) {
    set_numerator = bigrat->method("setNumerator");
    set_denominator = bigrat->method("setDenumerator");
    get_numerator = bigrat->method("getNumerator");
    get_denominator = bigrat->method("getDenumerator");
    canonicalize = bigrat->method("canonicalize");
  }
  if (bigfloat) {
    set_precision = bigfloat->method("setPrecision");
    get_precision = bigfloat->method("getPrecision");
  }
}

void MathClasses::fail(const std::string& message) const { throw ScriptError{at, message}; }

// A null `cls`, when the class was not found, ends in the same error as a failed make, so callers
// need not test the result.
ZOM_Object* MathClasses::make(const ClassInfo* cls, const char* name) const {
  ZOM_Object* o = cls ? bridge.make(*cls) : nullptr;
  if (!o) fail(std::string("the plug-in made no ") + name);
  return o;
}

// Zero skips the assignment, which relies on a new BigInt starting at 0.
Z::Z(MathClasses& m, int32_t v) : m_(&m), o_(m.make(m.bigint, "BigInt")) {
  if (v) m.bridge.operate(o_, Op::assign, v);
}

// The value goes in 16 bits at a time, since a larger piece could turn negative as an int32_t. For
// 0x0001000200030004 the delegated constructor stores 1, then the loop shifts and adds 2, 3 and 4.
Z::Z(MathClasses& m, uint64_t v, bool negative) : Z(m, static_cast<int32_t>(v >> 48)) {
  for (int shift = 32; shift >= 0; shift -= 16) {
    *this <<= 16;
    *this += static_cast<int32_t>((v >> shift) & 0xFFFFu);
  }
  if (negative) negate();
}

Z Z::adopt(MathClasses& m, ZOM_Object* o) {
  if (!o) m.fail("the plug-in made no BigInt");
  return Z(m, o);
}

Z::Z(const Z& other) : m_(other.m_), o_(other.m_->make(other.m_->bigint, "BigInt")) {
  m_->bridge.operate(o_, Op::assign, other.o_);
}

Z& Z::operator=(const Z& other) {
  if (this != &other) m_->bridge.operate(o_, Op::assign, other.o_);
  return *this;
}

// Swapping leaves the old object to the destructor of `other`, and makes a self-move harmless.
Z& Z::operator=(Z&& other) noexcept {
  std::swap(o_, other.o_);
  return *this;
}

Z::~Z() {
  if (o_) m_->bridge.destroy(o_);
}

Z& Z::operator=(int32_t v) {
  m_->bridge.operate(o_, Op::assign, v);
  return *this;
}

#define SHELL_Z_OP(sym, op, operand_type, operand)  \
  Z& Z::operator sym(operand_type b) {            \
    m_->bridge.operate(o_, Op::op, operand);      \
    return *this;                                 \
  }
SHELL_Z_OP(+=, add, const Z&, b.o_)
SHELL_Z_OP(-=, sub, const Z&, b.o_)
SHELL_Z_OP(*=, mul, const Z&, b.o_)
SHELL_Z_OP(/=, div, const Z&, b.o_)
SHELL_Z_OP(%=, mod, const Z&, b.o_)
SHELL_Z_OP(+=, add, int32_t, b)
SHELL_Z_OP(-=, sub, int32_t, b)
SHELL_Z_OP(*=, mul, int32_t, b)
SHELL_Z_OP(/=, div, int32_t, b)
#undef SHELL_Z_OP

Z& Z::operator<<=(uint32_t n) {
  if (n) m_->bridge.operate(o_, Op::shl, static_cast<int32_t>(n));
  return *this;
}

Z& Z::operator>>=(uint32_t n) {
  if (n) m_->bridge.operate(o_, Op::shr, static_cast<int32_t>(n));
  return *this;
}

Z& Z::negate() {
  m_->bridge.operate(o_, Op::negate, int32_t{0});
  return *this;
}

// At most two bridge calls; the result of the second is already the 0 or 1 wanted.
int Z::compare(const Z& b) const {
  if (m_->bridge.operate(o_, Op::lt, b.o_)) return -1;
  return m_->bridge.operate(o_, Op::gt, b.o_);
}

int Z::compare(int32_t b) const {
  if (m_->bridge.operate(o_, Op::lt, b)) return -1;
  return m_->bridge.operate(o_, Op::gt, b);
}

// The remainder is taken on a copy, so the value stays as it was.
bool Z::odd() const {
  Z low(*this);
  low %= Z(*m_, 2);
  return low.sign() != 0;
}

bool Z::toInt(int32_t& out) const { return m_->bridge.scanInt(o_, out); }

double Z::toDouble() const {
  double d = 0.0;
  m_->bridge.scanDouble(o_, d);
  return std::fabs(d);
}

uint64_t Z::bits() const {
  // A double holds the exponent of any value below 2^1024; a longer value is
  // shifted down into that range, found by doubling and then halving the
  // shift.
  auto exponent = [](double d) {
    int e = 0;
    std::frexp(d, &e);
    return static_cast<uint64_t>(e);
  };
  double d = toDouble();
  if (d == 0.0) return 0;
  if (std::isfinite(d)) return exponent(d);
  // For 3000 bits, 1024 is too small a shift and 2048 is enough; 1536 is too small, so the search
  // ends at a gap of 512. The 952 bits left above 2048 give 2048 + 952 = 3000. At that gap the
  // shifted value still has over 512 bits, so it cannot be 0.
  uint64_t low = 0, high = 1024;
  while (!std::isfinite((*this >> static_cast<uint32_t>(high)).toDouble())) {
    low = high;
    high *= 2;
  }
  // (*this >> low) is beyond the range, (*this >> high) within it.
  while (high - low > 512) {
    uint64_t mid = low + (high - low) / 2;
    if (std::isfinite((*this >> static_cast<uint32_t>(mid)).toDouble()))
      high = mid;
    else
      low = mid;
  }
  return high + exponent((*this >> static_cast<uint32_t>(high)).toDouble());
}

}  // namespace shell
