// The time bounds: an operation that would hold the host for long is
// refused and leaves the value as it was; just within its bound it is
// carried out. The values are built so that the operations within the
// bounds take no time here: a gcd with a small part, a division by a small
// divisor (bench/time_bounds_bench.cpp times the slow cases).
#include <gmp.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "tests/support/positions.h"
#include "tests/support/rational_fixture.h"

namespace {

// The bounds as docs/reference.md states them ("Time bounds"): a build on
// 64-bit limbs has the first column, one on 32-bit limbs (the 32-bit Linux
// build, the DLL) the second.
struct TimeBounds {
  uint64_t gcd, part, division, float_product, int_division, radix_text, float_text, text_power;
};
constexpr TimeBounds bounds_64 = {1u << 25, 1u << 28, 1u << 28, 1u << 29, 3u << 27, 1u << 29, 3u << 24, 1u << 27};
constexpr TimeBounds bounds_32 = {1u << 24, 1u << 27, 3u << 25, 3u << 26, 3u << 26, 3u << 23, 1u << 24, 3u << 24};
constexpr TimeBounds bound = GMP_NUMB_BITS == 64 ? bounds_64 : bounds_32;

constexpr mp_bitcnt_t gcd_bound = bound.gcd;
constexpr unsigned long division_bound = static_cast<unsigned long>(bound.division);
constexpr mp_bitcnt_t part_bound = bound.part;
// The largest precision a BigFloat takes, and the most bytes a string holds.
constexpr uint64_t max_precision = uint64_t{1} << 29;
constexpr uint64_t string_bytes = 0x00FFFFFF;

using TimeBoundTest = RationalTest;

// 2^bit * 3 / 6: a fraction with a common factor that a gcd removes.
void setNotInLowestTerms(ZOM_Object* r, mp_bitcnt_t bit) {
  mpq_ptr q = bigRatValue(r);
  mpz_set_ui(mpq_numref(q), 3);
  mpz_mul_2exp(mpq_numref(q), mpq_numref(q), bit);
  mpz_set_ui(mpq_denref(q), 6);
}

// Whether a fraction holds num/den as stored (without writing a large one out).
bool isFraction(ZOM_Object* r, unsigned long num, unsigned long den) {
  return mpz_cmp_ui(mpq_numref(bigRatValue(r)), num) == 0 && mpz_cmp_ui(mpq_denref(bigRatValue(r)), den) == 0;
}

}  // namespace

TEST_F(TimeBoundTest, FractionsBeyondTheGcdBoundAreNeitherReducedNorWritten) {
  // The parts count by whole limbs: 3 * 2^bit has bit + 2 bits, 6 one limb.
  struct {
    const char* what;
    mp_bitcnt_t bit;
    bool within;  // for the gcd of the two parts
    bool sum_within;  // for the gcds of a sum with 1/3: two limbs more
    bool text;        // check the text form (a quick one)
  } cases[] = {
      {"parts well within", 1000, true, true, true},
      {"parts exactly at the bound", gcd_bound - 2 * GMP_NUMB_BITS - 8, true, false, false},
      {"sum exactly at the bound", gcd_bound - 4 * GMP_NUMB_BITS - 8, true, true, false},
      {"parts a limb beyond the bound", gcd_bound - 8, false, false, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZOM_Object* r = rat("2/4");  // known not to be in lowest terms
    setNotInLowestTerms(r, c.bit);
    mpq_t before;
    mpq_init(before);
    mpq_set(before, bigRatValue(r));

    callVoid(r, "canonicalize");
    if (c.within) {
      EXPECT_EQ(mpz_cmp_ui(mpq_denref(bigRatValue(r)), 1), 0) << "3 * 2^bit / 6 is 2^(bit - 1)";
      EXPECT_EQ(mpz_scan1(mpq_numref(bigRatValue(r)), 0), c.bit - 1);
      mpq_set(bigRatValue(r), before);
    } else {
      EXPECT_TRUE(mpz_cmp(mpq_numref(bigRatValue(r)), mpq_numref(before)) == 0 &&
                  mpz_cmp(mpq_denref(bigRatValue(r)), mpq_denref(before)) == 0)
          << "refused: numerator and denominator as they were";
    }

    // The text form reduces first: beyond the bound there is none, and the
    // string keeps its text.
    if (c.text) {
      HostString* s = text("kept");
      uint32_t written = callAt<uint32_t>(r, pos_zomToString, static_cast<ZOM_String*>(s));
      EXPECT_EQ(written, c.within ? 1u : 0u);
      if (!c.within) {
        EXPECT_TRUE(s->buffer && std::strcmp(s->buffer, "kept") == 0);
        EXPECT_TRUE(mpz_cmp(mpq_denref(bigRatValue(r)), mpq_denref(before)) == 0);
      }
    }

    // Arithmetic with another fraction: the four parts count together.
    mpq_set(bigRatValue(r), before);
    ZOM_Object* third = rat("1/3");
    ZOM_Value record = poisonedRecord();
    callAt<void>(r, pos_zomOperator, int32_t{ZOM_OP_ADD}, third, &record);
    EXPECT_EQ(mpq_equal(bigRatValue(r), before) != 0, !c.sum_within);
    EXPECT_TRUE(isPoisoned(record));
    mpq_clear(before);
  }
}

TEST_F(TimeBoundTest, ArithmeticWithAnIntCountsItsPartsWithTheFraction) {
  // n/1 counts one limb for each part, none for a numerator 0; the value here
  // is 2^(bits - 1) / 1 with its numerator of `limbs` limbs.
  constexpr long total = static_cast<long>(gcd_bound / GMP_NUMB_BITS);
  struct {
    const char* what;
    long limbs;
    int32_t code;
    int32_t n;
    bool carried_out;
  } cases[] = {
      {"sum exactly at the bound", total - 3, ZOM_OP_ADD, 5, true},
      {"sum a limb beyond", total - 2, ZOM_OP_ADD, 5, false},
      {"difference a limb beyond", total - 2, ZOM_OP_SUB, -5, false},
      {"product by 0 exactly at the bound", total - 2, ZOM_OP_MUL, 0, true},
      {"product a limb beyond", total - 2, ZOM_OP_MUL, 3, false},
      {"product two limbs beyond", total - 1, ZOM_OP_MUL, 0, false},
      {"quotient exactly at the bound", total - 3, ZOM_OP_DIV, -7, true},
      {"quotient a limb beyond", total - 2, ZOM_OP_DIV, 7, false},
  };
  ZOM_Object* r = rat("1");
  mpq_t before, expected;
  mpq_init(before);
  mpq_init(expected);
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    mpq_set_ui(bigRatValue(r), 0, 1);
    mpz_setbit(mpq_numref(bigRatValue(r)), static_cast<mp_bitcnt_t>(c.limbs) * GMP_NUMB_BITS - 1);
    ASSERT_EQ(mpz_size(mpq_numref(bigRatValue(r))), static_cast<size_t>(c.limbs));
    mpq_set(before, bigRatValue(r));
    mpq_set_si(expected, c.n, 1);
    switch (c.code) {
      case ZOM_OP_ADD: mpq_add(expected, before, expected); break;
      case ZOM_OP_SUB: mpq_sub(expected, before, expected); break;
      case ZOM_OP_MUL: mpq_mul(expected, before, expected); break;
      default: mpq_div(expected, before, expected); break;
    }
    ZOM_Value record = poisonedRecord();
    callAt<void>(r, pos_zomOperatorI, c.code, c.n, &record);
    EXPECT_TRUE(mpq_equal(bigRatValue(r), c.carried_out ? expected : before) != 0);
    EXPECT_TRUE(isPoisoned(record));
  }
  mpq_clear(before);
  mpq_clear(expected);
}

TEST_F(TimeBoundTest, AnIntegerOfAnySizeIsInLowestTerms) {
  ZOM_Object* r = rat("2/4");  // known not to be in lowest terms
  mpz_set_ui(mpq_numref(bigRatValue(r)), 0);
  mpz_setbit(mpq_numref(bigRatValue(r)), gcd_bound * 4);
  mpz_set_ui(mpq_denref(bigRatValue(r)), 1);
  callVoid(r, "canonicalize");
  EXPECT_EQ(mpz_scan1(mpq_numref(bigRatValue(r)), 0), gcd_bound * 4);
  EXPECT_EQ(mpz_cmp_ui(mpq_denref(bigRatValue(r)), 1), 0);
  // Base 2: the text is its bits, within the string's size.
  callIntArg(r, "setBase", 2);
  HostString* s = text(nullptr);
  EXPECT_EQ(callAt<uint32_t>(r, pos_zomToString, static_cast<ZOM_String*>(s)), 0u) << "longer than a string holds";
}

TEST_F(TimeBoundTest, BigFloatDividesOnlyUpToTheDivisionBound) {
  ZOM_Object* three = bigFloat(3);
  ZOM_Object* rational = rat("1/3");
  for (unsigned long precision : {division_bound, division_bound + 1}) {
    SCOPED_TRACE(precision);
    bool within = precision <= division_bound;
    ZOM_Object* f = own(make("BigFloat"));
    callIntArg(f, "setPrecision", static_cast<int32_t>(precision));
    mpf_set_ui(bigFloatValue(f), 1);
    // By a BigFloat of one limb: quick within the bound.
    callAt<void>(f, pos_zomOperator, int32_t{ZOM_OP_DIV}, three, static_cast<ZOM_Value*>(nullptr));
    EXPECT_EQ(mpf_cmp_ui(bigFloatValue(f), 1) != 0, within);
    if (within) {
      EXPECT_LT(mpf_cmp_d(bigFloatValue(f), 0.34), 0);
    }
    // The quotient of a fraction's parts is a division too.
    mpf_set_ui(bigFloatValue(f), 1);
    callAt<void>(f, pos_zomOperator, int32_t{ZOM_OP_ASSIGN}, rational, static_cast<ZOM_Value*>(nullptr));
    EXPECT_EQ(mpf_cmp_ui(bigFloatValue(f), 1) != 0, within);
    // The single-word division takes no time at any precision.
    mpf_set_ui(bigFloatValue(f), 1);
    callAt<void>(f, pos_zomOperatorI, int32_t{ZOM_OP_DIV}, int32_t{4}, static_cast<ZOM_Value*>(nullptr));
    EXPECT_EQ(mpf_cmp_d(bigFloatValue(f), 0.25), 0);
  }
}

// A part of a fraction holds at most 2^28 bits (its comparisons multiply
// the parts): the setters, assigning a BigInt and the shifts refuse more.
TEST_F(TimeBoundTest, FractionPartsStayWithinThePartBound) {
  struct {
    const char* what;
    mp_bitcnt_t bits;
    bool within;
  } cases[] = {
      {"a part of 2^28 bits", part_bound, true},
      {"a limb more", part_bound + GMP_NUMB_BITS, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZOM_Object* big = own(make("BigInt"));
    mpz_setbit(bigIntValue(big), c.bits - 1);
    for (const char* setter : {"setNumerator", "setDenumerator"}) {
      SCOPED_TRACE(setter);
      ZOM_Object* r = rat("2/3");
      EXPECT_EQ(callObjectArg(r, setter, big), c.within ? 1 : 0);
      EXPECT_EQ(isFraction(r, 2, 3), !c.within);
    }
    ZOM_Object* r = rat("2/3");
    callAt<void>(r, pos_zomOperator, int32_t{ZOM_OP_ASSIGN}, big, static_cast<ZOM_Value*>(nullptr));
    EXPECT_EQ(isFraction(r, 2, 3), !c.within) << "assigned";
    // 1/3 shifted left to a numerator of that many bits.
    ZOM_Object* s = rat("1/3");
    callAt<void>(s, pos_zomOperatorI, int32_t{ZOM_OP_SHL}, static_cast<int32_t>(c.bits - 1),
                 static_cast<ZOM_Value*>(nullptr));
    EXPECT_EQ(isFraction(s, 1, 3), !c.within) << "shifted";
  }
}

// Reading a text whose exponent is not the count of its digits after the
// point multiplies or divides by a power of the base at the value's
// precision: beyond the text power bound it is refused.
TEST_F(TimeBoundTest, BigFloatReadsTextsWithAPowerOnlyUpToTheTextPowerBound) {
  const unsigned long power_bound = static_cast<unsigned long>(bound.text_power);
  struct {
    const char* text;
    bool power;
  } cases[] = {
      {"2.5", true},   {"25e-1", true},  {"-0.125e2", true}, {"2.5e3", true}, {"7@1", true}, {"25e1", true},
      {"25", false},   {"-1.25@2", false}, {"2.5e1", false},  {"0.5e1", false},
  };
  for (unsigned long precision : {power_bound, power_bound + 1}) {
    ZOM_Object* f = own(make("BigFloat"));
    callIntArg(f, "setPrecision", static_cast<int32_t>(precision));
    for (auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.text << " at " << precision << " bits");
      bool read = precision <= power_bound || !c.power;
      mpf_set_ui(bigFloatValue(f), 7);
      HostString* s = text(c.text);
      EXPECT_EQ(callObjectArg(f, "setString", s), read ? 1 : 0);
      EXPECT_EQ(mpf_cmp_ui(bigFloatValue(f), 7) == 0, !read);
    }
  }
}

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The number of digits of a radix that stand for more bits than `bits`:
// the shortest text beyond a radix bound.
size_t digitsBeyond(uint64_t bits, int radix) {
  return static_cast<size_t>(std::floor(static_cast<double>(bits) / std::log2(radix))) + 1;
}

}  // namespace

// A BigInt beyond the division bound is divided by a BigInt of one limb
// only; by a longer divisor it is refused, quotient and remainder alike.
TEST_F(TimeBoundTest, BigIntDividesLargeValuesOnlyByOneLimb) {
  ZOM_Object* one_limb = own(make("BigInt"));
  mpz_set_ui(bigIntValue(one_limb), 7);
  ZOM_Object* two_limbs = own(make("BigInt"));
  mpz_setbit(bigIntValue(two_limbs), GMP_NUMB_BITS);
  mpz_add_ui(bigIntValue(two_limbs), bigIntValue(two_limbs), 3);
  struct {
    const char* what;
    uint64_t bits;
    ZOM_Object* divisor;
    bool carried_out;
  } cases[] = {
      {"at the bound, two limbs", bound.int_division, two_limbs, true},
      {"a limb beyond, two limbs", bound.int_division + GMP_NUMB_BITS, two_limbs, false},
      {"a limb beyond, one limb", bound.int_division + GMP_NUMB_BITS, one_limb, true},
  };
  ZOM_Object* v = own(make("BigInt"));
  mpz_t before, expected;
  mpz_init(before);
  mpz_init(expected);
  for (auto& c : cases) {
    for (int32_t code : {int32_t{ZOM_OP_DIV}, int32_t{ZOM_OP_MOD}}) {
      SCOPED_TRACE(testing::Message() << c.what << ", code " << code);
      mpz_set_ui(bigIntValue(v), 0);
      mpz_setbit(bigIntValue(v), c.bits - 1);
      mpz_set(before, bigIntValue(v));
      ZOM_Value record = poisonedRecord();
      callAt<void>(v, pos_zomOperator, code, c.divisor, &record);
      if (code == ZOM_OP_DIV)
        mpz_fdiv_q(expected, before, bigIntValue(c.divisor));
      else
        mpz_fdiv_r(expected, before, bigIntValue(c.divisor));
      EXPECT_EQ(mpz_cmp(bigIntValue(v), c.carried_out ? expected : before), 0);
      EXPECT_TRUE(isPoisoned(record));
    }
  }
  mpz_clear(before);
  mpz_clear(expected);
}

// Texts in a radix that is not a power of two stand for at most the radix
// bound: a longer one is neither read nor written, in radixes that are
// powers of two it is. Where the bound lies beyond what a string holds, a
// string's size refuses first.
TEST_F(TimeBoundTest, TextsInSlowRadixesStayWithinTheRadixBound) {
  for (int radix : {10, 37, 62, 16}) {
    SCOPED_TRACE(radix);
    size_t length = digitsBeyond(bound.radix_text, radix);
    if (length >= string_bytes) {
      SCOPED_TRACE("beyond a string's size: nothing to test");
      continue;
    }
    bool slow = radix != 16;
    std::string digits(length, '1');
    HostString* s = text(digits.c_str());

    ZOM_Object* i = own(make("BigInt"));
    callIntArg(i, "setBase", radix);
    mpz_set_ui(bigIntValue(i), 5);
    EXPECT_EQ(callObjectArg(i, "setString", s), slow ? 0 : 1);
    EXPECT_EQ(mpz_cmp_ui(bigIntValue(i), 5) == 0, slow);

    ZOM_Object* r = rat("2/3");
    callIntArg(r, "setBase", radix);
    EXPECT_EQ(callObjectArg(r, "setString", s), slow ? 0 : 1);
    EXPECT_EQ(callObjectArg(r, "setNumerator", s), slow ? 0 : 1);
    if (slow) {
      EXPECT_TRUE(isFraction(r, 2, 3));
    }

    // Writing: a value of one bit more than the bound (in lowest terms for
    // the BigRat, so that no gcd is needed).
    mpz_set_ui(bigIntValue(i), 0);
    mpz_setbit(bigIntValue(i), bound.radix_text);
    HostString* out = text("kept");
    EXPECT_EQ(callAt<uint32_t>(i, pos_zomToString, static_cast<ZOM_String*>(out)), slow ? 0u : 1u);
    if (slow) {
      EXPECT_STREQ(out->buffer, "kept");
    }
    ZOM_Object* whole = rat("1");
    mpq_set_z(bigRatValue(whole), bigIntValue(i));
    callIntArg(whole, "setBase", radix);
    out = text("kept");
    EXPECT_EQ(callAt<uint32_t>(whole, pos_zomToString, static_cast<ZOM_String*>(out)), slow ? 0u : 1u);
  }
}

// A BigFloat's text in a base that is not a power of two holds digits of
// at most the float text bound.
TEST_F(TimeBoundTest, BigFloatTextsInSlowBasesStayWithinTheTextBound) {
  for (int base : {10, 36, -36, 62, 32}) {
    SCOPED_TRACE(base);
    int radix = base < 0 ? -base : base;
    size_t beyond = digitsBeyond(bound.float_text, radix);
    if (beyond + 17 > string_bytes) continue;  // a string's size refuses first
    ZOM_Object* f = own(make("BigFloat"));
    callIntArg(f, "setPrecision", static_cast<int32_t>(beyond * 6 + 64));  // holds more digits than that
    mpf_set_ui(bigFloatValue(f), 1);
    mpf_div_ui(bigFloatValue(f), bigFloatValue(f), 3);
    callIntArg(f, "setBase", base);
    callIntArg(f, "setDigits", static_cast<int32_t>(beyond));
    HostString* out = text("kept");
    bool slow = radix != 32;
    EXPECT_EQ(callAt<uint32_t>(f, pos_zomToString, static_cast<ZOM_String*>(out)), slow ? 0u : 1u);
    if (slow) {
      EXPECT_STREQ(out->buffer, "kept");
    }
    // One digit fewer is within the bound (in a small radix this is a long
    // conversion, so only where it is quick).
    if (radix >= 36 && bound.float_text <= (uint64_t{1} << 24)) {
      callIntArg(f, "setDigits", static_cast<int32_t>(beyond - 1));
      EXPECT_EQ(callAt<uint32_t>(f, pos_zomToString, static_cast<ZOM_String*>(text(nullptr))), 1u);
    }
  }
}

// A BigFloat divides only by a divisor whose precision is within the
// division bound, as its own precision must be.
TEST_F(TimeBoundTest, BigFloatDividesOnlyByDivisorsWithinTheDivisionBound) {
  for (unsigned long precision : {division_bound, division_bound + 1}) {
    SCOPED_TRACE(precision);
    ZOM_Object* divisor = own(make("BigFloat"));
    callIntArg(divisor, "setPrecision", static_cast<int32_t>(precision));
    mpf_set_ui(bigFloatValue(divisor), 4);
    ZOM_Object* f = bigFloat(1);
    callAt<void>(f, pos_zomOperator, int32_t{ZOM_OP_DIV}, divisor, static_cast<ZOM_Value*>(nullptr));
    EXPECT_EQ(mpf_cmp_d(bigFloatValue(f), precision <= division_bound ? 0.25 : 1.0), 0);
  }
}

// Above the float product bound a BigFloat multiplies only by an int.
TEST_F(TimeBoundTest, BigFloatMultipliesOnlyUpToTheProductBound) {
  ZOM_Object* three = bigFloat(3);
  for (uint64_t precision : {bound.float_product, bound.float_product + 1}) {
    SCOPED_TRACE(precision);
    if (precision > max_precision) continue;  // no value has that precision
    bool within = precision <= bound.float_product;
    ZOM_Object* f = own(make("BigFloat"));
    callIntArg(f, "setPrecision", static_cast<int32_t>(precision));
    mpf_set_ui(bigFloatValue(f), 2);
    callAt<void>(f, pos_zomOperator, int32_t{ZOM_OP_MUL}, three, static_cast<ZOM_Value*>(nullptr));
    EXPECT_EQ(mpf_cmp_ui(bigFloatValue(f), within ? 6 : 2), 0);
    callAt<void>(f, pos_zomOperatorI, int32_t{ZOM_OP_MUL}, int32_t{5}, static_cast<ZOM_Value*>(nullptr));
    EXPECT_EQ(mpf_cmp_ui(bigFloatValue(f), within ? 30 : 10), 0) << "an int multiplies at any precision";
  }
}

// A text whose value lies far outside the exponent range is refused before
// GMP converts a digit (converting "1e-536870911" at 2^27 bits takes
// seconds); texts near the edges are read when their value lies within.
TEST_F(TimeBoundTest, BigFloatRefusesTextsFarOutsideTheRangeAtOnce) {
  // Values lie below 2^(2^29) and, with a limb's room below the edge, from
  // 2^-(2^29 + 32) up (2^-(2^29 + 64) on 64-bit limbs):
  // 10^161614248 < 2^(2^29) < 10^161614249,
  // 10^-161614258 > 2^-(2^29 + 32), 10^-161614268 < 2^-(2^29 + 64), and
  // 62^90166814 < 2^(2^29) < 62^90166815.
  struct {
    const char* text;
    int32_t base;
    bool read;
    bool far;  // outside by more than the range itself
  } cases[] = {
      {"1e161614248", 10, true, false},
      {"0.001e161614251", 10, true, false},
      {"1e161614249", 10, false, false},
      {"-1e-161614256", 10, true, false},
      {"100e-161614258", 10, true, false},
      {"1e-161614269", 10, false, false},
      {"1@90166814", -62, true, false},  // the exponent in decimal
      {"1@90166816", -62, false, false},
      {"0.0000e999999999999999999", 10, true, false},  // 0
      {"1e-536870911", 10, false, true},
      {"1e536870911", 10, false, true},
      {"1@-aKeeF", 62, false, true},  // 62^-536870911
      {"1@aKeeF", 62, false, true},
      {"1@-536870911", -62, false, true},
      {"0.00001e99999999999999999999999", 10, false, true},
  };
  for (uint64_t precision : {uint64_t{64}, bound.text_power}) {
    for (auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.text << " in base " << c.base << " at " << precision << " bits");
      // At the bound only the texts far outside: the others take their time.
      if (precision > 64 && !c.far) continue;
      ZOM_Object* f = own(make("BigFloat"));
      callIntArg(f, "setPrecision", static_cast<int32_t>(precision));
      callIntArg(f, "setBase", c.base);
      mpf_set_ui(bigFloatValue(f), 7);
      auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(callObjectArg(f, "setString", text(c.text)), c.read ? 1 : 0);
      if (!c.read) {
        EXPECT_EQ(mpf_cmp_ui(bigFloatValue(f), 7), 0);
      }
      if (c.far) {
        EXPECT_LT(secondsSince(start), 1.0) << "refused before any conversion";
      }
    }
  }
}
