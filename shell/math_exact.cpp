// The exact functions: gcd and lcm by the plug-in's own gcd (a BigRat in
// lowest terms), powers modulo by squaring, the integer square root by
// precision-doubling Newton, factorials and binomials by product trees,
// a Miller-Rabin prime test, and rounding of exact reals.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "shell/bridge.h"
#include "shell/math_doubles.h"
#include "shell/math_library.h"

namespace shell {

namespace {

std::string power2(uint64_t bits) {
  int e = 0;
  while ((uint64_t{1} << e) < bits) ++e;
  return "2^" + std::to_string(e);
}

ZOM_Object* callForObject(MathClasses& m, ZOM_Object* o, const Method* method, ZOM_Object* argument) {
  if (!method) m.fail("the plug-in's BigRat lacks a method the math library needs");
  Argument arg;
  arg.object = argument;
  Answer a = m.bridge.call(o, *method, &arg);
  if (a.kind == Answer::Kind::object && a.owned) return a.object;
  if (a.owned) m.bridge.destroy(a.object);
  return nullptr;
}

// A BigRat holding num / den (den != 0), owned by the caller's guard.
struct Fraction {
  MathClasses& m;
  ZOM_Object* o;
  Fraction(MathClasses& c, const Z& num, const Z& den) : m(c), o(made(c)) {
    callForObject(m, o, m.set_numerator, num.get());
    callForObject(m, o, m.set_denominator, den.get());
  }
  ~Fraction() { m.bridge.destroy(o); }
  static ZOM_Object* made(MathClasses& c) {
    if (!c.set_numerator || !c.set_denominator || !c.get_numerator || !c.get_denominator || !c.canonicalize)
      c.fail("the plug-in's BigRat lacks a method the math library needs");
    return c.make(c.bigrat, "BigRat");
  }
  void canonicalize() { callForObject(m, o, m.canonicalize, nullptr); }
  Z numerator() { return Z::adopt(m, callForObject(m, o, m.get_numerator, nullptr)); }
  Z denominator() { return Z::adopt(m, callForObject(m, o, m.get_denominator, nullptr)); }
};

Z absolute(Z a) {
  if (a.sign() < 0) a.negate();
  return a;
}

void checkGcdBound(const Z& a, const Z& b, const char* what) {
  if (wholeWords(a.bits()) + wholeWords(b.bits()) > max_gcd_bits)
    a.classes().fail(std::string(what) + " works within the gcd bound: the two numbers may hold " +
                     power2(max_gcd_bits) + " bits together");
}

// The product of factors below 2^31, by a balanced tree whose leaves
// multiply runs of them within an int.
Z product(MathClasses& m, const std::vector<uint32_t>& factors, size_t lo, size_t hi) {
  if (hi - lo <= 16) {
    Z z(m, 1);
    uint64_t run = 1;
    for (size_t i = lo; i < hi; ++i) {
      if (run * factors[i] > 0x7FFFFFFFu) {
        z *= static_cast<int32_t>(run);
        run = 1;
      }
      run *= factors[i];
    }
    return z *= static_cast<int32_t>(run);
  }
  size_t mid = lo + (hi - lo) / 2;
  return product(m, factors, lo, mid) * product(m, factors, mid, hi);
}

// The odd part of n!, by the prime swing: oddfact(n) = oddfact(n/2)^2 times
// the odd part of n! / (n/2)!^2, whose prime p occurs to the power
// sum over i of floor(n / p^i) mod 2.
Z oddFactorial(MathClasses& m, uint32_t n, const std::vector<uint32_t>& primes) {
  if (n < 3) return Z(m, 1);
  Z f = oddFactorial(m, n / 2, primes);
  f *= f;
  std::vector<uint32_t> factors;
  for (uint32_t p : primes) {
    if (p > n) break;
    uint64_t power = 1;
    for (uint64_t q = n / p; q; q /= p)
      if (q & 1) power *= p;
    if (power > 1) {
      // a power of p of more than 31 bits is taken in parts
      while (power > 0x7FFFFFFFu) {
        factors.push_back(p);
        power /= p;
      }
      factors.push_back(static_cast<uint32_t>(power));
    }
  }
  if (!factors.empty()) f *= product(m, factors, 0, factors.size());
  return f;
}

// The odd primes up to n.
std::vector<uint32_t> oddPrimes(uint32_t n) {
  std::vector<bool> composite(n / 2 + 1);
  std::vector<uint32_t> primes;
  for (uint64_t i = 3; i <= n; i += 2) {
    if (composite[i / 2]) continue;
    primes.push_back(static_cast<uint32_t>(i));
    for (uint64_t j = i * i; j <= n; j += 2 * i) composite[j / 2] = true;
  }
  return primes;
}

// The product of the integers in (lo, hi] of a BigInt range, by a tree.
Z rangeProduct(const Z& lo, uint32_t count) {
  if (count == 1) return lo + Z(lo.classes(), 1);
  uint32_t half = count / 2;
  Z mid = lo + Z(lo.classes(), static_cast<int32_t>(half));
  return rangeProduct(lo, half) * rangeProduct(mid, count - half);
}

// The runs of 30 bits of e >= 0 (count of them), lowest first, by halving.
void bitRuns(const Z& e, uint64_t count, std::vector<int32_t>& runs) {
  MathClasses& m = e.classes();
  if (count <= 16) {
    Z rest(e), low(m);
    for (uint64_t i = 0; i < count; ++i) {
      low = rest;
      low %= Z(m, 1 << 30);
      int32_t v = 0;
      low.toInt(v);
      runs.push_back(v);
      rest >>= 30;
    }
    return;
  }
  uint64_t half = count / 2;
  uint32_t shift = static_cast<uint32_t>(30 * half);
  Z high = e >> shift;
  bitRuns(e - (high << shift), half, runs);
  bitRuns(high, count - half, runs);
}

// log2(n!) from the log-gamma function, a little over.
double factorialBits(double n) { return factorialBitsDouble(n); }

}  // namespace

Z gcdOf(const Z& a, const Z& b) {
  if (a.sign() == 0) return absolute(b);
  if (b.sign() == 0) return absolute(a);
  checkGcdBound(a, b, "gcd()");
  Fraction f(a.classes(), a, b);
  f.canonicalize();
  // a / b in lowest terms is (a / g) / (b / g).
  return absolute(a / f.numerator());
}

Z lcmOf(const Z& a, const Z& b) {
  if (a.sign() == 0 || b.sign() == 0) return Z(a.classes(), 0);
  checkGcdBound(a, b, "lcm()");
  Z g = gcdOf(a, b);
  Z q = absolute(a) / g;
  if (!productFits(q.bits(), b.bits()))
    a.classes().fail("lcm() would pass the result bound of " + power2(max_result_bits) + " bits");
  return q * absolute(b);
}

Z powmodOf(const Z& base, const Z& exponent, const Z& modulus) {
  MathClasses& m = base.classes();
  Z mod = absolute(modulus);
  uint64_t mod_bits = mod.bits();
  uint64_t exp_bits = exponent.bits();
  if (!productFits(mod_bits, mod_bits))
    m.fail("powmod() would pass the result bound: the modulus may hold up to " + power2(max_result_bits / 2) +
           " bits");
  // The work grows with the exponent's bits times a product of the
  // modulus's size; beyond the bound a call would hold the shell for long.
  double words = static_cast<double>((mod_bits + 63) / 64);
  if (static_cast<double>(exp_bits) * words * std::sqrt(words) > max_powmod_work)
    m.fail("powmod() is bounded in work: the exponent's bits times (the modulus's 64-bit words)^1.5 may be at "
           "most 3*10^7");
  Z r(m, 1);
  r %= mod;
  Z b = base % mod;
  // The exponent's bits from the top, in runs of 30.
  std::vector<int32_t> runs;
  bitRuns(exponent, (exp_bits + 29) / 30, runs);
  for (size_t i = runs.size(); i-- > 0;) {
    for (int bit = 29; bit >= 0; --bit) {
      r *= r;
      r %= mod;
      if (runs[i] >> bit & 1) {
        r *= b;
        r %= mod;
      }
    }
  }
  if (modulus.sign() < 0 && r.sign() != 0) r += modulus;
  return r;
}

void sqrtRem(const Z& n, Z& s, Z& r, bool remainder) {
  MathClasses& m = n.classes();
  uint64_t bits = n.bits();
  if (bits <= 52) {
    double d = n.toDouble();
    int64_t root = static_cast<int64_t>(std::sqrt(d));
    int64_t v = static_cast<int64_t>(d);
    while (root * root > v) --root;
    while ((root + 1) * (root + 1) <= v) ++root;
    s = Z(m, static_cast<int32_t>(root));
    r = Z(m, static_cast<uint64_t>(v - root * root), false);
    return;
  }
  // n = high 2^(2k) + a1 2^k + a0 with high of at least half the bits:
  // from high's root s' and remainder r', the root is s' 2^k + q for q the
  // quotient of (r' 2^k + a1) by 2 s', at most one too large (s' is at
  // least 2^(k-1), so this is one Newton step from s' 2^k).
  uint32_t k = static_cast<uint32_t>(bits / 4);
  Z high = n >> (2 * k);
  Z root(m), rest(m);
  sqrtRem(high, root, rest, true);
  high <<= 2 * k;
  Z low = std::move(high);
  low.negate();
  low += n;
  Z a1 = low >> k;
  rest <<= k;
  Z num = std::move(rest);
  num += a1;
  Z twice = root << 1;
  Z q = num / twice;
  root <<= k;
  s = std::move(root);
  s += q;
  if (!remainder) return;
  a1 <<= k;
  Z a0 = std::move(a1);
  a0.negate();
  a0 += low;
  Z u = q * twice;
  u.negate();
  u += num;
  u <<= k;
  r = std::move(u);
  r += a0;
  r -= q * q;
  while (r.sign() < 0) {
    r += s;
    r += s;
    r -= 1;
    s -= 1;
  }
}

Z isqrtOf(const Z& n) {
  Z s(n.classes()), r(n.classes());
  sqrtRem(n, s, r, true);
  return s;
}

Z factorialOf(MathClasses& m, const Z& n) {
  if (n.sign() < 0) m.fail("factorial() is defined for 0 and above, not for a negative number");
  int32_t v = 0;
  if (!n.toInt(v) || v > max_factorial)
    m.fail("factorial() takes n up to " + std::to_string(max_factorial) + " (a time bound; n! then has " +
           std::to_string(static_cast<int64_t>(factorialBits(max_factorial))) + " bits)");
  uint32_t u = static_cast<uint32_t>(v);
  Z f = oddFactorial(m, u, oddPrimes(u));
  // n! holds the factor 2 n - popcount(n) times.
  return f <<= u - static_cast<uint32_t>(__builtin_popcount(u));
}

Z binomialOf(const Z& n, const Z& k) {
  MathClasses& m = n.classes();
  if (n.sign() < 0 || k.sign() < 0) m.fail("binomial(n, k) is defined for n and k of 0 and above");
  if (k.compare(n) > 0) return Z(m, 0);
  Z other = n - k;
  const Z& small = other.compare(k) < 0 ? other : k;
  if (small.sign() == 0) return Z(m, 1);
  int32_t count = 0;
  if (!small.toInt(count) || count > max_binomial)
    m.fail("binomial(n, k) takes min(k, n - k) up to " + std::to_string(max_binomial) + " (a time bound)");
  if (static_cast<double>(count) * static_cast<double>(n.bits()) > static_cast<double>(max_result_bits) - 64)
    m.fail("binomial() would pass the result bound of " + power2(max_result_bits) + " bits");
  // (n - k + 1) ... n / k!, both by product trees.
  int32_t top = 0;
  Z numerator(m);
  if (n.toInt(top)) {
    std::vector<uint32_t> factors;
    for (int64_t i = static_cast<int64_t>(top) - count + 1; i <= top; ++i) factors.push_back(static_cast<uint32_t>(i));
    numerator = product(m, factors, 0, factors.size());
  } else {
    numerator = rangeProduct(n - small, static_cast<uint32_t>(count));
  }
  return numerator / factorialOf(m, small);
}

bool isprimeOf(const Z& n) {
  MathClasses& m = n.classes();
  if (n.compare(2) < 0) return false;
  if (n.bits() > max_isprime_bits)
    m.fail("isprime() tests numbers of up to " + power2(max_isprime_bits) + " bits");
  static const int32_t primes[] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59,
                                   61, 67, 71, 73, 79, 83, 89, 97, 101, 103, 107, 109, 113, 127};
  int32_t small = 0;
  if (n.toInt(small) && small <= 127 * 127) {
    for (int32_t p : primes)
      if (small % p == 0) return small == p;
    return true;
  }
  for (int32_t p : primes)
    if ((n % Z(m, p)).sign() == 0) return false;
  // Miller-Rabin to the prime bases 2 to 41, which no composite below
  // 3317044064679887385961981 passes; above it, to the bases up to 61.
  Z below(n);
  below -= 1;
  Z d(below);
  uint32_t s = 0;
  while (!d.odd()) {
    d >>= 1;
    ++s;
  }
  Z bound = Z(m, 3317044064679887ull, false) * Z(m, 1000000000);
  bound += 385961981;
  bool deterministic = n.compare(bound) < 0;
  size_t bases = deterministic ? 13 : 18;
  for (size_t i = 0; i < bases; ++i) {
    Z x = powmodOf(Z(m, primes[i]), d, n);
    if (x.compare(1) == 0 || x.compare(below) == 0) continue;
    bool witness = true;
    for (uint32_t r = 1; r < s && witness; ++r) {
      x *= x;
      x %= n;
      if (x.compare(below) == 0) witness = false;
    }
    if (witness) return false;
  }
  return true;
}

Z roundReal(const Real& x, Rounding how) {
  MathClasses& m = x.num.classes();
  Z num(x.num), den(x.den);
  if (x.exp > 0) {
    if (static_cast<double>(num.bits()) + static_cast<double>(x.exp) > static_cast<double>(max_result_bits))
      m.fail("the integer would pass the result bound of " + power2(max_result_bits) + " bits");
    num <<= static_cast<uint32_t>(x.exp);
  } else if (x.exp < 0) {
    // Beyond a few bits below the numerator the value lies within (-1/2, 1/2).
    if (static_cast<uint64_t>(-x.exp) > num.bits() + 2) {
      int s = num.sign();
      int32_t r = how == Rounding::floor ? (s < 0 ? -1 : 0) : how == Rounding::ceil ? (s > 0 ? 1 : 0) : 0;
      return Z(m, r);
    }
    den <<= static_cast<uint32_t>(-x.exp);
  }
  if (how == Rounding::ceil) num.negate();
  if (how == Rounding::trunc && num.sign() < 0) {
    num.negate();
    return (num / den).negate();
  }
  Z q = num / den;
  if (how == Rounding::ceil) q.negate();
  if (how == Rounding::round) {
    Z twice = num % den;
    twice <<= 1;
    int c = twice.compare(den);
    if (c > 0 || (c == 0 && q.odd())) q += 1;
  }
  return q;
}

void fractionOf(const Real& x, Z& num, Z& den) {
  MathClasses& m = x.num.classes();
  num = x.num;
  den = x.den;
  if (x.exp != 0 && num.sign() != 0) {
    // A power of two: take the twos of the other part first.
    Z low(num);
    low.negate();
    m.bridge.operate(low.get(), Op::band, num.get());
    uint64_t twos = low.bits() - 1;
    int64_t e = x.exp;
    if (e < 0) {
      uint64_t drop = std::min<uint64_t>(twos, static_cast<uint64_t>(-e));
      num >>= static_cast<uint32_t>(drop);
      e += static_cast<int64_t>(drop);
    }
    uint64_t grow = static_cast<uint64_t>(e < 0 ? -e : e);
    Z& part = e < 0 ? den : num;
    if (static_cast<double>(part.bits()) + static_cast<double>(grow) > static_cast<double>(max_result_bits))
      m.fail("the fraction's part would pass the result bound of " + power2(max_result_bits) + " bits");
    part <<= static_cast<uint32_t>(grow);
  }
  if (den.compare(1) == 0) return;
  checkGcdBound(num, den, "the fraction in lowest terms");
  Fraction f(m, num, den);
  f.canonicalize();
  num = f.numerator();
  den = f.denominator();
}

}  // namespace shell
