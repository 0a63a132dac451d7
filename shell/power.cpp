// `a ** b`: an int, a BigInt, a BigRat or a BigFloat (or a double) to an
// int power, by squaring through the table, in place on the node's
// temporary. A negative power of an integer is a BigRat; of a BigRat, exact;
// of a BigFloat, at its precision. A power that would pass the plug-in's
// bounds is an error here, before the plug-in would refuse a step of it.
#include <cmath>
#include <string>

#include "shell/bounds.h"
#include "shell/bridge.h"
#include "shell/runner.h"
#include "shell/sizes.h"

namespace shell {

namespace {

// Room below a bound for the words that a product's operands are counted in.
constexpr uint64_t slack_bits = 256;

int bitLength(uint64_t n) {
  int bits = 0;
  while (n) {
    ++bits;
    n >>= 1;
  }
  return bits;
}

int popCount(uint64_t n) {
  int count = 0;
  for (; n; n &= n - 1) ++count;
  return count;
}

uint64_t magnitude(int64_t n) { return n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n); }

}  // namespace

int64_t Runner::exponentOf(const Pos& p, const Value& b) {
  if (b.kind == Kind::integer) return b.i;
  if (b.kind == Kind::object && &classOf(b) == bigint_ && get_int_) {
    if (!withinInt(b)) fail(p, "the exponent of '**' does not fit in an int");
    return bridge_.callInt(b.obj, *get_int_, 0);
  }
  fail(p, "'**' takes an int or a BigInt exponent, not " + describe(b));
}

void Runner::power(const Pos& p, Value& a, Value& b, Value& t) {
  int64_t e = exponentOf(p, b);
  switch (a.kind) {
    case Kind::integer: return intPower(p, a.i, e, t);
    case Kind::real:
      t.kind = Kind::real;
      t.d = std::pow(a.d, static_cast<double>(e));
      return;
    case Kind::object: return objectPower(p, a, e, t);
    default: fail(p, "'**' does not apply to " + describe(a));
  }
}

void Runner::raise(ZOM_Object* acc, uint32_t e, Op by, const Value& base) {
  for (int k = bitLength(e) - 2; k >= 0; --k) {
    bridge_.operate(acc, Op::mul, acc);
    if ((e >> k) & 1) apply(acc, by, base);
  }
}

void Runner::intPower(const Pos& p, int32_t base, int64_t e, Value& t) {
  uint64_t m = magnitude(base);
  if (e >= 0 && (m <= 1 || static_cast<uint64_t>(e) * static_cast<uint64_t>(bitLength(m)) <= 62)) {
    // In 64 bits: |base|^e < 2^62.
    int64_t r = 1;
    if (m == 1) r = base < 0 && (e & 1) ? -1 : 1;
    else if (m == 0) r = e == 0 ? 1 : 0;
    else
      for (int64_t k = 0; k < e; ++k) r *= base;
    if (r >= INT32_MIN && r <= INT32_MAX) {
      t.kind = Kind::integer;
      t.i = static_cast<int32_t>(r);
    } else {
      bigFrom(t, r, p);
    }
    return;
  }
  Value v;
  v.kind = Kind::integer;
  v.i = base;
  objectPower(p, v, e, t);
}

void Runner::objectPower(const Pos& p, Value& a, int64_t e, Value& t) {
  const ClassInfo* c = a.kind == Kind::object ? &classOf(a) : bigint_;
  bool integer = c == bigint_;
  bool negative = e < 0;
  uint64_t n = magnitude(e);
  // The class of the result: a negative power of an integer is a fraction.
  const ClassInfo* r = integer && negative ? bigrat_ : c;
  if (!r) fail(p, integer && negative ? "a negative power of an integer is a BigRat, and no BigRat class is loaded"
                                      : "the result does not fit in an int, and no BigInt class is loaded");
  // An integer base within an int, as that int: its size needs no text.
  bool small = a.kind == Kind::integer;
  int32_t value = a.i;
  if (!small && integer && withinInt(a)) {
    small = true;
    value = bridge_.callInt(a.obj, *get_int_, 0);
  }
  bool zero = small ? value == 0 : bridge_.operate(a.obj, Op::eq, int32_t{0}) != 0;
  if (negative && zero) fail(p, "division by zero: 0 to a negative power");
  bool unit = small ? value == 1 || value == -1
                    : bridge_.operate(a.obj, Op::eq, int32_t{1}) || bridge_.operate(a.obj, Op::eq, int32_t{-1});
  uint64_t bits = unknown_bits;  // of the result, when known
  if (r == bigfloat_) {
    uint64_t precision = static_cast<uint64_t>(precisionOf(a.obj));
    bits = precision;
    if (negative && precision > bounds::division_bits)
      fail(p, "power refused: a negative power divides, at a precision of " + std::to_string(precision) +
                  " bits, past the division bound of " + std::to_string(bounds::division_bits) + " bits");
    // Every step works at the full precision: together the steps may take
    // as long as one product at the precision bound, a division counting
    // as two products.
    uint64_t division = negative ? 2 : 1;
    uint64_t products = (n > 1 ? bitLength(n) - 1 + (popCount(n) - 1) * division : 0) + (negative ? 2 : 0);
    if (products > 0 && precision > bounds::float_product_bits)
      fail(p, "power refused: a product at a precision of " + std::to_string(precision) +
                  " bits, past the float product bound of " + std::to_string(bounds::float_product_bits) + " bits");
    if (products > 1 && precision * products > bounds::result_bits)
      fail(p, "power refused: " + std::to_string(products) + " products at a precision of " + std::to_string(precision) +
                  " bits take longer than one at the bound of " + std::to_string(bounds::result_bits) + " bits");
    if (!zero && !unit && (n > 1 || negative)) {
      double range = log2Of(a, p) * static_cast<double>(n);
      if (range < 0) range = -range;
      if (range + static_cast<double>(n) * 1e-12 + slack_bits >= static_cast<double>(bounds::result_bits))
        fail(p, "power refused: the result would leave the exponent range of 2^29 bits");
    }
  } else if (!zero && !unit && (n > 1 || negative)) {
    // What the result would need, against the bound its steps meet: the
    // result size for an integer, the gcd bound for a fraction's parts.
    double size = small ? std::log2(static_cast<double>(magnitude(value))) : log2Size(a, p);
    bool fraction = r == bigrat_;
    bits = static_cast<uint64_t>(size * static_cast<double>(n)) + 1;
    if (fraction && bits + slack_bits > bounds::gcd_bits)
      fail(p, "power refused: the parts together would have " + std::to_string(bits) + " bits, past the gcd bound of " +
                  std::to_string(bounds::gcd_bits) + " bits");
    if (!fraction && bits + slack_bits > bounds::result_bits)
      fail(p, "power refused: the result would have " + std::to_string(bits) + " bits, past the bound of " +
                  std::to_string(bounds::result_bits) + " bits");
  }
  if (size_limit_ && bits != unknown_bits) {
    if (bits > size_limit_) failLimit(p, "power", bits);
    paySize(p, bits);
  }
  ZOM_Object* o = prepare(t, *r, a.kind == Kind::object && r == c ? &a : nullptr, nullptr, p);
  t.kind = Kind::none;
  if (n == 0) {
    bridge_.operate(o, Op::assign, int32_t{1});
  } else if (negative) {
    // acc = 1 / a, then squaring and dividing by a.
    bridge_.operate(o, Op::assign, int32_t{1});
    apply(o, Op::div, a);
    raise(o, static_cast<uint32_t>(n), Op::div, a);
  } else {
    apply(o, Op::assign, a);
    raise(o, static_cast<uint32_t>(n), Op::mul, a);
  }
  t.kind = Kind::object;
  setBits(t, bits);
}

}  // namespace shell
