// The BigFloat functions, rounded to nearest (ties to even) at the result's
// precision. Each works in fixed point on BigInts: a value v at scale W is
// the integer v * 2^W. A function gives an approximation with a bound on its
// error; when the two ends of that interval round alike the rounding is
// right, and otherwise the function runs again with more bits (a result
// that is exact, such as sqrt(4), is found exactly and never needs this).
// Algorithms: the square root from the integer square root of the
// mantissa; pi by the Chudnovsky series and e by binary splitting; exp by
// binary splitting of its series over pieces of the argument of doubling
// length, after reduction by ln 2 (itself three atanh series); log by
// Newton's method on exp with doubling precision; sin and cos by their
// series at the argument halved, then doubled back, after reduction by
// pi/2; atan by its series after halving the angle with square roots.
#include <cfloat>
#include <cmath>
#include <functional>
#include <vector>
#include <string>

#include "shell/bridge.h"
#include "shell/math_library.h"

namespace shell {

namespace {

constexpr uint32_t guard_bits = 48;

// |y| lies strictly within (m - k, m + k) * 2^scale; exact when k is 0.
struct Approx {
  Z m;
  int64_t scale = 0;
  uint32_t k = 0;
  bool negative = false;
};

Z one(MathClasses& m, uint32_t w) { return Z(m, 1) << w; }

// The product at scale w, and a quotient by an int, both toward zero so that
// a vanishing series reaches 0 from either side.
Z mulFix(const Z& a, const Z& b, uint32_t w) {
  Z p = a * b;
  if (p.sign() >= 0) return p >>= w;
  p.negate();
  p >>= w;
  return p.negate();
}

void divideToward0(Z& v, int32_t d) {
  if (v.sign() >= 0) {
    v /= d;
    return;
  }
  v.negate();
  v /= d;
  v.negate();
}

double log2Of(const Z& z) {
  uint64_t b = z.bits();
  if (b == 0) return -HUGE_VAL;
  if (b <= 1000) return std::log2(z.toDouble());
  return static_cast<double>(b - 900) + std::log2((z >> static_cast<uint32_t>(b - 900)).toDouble());
}

// log2 |x|, near enough for sizing.
double log2Of(const Real& x) { return log2Of(x.num) - log2Of(x.den) + static_cast<double>(x.exp); }

// x as a double, for |x| below 2^1000 and above 2^-1000 (else near 0).
double doubleOf(const Real& x) {
  uint64_t nb = x.num.bits(), db = x.den.bits();
  uint32_t ns = nb > 60 ? static_cast<uint32_t>(nb - 60) : 0, ds = db > 60 ? static_cast<uint32_t>(db - 60) : 0;
  double n = (x.num >> ns).toDouble(), d = (x.den >> ds).toDouble();
  int64_t e = static_cast<int64_t>(ns) - static_cast<int64_t>(ds) + x.exp;
  if (e > 2000 || e < -2000) return e > 0 ? HUGE_VAL : 0.0;
  double v = std::ldexp(n / d, static_cast<int>(e));
  return x.num.sign() < 0 ? -v : v;
}

// floor(x * 2^w), for a non-negative x.
Z fixOf(const Real& x, uint32_t w) {
  MathClasses& m = x.num.classes();
  Z num(x.num);
  if (num.sign() < 0) num.negate();
  int64_t s = static_cast<int64_t>(w) + x.exp;
  if (s >= 0) {
    if (static_cast<double>(num.bits()) + static_cast<double>(s) > static_cast<double>(max_result_bits) / 2)
      m.fail("the argument is too large for this function");
    return (num << static_cast<uint32_t>(s)) / x.den;
  }
  if (static_cast<uint64_t>(-s) > num.bits() + 1) return Z(m, 0);
  return num / (x.den << static_cast<uint32_t>(-s));
}

// Rounds v > 0 to p bits: q * 2^e, q of exactly p bits when v has more.
void roundTo(const Z& v, uint32_t p, Z& q, int64_t& e) {
  uint64_t b = v.bits();
  if (b <= p) {
    q = v;
    e = 0;
    return;
  }
  uint32_t sh = static_cast<uint32_t>(b - p);
  q = v >> sh;
  Z twice = v - (q << sh);
  twice <<= 1;
  int c = twice.compare(one(v.classes(), sh));
  if (c > 0 || (c == 0 && q.odd())) q += 1;
  e = sh;
  if (q.bits() > p) {
    q >>= 1;
    e += 1;
  }
}

// Whether the whole interval of `a` rounds to one value at p bits.
bool resolve(const Approx& a, uint32_t p, Z& q, int64_t& e) {
  if (a.k == 0) {
    roundTo(a.m, p, q, e);
    return true;
  }
  Z lo = a.m - Z(a.m.classes(), static_cast<int32_t>(a.k));
  if (lo.sign() <= 0 || lo.bits() < p + 2) return false;
  Z hi = a.m + Z(a.m.classes(), static_cast<int32_t>(a.k));
  Z q2(a.m.classes());
  int64_t e2 = 0;
  roundTo(lo, p, q, e);
  roundTo(hi, p, q2, e2);
  return e == e2 && q.compare(q2) == 0;
}

int32_t precisionOf(MathClasses& m, ZOM_Object* f) { return m.bridge.callInt(f, *m.get_precision, 0); }

// Writes sign * q * 2^e into the BigFloat `out`.
void store(MathClasses& m, ZOM_Object* out, const Z& q, int64_t e, bool negative) {
  int64_t top = static_cast<int64_t>(q.bits()) + e;
  const int64_t range = int64_t{1} << 29;
  if (q.sign() != 0 && (top > range || top - 1 < -range))
    m.fail("the result lies beyond a BigFloat's exponent range (2^29 bits)");
  m.bridge.operate(out, Op::assign, q.get());
  if (q.sign() != 0 && e != 0) m.bridge.operate(out, Op::shl, static_cast<int32_t>(e));
  if (negative) m.bridge.operate(out, Op::negate, int32_t{0});
}

// Runs `compute` at growing scales until its result rounds unambiguously.
void deliver(MathClasses& m, ZOM_Object* out, const std::function<Approx(uint32_t)>& compute) {
  uint32_t p = static_cast<uint32_t>(precisionOf(m, out));
  uint32_t w = p + guard_bits;
  for (;;) {
    Approx a = compute(w);
    Z q(m);
    int64_t e = 0;
    if (resolve(a, p, q, e)) return store(m, out, q, e + a.scale, a.negative);
    // A transcendental value is never exactly between two candidates, so
    // more bits always decide: the bits the result lacks when its size is
    // known, twice as many when it lies within the error bound, and a
    // quarter more when it lies near a midpoint.
    uint64_t have = a.m.bits();
    uint64_t more = have <= 64 ? w : have < p + guard_bits ? p + guard_bits + 16 - have : w / 4 + 64;
    uint64_t most = 4 * uint64_t{p} + max_function_bits;
    if (w + more > most) {
      // At the end of the bound, the nearest of a long enough approximation
      // (still within one unit in the last place).
      if (have < p + 16) m.fail("the function would need more than " + std::to_string(most) + " bits here");
      roundTo(a.m, p, q, e);
      return store(m, out, q, e + a.scale, a.negative);
    }
    w += static_cast<uint32_t>(more);
  }
}

// Binary splitting for exp(a / 2^b): over the terms [n1, n2) of
// sum prod_{i<=n} a / (i 2^b), p = a^(n2-n1), q = n1...(n2-1) and t,
// with t / (q 2^(b (n2-n1))) the sum of those terms relative to the ones
// before.
struct ExpSplit {
  Z p, q, t;
};

ExpSplit expSplit(const Z& a, uint32_t b, uint32_t n1, uint32_t n2) {
  MathClasses& m = a.classes();
  if (n2 - n1 == 1) return ExpSplit{a, Z(m, static_cast<int32_t>(n1)), a};
  uint32_t mid = n1 + (n2 - n1) / 2;
  ExpSplit l = expSplit(a, b, n1, mid);
  ExpSplit r = expSplit(a, b, mid, n2);
  Z t = l.t * r.q;
  t <<= b * (n2 - mid);
  t += l.p * r.t;
  return ExpSplit{l.p * r.p, l.q * r.q, t};
}

// exp(a / 2^b) at scale w, |a| < 2^b; error below 2 units.
Z expSeries(const Z& a, uint32_t b, uint32_t w) {
  MathClasses& m = a.classes();
  if (a.sign() == 0) return one(m, w);
  double ratio = static_cast<double>(a.bits()) - static_cast<double>(b);  // log2 |a / 2^b|, over
  double term = 0.0;
  uint32_t n = 0;
  while (term > -static_cast<double>(w) - 4 || n < 2) {
    ++n;
    term += ratio - std::log2(static_cast<double>(n));
  }
  ExpSplit s = expSplit(a, b, 1, n + 1);
  return (s.t << w) / (s.q << (b * n)) + one(m, w);
}

// exp(r) at scale w for |r| < 1 (r at scale w): the product of exp of the
// argument's bits taken in pieces of 8, 8, 16, 32, ... bits.
Z expSmall(const Z& r, uint32_t w) {
  MathClasses& m = r.classes();
  Z u(r);
  bool negative = u.sign() < 0;
  if (negative) u.negate();
  Z result = one(m, w);
  for (uint32_t lo = 0, hi = 8; lo < w; lo = hi, hi *= 2) {
    if (hi > w) hi = w;
    Z a = (u >> (w - hi)) - ((u >> (w - lo)) << (hi - lo));
    if (a.sign() == 0) continue;
    if (negative) a.negate();
    result = mulFix(result, expSeries(a, hi, w), w);
  }
  return result;
}

// Binary splitting for atanh(1/q) = sum 1 / ((2k+1) q^(2k+1)).
struct AtanhSplit {
  Z b, q, t;
};

AtanhSplit atanhSplit(MathClasses& m, int32_t q, uint32_t k1, uint32_t k2) {
  if (k2 - k1 == 1) {
    Z qq(m, k1 == 0 ? 1 : q);
    if (k1) qq *= q;
    return AtanhSplit{Z(m, static_cast<int32_t>(2 * k1 + 1)), qq, Z(m, 1)};
  }
  uint32_t mid = k1 + (k2 - k1) / 2;
  AtanhSplit l = atanhSplit(m, q, k1, mid);
  AtanhSplit r = atanhSplit(m, q, mid, k2);
  Z t = r.b * r.q * l.t + l.b * r.t;
  return AtanhSplit{l.b * r.b, l.q * r.q, t};
}

Z atanhInverse(MathClasses& m, int32_t q, uint32_t w) {
  uint32_t terms = static_cast<uint32_t>((w + 8) / (2 * std::log2(static_cast<double>(q)))) + 2;
  AtanhSplit s = atanhSplit(m, q, 0, terms);
  return (s.t << w) / (s.b * s.q * Z(m, q));
}

// ln 2 at scale w, error below 1 unit.
Z ln2Fixed(MathClasses& m, uint32_t w) {
  uint32_t x = w + 8;
  Z sum = atanhInverse(m, 26, x);
  sum *= 18;
  Z b = atanhInverse(m, 4801, x);
  b *= 2;
  sum -= b;
  Z c = atanhInverse(m, 8749, x);
  c *= 8;
  sum += c;
  return sum >> 8;
}

// Binary splitting of the Chudnovsky series.
struct PiSplit {
  Z p, q, t;
};

PiSplit piSplit(MathClasses& m, uint32_t a, uint32_t b) {
  if (b - a == 1) {
    if (a == 0) return PiSplit{Z(m, 1), Z(m, 1), Z(m, 13591409)};
    Z p(m, static_cast<int32_t>(6 * a - 5));
    p *= static_cast<int32_t>(2 * a - 1);
    p *= static_cast<int32_t>(6 * a - 1);
    Z q(m, static_cast<int32_t>(a));
    q *= static_cast<int32_t>(a);
    q *= static_cast<int32_t>(a);
    q *= Z(m, uint64_t{10939058860032000}, false);
    Z t(m, static_cast<int32_t>(a));
    t *= 545140134;
    t += 13591409;
    t *= p;
    if (a % 2) t.negate();
    return PiSplit{p, q, t};
  }
  uint32_t mid = a + (b - a) / 2;
  PiSplit l = piSplit(m, a, mid);
  PiSplit r = piSplit(m, mid, b);
  Z t = l.t * r.q + l.p * r.t;
  return PiSplit{l.p * r.p, l.q * r.q, t};
}

// pi at scale w, error below 2 units.
Z piFixed(MathClasses& m, uint32_t w) {
  uint32_t terms = w / 47 + 2;
  PiSplit s = piSplit(m, 0, terms);
  Z root = isqrtOf(Z(m, 10005) << (2 * w));
  Z num = s.q * root;
  num *= 426880;
  return num / s.t;
}

// e at scale w: 1 + sum 1/n! by binary splitting.
Z eFixed(MathClasses& m, uint32_t w) { return expSeries(Z(m, 1), 0, w); }

// log(t) at scale w for t (at scale w) within about [0.7, 1.42], by Newton's
// method y += t exp(-y) - 1 at doubling precision.
Z logNear1(const Z& t, uint32_t w) {
  MathClasses& m = t.classes();
  Z d = t - one(m, w);
  double dd = 0.0;
  if (d.sign() != 0) {
    uint64_t b = d.bits();
    uint32_t sh = b > 60 ? static_cast<uint32_t>(b - 60) : 0;
    dd = std::ldexp((d >> sh).toDouble(), static_cast<int>(sh) - static_cast<int>(w));
    if (d.sign() < 0) dd = -dd;
  }
  double y0 = std::log1p(dd);
  std::vector<uint32_t> steps;
  for (uint32_t s = w; s > 60; s = s / 2 + 10) steps.push_back(s);
  uint32_t at = 60;
  double scaled = std::ldexp(y0, static_cast<int>(at));
  Z y(m, static_cast<uint64_t>(std::fabs(scaled)), scaled < 0);
  for (size_t i = steps.size(); i-- > 0;) {
    uint32_t s = steps[i];
    y <<= s - at;
    at = s;
    Z minus(y);
    minus.negate();
    Z z = mulFix(t >> (w - s), expSmall(minus, s), s);
    z -= one(m, s);
    y += z;
  }
  if (at < w) y <<= w - at;
  return y;
}

// sin and cos of r (|r| < 1, at scale w), each within a few units.
void sinCos(const Z& r, uint32_t w, Z& sin_out, Z& cos_out) {
  MathClasses& m = r.classes();
  uint32_t halvings = static_cast<uint32_t>(std::sqrt(w / 2.0)) + 2;
  uint32_t x = w + 2 * halvings + 16;
  Z h = (r << (x - w)) >> halvings;
  Z h2 = mulFix(h, h, x);
  Z s(h), c = one(m, x);
  Z st(h), ct = one(m, x);
  for (int32_t n = 1; st.sign() != 0 || ct.sign() != 0; ++n) {
    st = mulFix(st, h2, x);
    divideToward0(st, (2 * n) * (2 * n + 1));
    st.negate();
    s += st;
    ct = mulFix(ct, h2, x);
    divideToward0(ct, (2 * n - 1) * (2 * n));
    ct.negate();
    c += ct;
  }
  for (uint32_t i = 0; i < halvings; ++i) {
    Z s2 = mulFix(s, c, x) << 1;
    Z c2 = one(m, x) - (mulFix(s, s, x) << 1);
    s = std::move(s2);
    c = std::move(c2);
  }
  sin_out = s >> (x - w);
  cos_out = c >> (x - w);
}

// atan(u) at scale w for 0 <= u <= 1 (at scale w).
Z atanSmall(const Z& u0, uint32_t w) {
  MathClasses& m = u0.classes();
  uint32_t halvings = static_cast<uint32_t>(std::sqrt(w / 8.0)) + 2;
  uint32_t x = w + halvings + 16;
  Z u = u0 << (x - w);
  Z unit = one(m, x);
  for (uint32_t i = 0; i < halvings; ++i) {
    // atan(u) = 2 atan(u / (1 + sqrt(1 + u^2))).
    Z root = isqrtOf((u * u) + (unit << x));
    u = (u << x) / (unit + root);
  }
  Z u2 = mulFix(u, u, x);
  Z sum(u), power(u);
  for (int32_t n = 1; power.sign() != 0; ++n) {
    power = mulFix(power, u2, x);
    power.negate();
    Z term(power);
    divideToward0(term, 2 * n + 1);
    sum += term;
  }
  return (sum << halvings) >> (x - w);
}

uint32_t functionPrecision(MathClasses& m, ZOM_Object* out, uint32_t bound, const char* name) {
  int32_t p = precisionOf(m, out);
  if (p <= 0 || static_cast<uint32_t>(p) > bound)
    m.fail(std::string(name) + "() computes at up to " + std::to_string(bound) + " bits of precision, not " +
           std::to_string(p));
  return static_cast<uint32_t>(p);
}

bool isOne(const Real& x) {
  if (x.num.sign() <= 0) return false;
  double lg = log2Of(x);
  if (std::fabs(lg) > 1) return false;
  Z n(x.num), d(x.den);
  if (x.exp > 0) n <<= static_cast<uint32_t>(x.exp);
  if (x.exp < 0) d <<= static_cast<uint32_t>(-x.exp);
  return n.compare(d) == 0;
}

// An argument so small that f(x) = x (1 - e), 0 < e < |x|^2: x itself at
// a relative scale, error within 2 units; false when x is not that small.
bool tinyArgument(const Real& x, uint32_t w, Approx& a) {
  double lg = log2Of(x);
  if (lg > -(static_cast<double>(w) / 2 + 4)) return false;
  uint32_t s = static_cast<uint32_t>(static_cast<int64_t>(w) - static_cast<int64_t>(std::floor(lg)));
  Real shifted{x.num, x.den, x.exp};
  a.m = fixOf(shifted, s);
  a.scale = -static_cast<int64_t>(s);
  a.k = 2;
  a.negative = x.num.sign() < 0;
  return true;
}

Approx fixedResult(Z v, uint32_t w, uint32_t k) {
  Approx a{std::move(v), -static_cast<int64_t>(w), k, false};
  if (a.m.sign() < 0) {
    a.m.negate();
    a.negative = true;
  }
  return a;
}

void squareRoot(MathClasses& m, const Real& x, ZOM_Object* out) {
  uint32_t p = functionPrecision(m, out, max_sqrt_bits, "sqrt");
  if (x.num.sign() < 0) m.fail("sqrt() of a negative number");
  if (x.num.sign() == 0) return store(m, out, x.num, 0, false);
  // x = num / den 2^exp; with an even exponent, sqrt(x) = sqrt(N) 2^(exp/2 - k)
  // for N = num 2^(2k) / den, whose integer root has p + 2 bits or more.
  int64_t exp = x.exp;
  int64_t odd = exp % 2 ? 1 : 0;
  exp -= odd;
  int64_t k = (2 * static_cast<int64_t>(p) + 6 - static_cast<int64_t>(x.num.bits()) - odd +
               static_cast<int64_t>(x.den.bits())) / 2 + 1;
  if (k < 0) k = 0;
  Z scaled = x.num << static_cast<uint32_t>(2 * k + odd);
  bool whole = x.den.compare(1) == 0;
  Z n = whole ? std::move(scaled) : scaled / x.den;
  bool exact = whole || (n * x.den).compare(scaled) == 0;
  // The root s is right or one too large; that decides the rounding unless
  // s lies at the midpoint between two candidates or just above it.
  Z s(m), rest(m);
  sqrtRem(n, s, rest, false);
  uint32_t sh = static_cast<uint32_t>(s.bits() - p);
  Z q = s >> sh;
  Z low = q << sh;
  low.negate();
  low += s;
  Z half = Z(m, 1) << (sh - 1);
  int c = low.compare(half);
  if (c == 0 || (low - half).compare(1) == 0) {
    sqrtRem(n, s, rest, true);
    q = s >> sh;
    low = q << sh;
    low.negate();
    low += s;
    c = low.compare(half);
    // On the midpoint a tie when the root is exact, else above it.
    if (c == 0 && !(exact && rest.sign() == 0)) c = 1;
    if (c == 0) c = q.odd() ? 1 : -1;
  }
  if (c > 0) q += 1;
  store(m, out, q, static_cast<int64_t>(sh) + exp / 2 - k, false);
}

}  // namespace

Real realOfDouble(MathClasses& m, double d) {
  int e = 0;
  double f = std::frexp(std::fabs(d), &e);
  uint64_t mant = static_cast<uint64_t>(std::ldexp(f, 53));
  return Real{Z(m, mant, d < 0), Z(m, 1), static_cast<int64_t>(e) - 53};
}

Real realOfRational(MathClasses& m, ZOM_Object* bigrat) {
  auto part = [&](const Method* method) {
    Answer a = m.bridge.call(bigrat, *method, nullptr);
    if (a.kind != Answer::Kind::object || !a.owned) {
      if (a.owned) m.bridge.destroy(a.object);
      m.fail("the BigRat gave no part");
    }
    return Z::adopt(m, a.object);
  };
  if (!m.get_numerator || !m.get_denominator) m.fail("the plug-in's BigRat lacks getNumerator");
  Z num = part(m.get_numerator);
  Z den = part(m.get_denominator);
  return Real{std::move(num), std::move(den), 0};
}

Real realOfFloat(MathClasses& m, ZOM_Object* f) {
  Bridge& br = m.bridge;
  if (!m.bigrat || !m.set_numerator || !m.get_numerator) m.fail("the math library needs the plug-in's BigRat");
  if (br.operate(f, Op::eq, int32_t{0})) return Real{Z(m), Z(m, 1), 0};
  int32_t prec = precisionOf(m, f);
  if (static_cast<uint64_t>(prec) + 4 * word_bits > max_part_bits)
    m.fail("a BigFloat of more than " + std::to_string(max_part_bits - 4 * word_bits) +
           " bits of precision is beyond the part bound of its exact value");
  bool negative = br.operate(f, Op::lt, int32_t{0}) != 0;
  ZOM_Object* a = m.make(m.bigfloat, "BigFloat");
  struct Guard {
    Bridge& b;
    ZOM_Object* o;
    ~Guard() { b.destroy(o); }
  } guard{br, a};
  br.callInt(a, *m.set_precision, prec);
  br.operate(a, Op::assign, f);
  if (negative) br.operate(a, Op::negate, int32_t{0});
  // The exponent ex, 2^(ex-1) <= |f| < 2^ex: from the double when |f| is
  // within a double's normal range, else by halving over 2^k.
  double d = 0.0;
  br.scanDouble(a, d);
  int64_t ex = 0;
  if (std::isfinite(d) && d >= DBL_MIN) {
    int e = 0;
    std::frexp(d, &e);
    ex = e;
  } else {
    ZOM_Object* z = m.make(m.bigfloat, "BigFloat");
    Guard zg{br, z};
    int64_t lo = -(int64_t{1} << 29) - word_bits - 1, hi = int64_t{1} << 29;  // |f| >= 2^lo, < 2^hi
    while (hi - lo > 1) {
      int64_t mid = lo + (hi - lo) / 2;
      br.operate(z, Op::assign, int32_t{1});
      br.operate(z, Op::shl, static_cast<int32_t>(mid));
      if (br.operate(a, Op::ge, z))
        lo = mid;
      else
        hi = mid;
    }
    ex = hi;
  }
  int64_t bits = prec + 3 * word_bits;
  br.operate(a, Op::shl, static_cast<int32_t>(bits - ex));
  ZOM_Object* r = m.make(m.bigrat, "BigRat");
  Guard rg{br, r};
  Argument arg;
  arg.object = a;
  Answer set = br.call(r, *m.set_numerator, &arg);
  if (set.owned) br.destroy(set.object);
  Answer got = br.call(r, *m.get_numerator, nullptr);
  if (got.kind != Answer::Kind::object || !got.owned) {
    if (got.owned) br.destroy(got.object);
    m.fail("the BigRat gave no numerator");
  }
  Z num = Z::adopt(m, got.object);
  if (negative) num.negate();
  return Real{std::move(num), Z(m, 1), ex - bits};
}

void floatFunction(MathClasses& m, FloatFunction f, const Real& x, ZOM_Object* out) {
  if (f == FloatFunction::sqrt) return squareRoot(m, x, out);
  static const char* const names[] = {"sqrt", "exp", "log", "sin", "cos", "atan"};
  const char* name = names[static_cast<int>(f)];
  functionPrecision(m, out, max_function_bits, name);
  int sign = x.num.sign();
  double lg = sign ? log2Of(x) : -HUGE_VAL;
  bool negative = sign < 0;
  switch (f) {
    case FloatFunction::exp: {
      if (sign == 0) return store(m, out, Z(m, 1), 0, false);
      if (lg > 30) m.fail("exp() of this argument lies beyond a BigFloat's exponent range (2^29 bits)");
      // k = round(x / ln 2), from doubles: |x| < 2^30.
      double xd = doubleOf(x);
      int64_t k = static_cast<int64_t>(std::floor(xd / std::log(2.0) + 0.5));
      if (k > (int64_t{1} << 29) || k < -(int64_t{1} << 29))
        m.fail("exp() of this argument lies beyond a BigFloat's exponent range (2^29 bits)");
      uint32_t kbits = static_cast<uint32_t>(Z(m, static_cast<uint64_t>(k < 0 ? -k : k), false).bits());
      return deliver(m, out, [&](uint32_t w) {
        uint32_t wr = w + kbits + 4;
        Z r = fixOf(x, wr);
        if (negative) r.negate();
        Z l = ln2Fixed(m, wr);
        l *= Z(m, static_cast<uint64_t>(k < 0 ? -k : k), k < 0);
        r -= l;
        r >>= wr - w;
        Approx a = fixedResult(expSmall(r, w), w, 1024);
        a.scale += k;
        return a;
      });
    }
    case FloatFunction::log: {
      if (sign <= 0) m.fail("log() of " + std::string(sign ? "a negative number" : "0"));
      if (isOne(x)) return store(m, out, Z(m), 0, false);
      int64_t k = static_cast<int64_t>(std::floor(lg + 0.5));
      uint32_t kbits = static_cast<uint32_t>(Z(m, static_cast<uint64_t>(k < 0 ? -k : k), false).bits());
      return deliver(m, out, [&](uint32_t w) {
        uint32_t wr = w + kbits + 4;
        Real t{x.num, x.den, x.exp - k};
        Z y = logNear1(fixOf(t, wr), wr);
        Z l = ln2Fixed(m, wr);
        l *= Z(m, static_cast<uint64_t>(k < 0 ? -k : k), k < 0);
        y += l;
        y >>= wr - w;
        return fixedResult(std::move(y), w, 1024);
      });
    }
    case FloatFunction::sin:
    case FloatFunction::cos: {
      bool is_sin = f == FloatFunction::sin;
      if (sign == 0) return store(m, out, Z(m, is_sin ? 0 : 1), 0, false);
      if (lg > max_function_bits)
        m.fail(std::string(name) + "() reduces arguments below 2^" + std::to_string(max_function_bits));
      uint32_t extra = lg > 0 ? static_cast<uint32_t>(lg) + 8 : 8;
      return deliver(m, out, [&, is_sin](uint32_t w) {
        Approx tiny{Z(m), 0, 0, false};
        if (is_sin && tinyArgument(x, w, tiny)) return tiny;
        uint32_t wr = w + extra;
        Z xf = fixOf(x, wr);
        if (negative) xf.negate();
        Z half_pi = piFixed(m, wr + 2) >> 3;  // pi/2 at scale wr
        Z quarter = (xf << 1) + half_pi;
        Z turns = quarter / (half_pi << 1);  // round(x / (pi/2))
        Z r = xf - turns * half_pi;
        r >>= extra;
        Z s(m), c(m);
        sinCos(r, w, s, c);
        Z four = turns % Z(m, 4);
        int32_t quadrant = 0;
        four.toInt(quadrant);
        if (!is_sin) quadrant += 1;
        Z v = quadrant % 2 ? c : s;
        if (quadrant % 4 >= 2) v.negate();
        return fixedResult(std::move(v), w, 1024);
      });
    }
    case FloatFunction::atan: {
      if (sign == 0) return store(m, out, Z(m), 0, false);
      return deliver(m, out, [&](uint32_t w) {
        Approx tiny{Z(m), 0, 0, false};
        if (tinyArgument(x, w, tiny)) return tiny;
        uint32_t wr = w + 8;
        Real ax{x.num, x.den, x.exp};
        if (negative) ax.num.negate();
        bool big = lg > 0;
        Z y(m);
        if (big) {
          Real inverse{ax.den, ax.num, -ax.exp};
          y = atanSmall(fixOf(inverse, wr), wr);
          y = (piFixed(m, wr + 2) >> 3) - y;
        } else {
          Z u = fixOf(ax, wr);
          if (u.compare(one(m, wr)) > 0) {
            Real inverse{ax.den, ax.num, -ax.exp};
            y = (piFixed(m, wr + 2) >> 3) - atanSmall(fixOf(inverse, wr), wr);
          } else {
            y = atanSmall(u, wr);
          }
        }
        y >>= 8;
        if (negative) y.negate();
        return fixedResult(std::move(y), w, 1024);
      });
    }
    case FloatFunction::sqrt: break;
  }
}

void piInto(MathClasses& m, ZOM_Object* out) {
  functionPrecision(m, out, max_constant_bits, "pi");
  deliver(m, out, [&](uint32_t w) { return fixedResult(piFixed(m, w), w, 4); });
}

void eInto(MathClasses& m, ZOM_Object* out) {
  functionPrecision(m, out, max_constant_bits, "e");
  deliver(m, out, [&](uint32_t w) { return fixedResult(eFixed(m, w), w, 4); });
}

}  // namespace shell
