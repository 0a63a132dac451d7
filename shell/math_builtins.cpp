// The built-in functions of the math library: each argument's kind is
// checked at its place, the value is handed to math_library.h, and the
// result comes back as an int (an integer function of ints, when it fits),
// a BigInt, or a BigFloat carrying its argument's precision and digit count.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/bridge.h"
#include "shell/math_library.h"
#include "shell/runner.h"

namespace shell {

namespace {

// The default stands for sqrt, so only the six builtins that share the floating case may be passed
// here.
FloatFunction floatFunctionOf(Builtin b) {
  switch (b) {
    case Builtin::exp: return FloatFunction::exp;
    case Builtin::log: return FloatFunction::log;
    case Builtin::sin: return FloatFunction::sin;
    case Builtin::cos: return FloatFunction::cos;
    case Builtin::atan: return FloatFunction::atan;
    default: return FloatFunction::sqrt;
  }
}

Rounding roundingOf(Builtin b) {
  switch (b) {
    case Builtin::floor: return Rounding::floor;
    case Builtin::ceil: return Rounding::ceil;
    case Builtin::round: return Rounding::round;
    default: return Rounding::trunc;
  }
}

}  // namespace

// Evaluates all arguments from left to right, then lets one case check them, charge steps for the
// work and put the result in t. The cases index the arguments directly, so the call must already
// have as many as its function needs.
void Runner::mathBuiltin(const Expr& e, Value& t) {
  // Made at the first call of a math function and kept for later ones.
  if (!math_) math_ = std::make_unique<MathClasses>(bridge_);
  MathClasses& m = *math_;
  std::vector<Value*> args;
  for (const auto& a : e.args) args.push_back(&need(*a, eval(*a)));
  // Set anew each time because m outlives the call; several cases then narrow it to the first
  // argument.
  m.at = e.pos;
  const std::string name = e.name + "()";
  // A class that is not loaded is a null pointer and matches no value.
  auto isClass = [&](const Value& v, const ClassInfo* c) {
    return c && v.kind == Kind::object && bridge_.classOf(v.obj) == c;
  };
  // integer() clears this when it meets a BigInt, and giveInteger() narrows the result only while
  // it holds: gcd(12, 18) is the int 6, but with a BigInt among the arguments the 6 stays a
  // BigInt. Read it only after every argument is converted.
  bool all_ints = true;
  auto integer = [&](size_t i) {
    const Value& v = *args[i];
    if (v.kind == Kind::integer) return Z(m, v.i);
    all_ints = false;
    if (!isClass(v, m.bigint))
      fail(e.args[i]->pos, name + " takes integers (ints or BigInts), not " + describe(v));
    Z z(m);
    bridge_.operate(z.get(), Op::assign, v.obj);
    return z;
  };
  // Brings a number of any kind into one form, so that rounding, fractions and the floating
  // functions need a single path each. A whole number n becomes n over 1. Objects of other classes
  // fall through to the error at the end.
  auto real = [&](size_t i) {
    const Value& v = *args[i];
    switch (v.kind) {
      case Kind::integer: return Real{Z(m, v.i), Z(m, 1), 0};
      case Kind::real:
        if (!std::isfinite(v.d)) fail(e.args[i]->pos, name + " of a double that is not finite");
        return realOfDouble(m, v.d);
      case Kind::object:
        if (isClass(v, m.bigint)) {
          Z z(m);
          bridge_.operate(z.get(), Op::assign, v.obj);
          return Real{std::move(z), Z(m, 1), 0};
        }
        if (isClass(v, m.bigrat)) return realOfRational(m, v.obj);
        if (isClass(v, m.bigfloat)) return realOfFloat(m, v.obj);
        break;
      default: break;
    }
    fail(e.args[i]->pos, name + " takes a number, not " + describe(v));
  };
  auto giveInteger = [&](Z z, bool small) {
    int32_t v = 0;
    if (small && z.toInt(v)) {
      t.kind = Kind::integer;
      t.i = v;
      return;
    }
    // t takes over the object that z releases, so the one it held before must be destroyed first
    // or it would leak.
    if (t.obj) bridge_.destroy(t.obj);
    t.obj = z.release();
    t.kind = Kind::object;
  };
  auto giveInt = [&](int32_t v) {
    t.kind = Kind::integer;
    t.i = v;
  };
  // A BigFloat result: the argument's precision and digits, or the class's,
  // or `bits` from the argument at `bits_at`.
  auto floatResult = [&](const Value* like, size_t bits_at) {
    if (!m.bigfloat || !m.set_precision || !m.get_precision) fail(e.pos, "no BigFloat class is loaded");
    // 0 means that no precision was passed, and the object keeps the one prepare() gave it.
    int32_t bits = 0;
    if (bits_at < args.size()) {
      const Value& b = *args[bits_at];
      if (b.kind != Kind::integer)
        fail(e.args[bits_at]->pos, "the precision is an int number of bits, not " + describe(b));
      if (b.i <= 0) fail(e.args[bits_at]->pos, "the precision must be at least 1 bit");
      bits = b.i;
    }
    ZOM_Object* o = prepare(t, *m.bigfloat, like && isClass(*like, m.bigfloat) ? like : nullptr, nullptr, e.pos);
    // t counts as empty until the caller has computed the value, since the checks below can still
    // fail with only a blank object in place.
    t.kind = Kind::none;
    const Pos& at = bits ? e.args[bits_at]->pos : e.args.empty() ? e.pos : e.args[0]->pos;
    if (bits) {
      bridge_.callInt(o, *m.set_precision, bits);
      // Reads the setting back to learn whether it was accepted. A larger precision than asked for
      // is fine; a smaller one means the request was out of reach.
      if (bridge_.callInt(o, *m.get_precision, 0) < bits)
        fail(at, "precision " + std::to_string(bits) + " is past the precision bound of 2^29 bits");
    }
    uint32_t most = e.builtin == Builtin::sqrt ? max_sqrt_bits
                    : e.builtin == Builtin::pi || e.builtin == Builtin::e ? max_constant_bits
                                                                          : max_function_bits;
    int32_t have = bits ? bits : bridge_.callInt(o, *m.get_precision, 0);
    // The sign is tested first, because a negative number would turn into a huge one in the cast.
    if (have < 0 || static_cast<uint32_t>(have) > most)
      fail(at, name + " computes at up to " + std::to_string(most) + " bits of precision (a time bound), not " +
                   std::to_string(have));
    // The work, in steps: linear for the square root and the constants,
    // nearer the square for the others.
    uint64_t p = static_cast<uint64_t>(have);
    // Charged before the work begins. At 4096 bits the square root costs 16 steps and a constant
    // 128. The constants are told apart by their limit alone, so max_constant_bits has to differ
    // from max_function_bits.
    charge(e.pos, e.builtin == Builtin::sqrt ? p / 256 : most == max_constant_bits ? p / 32 : p / 8);
    return o;
  };

  switch (e.builtin) {
    case Builtin::abs:
    case Builtin::sign: {
      Value& v = *args[0];
      int s = 0;
      if (v.kind == Kind::integer) {
        s = v.i < 0 ? -1 : v.i > 0;
      } else if (v.kind == Kind::real) {
        // NaN has no sign to give. Infinities pass: sign() of one is 1 or -1.
        if (std::isnan(v.d)) fail(e.args[0]->pos, name + " of a double that is not a number");
        s = v.d < 0 ? -1 : v.d > 0;
      } else if (isClass(v, m.bigint) || isClass(v, m.bigrat) || isClass(v, m.bigfloat)) {
        s = bridge_.operate(v.obj, Op::lt, int32_t{0}) ? -1 : bridge_.operate(v.obj, Op::gt, int32_t{0});
      } else {
        fail(e.args[0]->pos, name + " takes a number, not " + describe(v));
      }
      if (e.builtin == Builtin::sign) return giveInt(s);
      if (v.kind == Kind::integer) {
        // The int -2147483648 has no positive counterpart in 32 bits, and negating it would
        // overflow, so the result is 2^31 as a BigInt.
        if (v.i == INT32_MIN) return giveInteger(Z(m, uint64_t{1} << 31, false), false);
        return giveInt(s < 0 ? -v.i : v.i);
      }
      if (v.kind == Kind::real) {
        t.kind = Kind::real;
        t.d = std::fabs(v.d);
        return;
      }
      // The copy comes first because the negation works in place, and the argument must keep its
      // value.
      copyInto(t, v, e.pos);
      if (s < 0) bridge_.operate(t.obj, Op::negate, int32_t{0});
      return;
    }
    case Builtin::min:
    case Builtin::max: {
      // t serves as scratch for the comparison and is then overwritten with the chosen argument,
      // which keeps its own kind. The comparison is strict, so a tie returns the first argument.
      Value& a = *args[0];
      Value& b = *args[1];
      // b < a picks b for min; a < b picks b for max.
      if (e.builtin == Builtin::min)
        binary(e.pos, Op::lt, b, a, t, false);
      else
        binary(e.pos, Op::lt, a, b, t, false);
      bool take_b = t.kind == Kind::integer && t.i != 0;
      copyInto(t, take_b ? b : a, e.pos);
      return;
    }
    case Builtin::gcd:
    case Builtin::lcm: {
      Z a = integer(0), b = integer(1);
      // One step for every 4096 bits: two numbers of 8192 bits cost 4, small ones nothing.
      charge(e.pos, (a.bits() + b.bits()) >> 12);
      return giveInteger(e.builtin == Builtin::gcd ? gcdOf(a, b) : lcmOf(a, b), all_ints);
    }
    case Builtin::powmod: {
      Z b = integer(0), x = integer(1), mod = integer(2);
      if (x.sign() < 0) fail(e.args[1]->pos, "powmod() takes an exponent of 0 or above");
      if (mod.sign() == 0) fail(e.args[2]->pos, "powmod() with a modulus of 0");
      double words = static_cast<double>((mod.bits() + 63) / 64);
      // Grows with the exponent's bits and with the modulus's words to the power 1.5. For 1024
      // bits each that is 1024 * 16 * 4 / 1024 = 64 steps. Doubles keep the product from wrapping
      // around.
      charge(e.pos, static_cast<uint64_t>(static_cast<double>(x.bits()) * words * std::sqrt(words) / 1024));
      return giveInteger(powmodOf(b, x, mod), all_ints);
    }
    case Builtin::isqrt: {
      Z n = integer(0);
      if (n.sign() < 0) fail(e.args[0]->pos, "isqrt() of a negative number");
      return giveInteger(isqrtOf(n), all_ints);
    }
    case Builtin::factorial: {
      Z n = integer(0);
      m.at = e.args[0]->pos;
      int32_t v = 0;
      // A number that is negative or too large for an int is not charged and goes to factorialOf()
      // as it is.
      if (n.toInt(v) && v > 0) charge(e.pos, static_cast<uint64_t>(v) / 64);
      return giveInteger(factorialOf(m, n), all_ints);
    }
    case Builtin::binomial: {
      Z n = integer(0), k = integer(1);
      int32_t count = 0;
      // One multiplication by n's words for each of the k factors, eight to a step: k = 100 with a
      // 64-bit n costs 100 * 1 / 8 = 12.
      if (k.toInt(count) && count > 0) charge(e.pos, static_cast<uint64_t>(count) * ((n.bits() + 63) / 64) / 8);
      return giveInteger(binomialOf(n, k), all_ints);
    }
    case Builtin::isprime: {
      Z n = integer(0);
      m.at = e.args[0]->pos;
      uint64_t bits = n.bits();
      // Quadratic in the size: 1024 bits cost 2^20 / 2^12 = 256 steps. Larger numbers than the
      // bound reach isprimeOf() uncharged.
      if (bits <= max_isprime_bits) charge(e.pos, bits * bits >> 12);
      return giveInt(isprimeOf(n) ? 1 : 0);
    }
    case Builtin::floor:
    case Builtin::ceil:
    case Builtin::round:
    case Builtin::trunc: {
      Value& v = *args[0];
      if (v.kind == Kind::integer) return giveInt(v.i);
      m.at = e.args[0]->pos;
      Real x = real(0);
      // Only a double's result is narrowed to an int when it fits: floor(2.5) is the int 2, while
      // a BigRat or BigFloat gives a BigInt whatever its size.
      return giveInteger(roundReal(x, roundingOf(e.builtin)), v.kind == Kind::real);
    }
    case Builtin::num:
    case Builtin::den: {
      Value& v = *args[0];
      if (v.kind == Kind::integer) return giveInt(e.builtin == Builtin::num ? v.i : 1);
      m.at = e.args[0]->pos;
      Real x = real(0);
      Z num(m), den(m);
      fractionOf(x, num, den);
      return giveInteger(e.builtin == Builtin::num ? std::move(num) : std::move(den), v.kind == Kind::real);
    }
    case Builtin::sqrt:
    case Builtin::exp:
    case Builtin::log:
    case Builtin::sin:
    case Builtin::cos:
    case Builtin::atan: {
      m.at = e.args[0]->pos;
      // Converted before floatResult() prepares t, so an argument of the wrong kind is reported
      // ahead of a bad precision.
      Real x = real(0);
      ZOM_Object* o = floatResult(args[0], 1);
      floatFunction(m, floatFunctionOf(e.builtin), x, o);
      t.kind = Kind::object;
      return;
    }
    case Builtin::pi:
    case Builtin::e: {
      // With no argument to take after, the constant gets the class's own precision unless the
      // call names one as its first argument.
      ZOM_Object* o = floatResult(nullptr, 0);
      if (e.builtin == Builtin::pi)
        piInto(m, o);
      else
        eInto(m, o);
      t.kind = Kind::object;
      return;
    }
    default: break;
  }
  // Reached only by a builtin that has no case above.
  fail(e.pos, "unknown built-in " + name);
}

}  // namespace shell
