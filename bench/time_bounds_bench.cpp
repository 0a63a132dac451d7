// The slowest operations a script can make, each at the largest size its
// bound admits, called as a host calls them (through the loaded plug-in's
// table). Each should take about 10 s or less; docs/testing.md lists the figures.
// Run: build/ravlo-time-bounds-bench (about two minutes, several GB).
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/host.h"
#include "host/host_string.h"
#include "host/plugin_loader.h"
#include "interface/object.h"
#include "tests/support/number_layout.h"

namespace {

// Positions of the table that the benchmarks call.
enum : int { pos_new_object = 3, pos_operator = 36, pos_to_string = 48, pos_operator_i = 50 };

// The bounds under test (numbers/limits.h, numbers/bigfloat.h) and the
// longest text a string holds.
constexpr unsigned long result_bits = 1UL << 29;
constexpr unsigned long gcd_bits = 1UL << 25;
constexpr unsigned long part_bits = 1UL << 28;
constexpr unsigned long division_bits = 1UL << 28;
constexpr unsigned long precision_bits = 1UL << 29;
constexpr unsigned long string_bytes = 0x00FFFFFF;

template <class R, class... A>
R callAt(void* object, int pos, A... args) {
  using Fn = R (*)(void*, A...);
  return reinterpret_cast<Fn>((*reinterpret_cast<void***>(object))[pos])(object, args...);
}

struct Loaded {
  Host host;
  PluginLoader plugin;
  gmp_randstate_t random;
  Loaded() {
    if (!plugin.open(defaultPluginPath())) {
      std::fprintf(stderr, "%s\n", plugin.error().c_str());
      std::exit(1);
    }
    plugin.init(&host);
    gmp_randinit_default(random);
    gmp_randseed_ui(random, 13);
  }
  ZOM_Object* make(const char* name) {
    ZOM_Object* templ = host.zomGetClassTemplateByID(host.zomGetClassIDByName(name));
    return templ ? callAt<ZOM_Object*>(templ, pos_new_object) : nullptr;
  }
  // A random integer of exactly `bits` bits.
  void randomBits(mpz_ptr z, unsigned long bits) {
    mpz_urandomb(z, random, bits);
    mpz_setbit(z, bits - 1);
  }
  // A BigRat that knows its value may not be in lowest terms (set by a
  // text), so that "canonicalize" and the text form run the gcd.
  ZOM_Object* unreducedRat() {
    ZOM_Object* r = make("BigRat");
    HostString s;
    s.copy("2/4");
    uint32_t count = callAt<uint32_t>(r, 9);
    const char** names = callAt<const char**>(r, 10);
    void** entries = callAt<void**>(r, 16);
    for (uint32_t i = 0; i < count; ++i) {
      if (std::string(names[i]) != "setString") continue;
      ZOM_Cell cell;
      cell.object = &s;
      _zommemptr cells;
      cells.cells = &cell;
      reinterpret_cast<int32_t (*)(void*, _zommemptr)>(entries[i])(r, cells);
    }
    return r;
  }
  void randomFraction(mpq_ptr q, unsigned long bits) {
    randomBits(mpq_numref(q), bits);
    randomBits(mpq_denref(q), bits);
    mpz_setbit(mpq_denref(q), 0);
  }
  // A BigFloat at `precision` bits whose mantissa fills it.
  ZOM_Object* fullFloat(unsigned long precision) {
    ZOM_Object* f = make("BigFloat");
    callMethodInt(f, "setPrecision", static_cast<int32_t>(precision));
    mpz_t m;
    mpz_init(m);
    randomBits(m, precision);
    mpf_set_z(bigFloatValue(f), m);
    mpf_div_2exp(bigFloatValue(f), bigFloatValue(f), precision / 2);
    mpz_clear(m);
    return f;
  }
  void callMethodInt(ZOM_Object* o, const char* name, int32_t n) {
    uint32_t count = callAt<uint32_t>(o, 9);
    const char** names = callAt<const char**>(o, 10);
    void** entries = callAt<void**>(o, 16);
    for (uint32_t i = 0; i < count; ++i) {
      if (std::string(names[i]) != name) continue;
      ZOM_Cell cell;
      cell.word = 0;
      cell.i = n;
      _zommemptr cells;
      cells.cells = &cell;
      reinterpret_cast<void (*)(void*, _zommemptr)>(entries[i])(o, cells);
    }
  }
  void callMethod(ZOM_Object* o, const char* name) {
    uint32_t count = callAt<uint32_t>(o, 9);
    const char** names = callAt<const char**>(o, 10);
    void** entries = callAt<void**>(o, 16);
    for (uint32_t i = 0; i < count; ++i)
      if (std::string(names[i]) == name) reinterpret_cast<void (*)(void*)>(entries[i])(o);
  }
};

Loaded& loaded() {
  static Loaded* instance = new Loaded();
  return *instance;
}

void destroy(ZOM_Object* o) { callAt<void>(o, 0, 1u); }

void withObject(ZOM_Object* o, int32_t code, ZOM_Object* operand) {
  ZOM_Value record;
  record.deleteFlag = 0;
  callAt<void>(o, pos_operator, code, operand, &record);
}

// A decimal text of `digits` digits.
std::string digitsText(size_t digits, const char* tail = "") {
  std::string s;
  s.reserve(digits + 16);
  for (size_t i = 0; i < digits; ++i) s.push_back(static_cast<char>('1' + (i * 7 + i / 3) % 9));
  if (digits > 1) s.insert(1, ".");
  return s + tail;
}

// --- BigInt: values up to 2^29 bits ---

void BigIntDivisionAtTheResultBound(benchmark::State& state) {
  Loaded& l = loaded();
  ZOM_Object* a = l.make("BigInt");
  ZOM_Object* b = l.make("BigInt");
  l.randomBits(bigIntValue(a), result_bits);
  l.randomBits(bigIntValue(b), result_bits / 2);
  for (auto _ : state) withObject(a, ZOM_OP_DIV, b);
  destroy(a);
  destroy(b);
}

void BigIntProductAtTheResultBound(benchmark::State& state) {
  Loaded& l = loaded();
  ZOM_Object* a = l.make("BigInt");
  ZOM_Object* b = l.make("BigInt");
  l.randomBits(bigIntValue(a), result_bits / 2 - GMP_NUMB_BITS);
  l.randomBits(bigIntValue(b), result_bits / 2 - GMP_NUMB_BITS);
  for (auto _ : state) withObject(a, ZOM_OP_MUL, b);
  state.counters["bits"] = static_cast<double>(mpz_sizeinbase(bigIntValue(a), 2));
  destroy(a);
  destroy(b);
}

// The longest decimal text a string holds: 16,777,213 digits.
void BigIntTextOfTheLongestString(benchmark::State& state) {
  Loaded& l = loaded();
  ZOM_Object* a = l.make("BigInt");
  std::string text = digitsText(string_bytes - 2);
  text.erase(1, 1);
  mpz_set_str(bigIntValue(a), text.c_str(), 10);
  HostString s;
  uint32_t written = 0;
  for (auto _ : state) written = callAt<uint32_t>(a, pos_to_string, static_cast<ZOM_String*>(&s));
  if (!written) state.SkipWithError("no text");
  destroy(a);
}

void BigIntReadingTheLongestString(benchmark::State& state) {
  Loaded& l = loaded();
  ZOM_Object* a = l.make("BigInt");
  std::string text = digitsText(string_bytes - 2);
  text.erase(1, 1);
  HostString s;
  s.copy(text.c_str());
  for (auto _ : state) withObject(a, ZOM_OP_ASSIGN, &s);
  if (mpz_sgn(bigIntValue(a)) == 0) state.SkipWithError("not read");
  destroy(a);
}

// --- BigRat: parts up to 2^28 bits, gcds on up to 2^25 bits ---

void BigRatSumAtTheGcdBound(benchmark::State& state) {
  Loaded& l = loaded();
  ZOM_Object* a = l.make("BigRat");
  ZOM_Object* b = l.make("BigRat");
  l.randomFraction(bigRatValue(a), gcd_bits / 4 - GMP_NUMB_BITS);
  l.randomFraction(bigRatValue(b), gcd_bits / 4 - GMP_NUMB_BITS);
  mpq_t before;
  mpq_init(before);
  mpq_set(before, bigRatValue(a));
  for (auto _ : state) withObject(a, ZOM_OP_ADD, b);
  if (mpq_equal(before, bigRatValue(a))) state.SkipWithError("refused");
  mpq_clear(before);
  destroy(a);
  destroy(b);
}

void BigRatProductAtTheGcdBound(benchmark::State& state) {
  Loaded& l = loaded();
  ZOM_Object* a = l.make("BigRat");
  ZOM_Object* b = l.make("BigRat");
  // The cross gcds on the larger parts: numerator of one, denominator of the other.
  l.randomBits(mpq_numref(bigRatValue(a)), gcd_bits / 2 - 2 * GMP_NUMB_BITS);
  mpz_set_ui(mpq_denref(bigRatValue(a)), 3);
  mpz_set_ui(mpq_numref(bigRatValue(b)), 5);
  l.randomBits(mpq_denref(bigRatValue(b)), gcd_bits / 2 - 2 * GMP_NUMB_BITS);
  for (auto _ : state) withObject(a, ZOM_OP_MUL, b);
  destroy(a);
  destroy(b);
}

void BigRatCanonicalizeAtTheGcdBound(benchmark::State& state) {
  Loaded& l = loaded();
  ZOM_Object* a = l.unreducedRat();
  l.randomFraction(bigRatValue(a), gcd_bits / 2 - GMP_NUMB_BITS);
  for (auto _ : state) l.callMethod(a, "canonicalize");
  destroy(a);
}

void BigRatTextAtTheGcdBound(benchmark::State& state) {
  Loaded& l = loaded();
  ZOM_Object* a = l.unreducedRat();
  l.randomFraction(bigRatValue(a), gcd_bits / 2 - GMP_NUMB_BITS);
  HostString s;
  uint32_t written = 0;
  for (auto _ : state) written = callAt<uint32_t>(a, pos_to_string, static_cast<ZOM_String*>(&s));
  if (!written) state.SkipWithError("no text");
  destroy(a);
}

void BigRatComparisonAtThePartBound(benchmark::State& state) {
  Loaded& l = loaded();
  ZOM_Object* a = l.make("BigRat");
  ZOM_Object* b = l.make("BigRat");
  l.randomFraction(bigRatValue(a), part_bits);
  l.randomFraction(bigRatValue(b), part_bits);
  for (auto _ : state) withObject(a, ZOM_OP_CLT, b);
  destroy(a);
  destroy(b);
}

// --- BigFloat: precision up to 2^29 bits, division up to 2^28 ---

void BigFloatDivisionAtTheDivisionBound(benchmark::State& state) {
  Loaded& l = loaded();
  ZOM_Object* a = l.fullFloat(division_bits);
  ZOM_Object* b = l.fullFloat(division_bits);
  for (auto _ : state) withObject(a, ZOM_OP_DIV, b);
  destroy(a);
  destroy(b);
}

void BigFloatFractionAtTheDivisionBound(benchmark::State& state) {
  Loaded& l = loaded();
  ZOM_Object* a = l.fullFloat(division_bits);
  ZOM_Object* q = l.make("BigRat");
  l.randomFraction(bigRatValue(q), part_bits);
  for (auto _ : state) withObject(a, ZOM_OP_ASSIGN, q);
  destroy(a);
  destroy(q);
}

void BigFloatProductAtThePrecisionBound(benchmark::State& state) {
  Loaded& l = loaded();
  ZOM_Object* a = l.fullFloat(precision_bits);
  ZOM_Object* b = l.fullFloat(precision_bits);
  for (auto _ : state) withObject(a, ZOM_OP_MUL, b);
  destroy(a);
  destroy(b);
}

// The longest text a string holds: digits + 17 bytes.
void BigFloatTextAtThePrecisionBound(benchmark::State& state) {
  Loaded& l = loaded();
  ZOM_Object* a = l.fullFloat(precision_bits);
  l.callMethodInt(a, "setDigits", static_cast<int32_t>(string_bytes - 17));
  HostString s;
  uint32_t written = 0;
  for (auto _ : state) written = callAt<uint32_t>(a, pos_to_string, static_cast<ZOM_String*>(&s));
  if (!written) state.SkipWithError("no text");
  destroy(a);
}

// The longest text at the largest precision, with no digits after the
// point: a multiplication by a power of ten.
void BigFloatReadingTheLongestString(benchmark::State& state) {
  Loaded& l = loaded();
  ZOM_Object* a = l.fullFloat(precision_bits);
  std::string text = digitsText(string_bytes - 16, "e123456");
  text.erase(1, 1);
  HostString s;
  s.copy(text.c_str());
  mpf_t before;
  mpf_init(before);
  mpf_set(before, bigFloatValue(a));
  for (auto _ : state) withObject(a, ZOM_OP_ASSIGN, &s);
  if (mpf_cmp(before, bigFloatValue(a)) == 0) state.SkipWithError("refused");
  mpf_clear(before);
  destroy(a);
}

// A text that divides, at the division bound: the digits after the point
// and the negative exponent make one division by a power of ten.
void BigFloatReadingADividingStringAtTheDivisionBound(benchmark::State& state) {
  Loaded& l = loaded();
  ZOM_Object* a = l.fullFloat(division_bits);
  HostString s;
  s.copy(digitsText(string_bytes - 16, "e-123456").c_str());
  mpf_t before;
  mpf_init(before);
  mpf_set(before, bigFloatValue(a));
  for (auto _ : state) withObject(a, ZOM_OP_ASSIGN, &s);
  if (mpf_cmp(before, bigFloatValue(a)) == 0) state.SkipWithError("refused");
  mpf_clear(before);
  destroy(a);
}

#define TIME_BOUND(name) BENCHMARK(name)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()
TIME_BOUND(BigIntDivisionAtTheResultBound);
TIME_BOUND(BigIntProductAtTheResultBound);
TIME_BOUND(BigIntTextOfTheLongestString);
TIME_BOUND(BigIntReadingTheLongestString);
TIME_BOUND(BigRatSumAtTheGcdBound);
TIME_BOUND(BigRatProductAtTheGcdBound);
TIME_BOUND(BigRatCanonicalizeAtTheGcdBound);
TIME_BOUND(BigRatTextAtTheGcdBound);
TIME_BOUND(BigRatComparisonAtThePartBound);
TIME_BOUND(BigFloatDivisionAtTheDivisionBound);
TIME_BOUND(BigFloatFractionAtTheDivisionBound);
TIME_BOUND(BigFloatProductAtThePrecisionBound);
TIME_BOUND(BigFloatTextAtThePrecisionBound);
TIME_BOUND(BigFloatReadingTheLongestString);
TIME_BOUND(BigFloatReadingADividingStringAtTheDivisionBound);

}  // namespace

BENCHMARK_MAIN();
