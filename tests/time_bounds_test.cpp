// The time bounds: an operation that would hold the host for long is
// refused and leaves the value as it was; just within its bound it is
// carried out. The values are built so that the operations within the
// bounds take no time here: a gcd with a small part, a division by a small
// divisor (bench/time_bounds_bench.cpp times the slow cases).
#include <gmp.h>

#include <cstring>

#include "tests/support/positions.h"
#include "tests/support/rational_fixture.h"

namespace {

constexpr mp_bitcnt_t gcd_bound = mp_bitcnt_t{1} << 25;
constexpr unsigned long division_bound = 1UL << 28;
constexpr mp_bitcnt_t part_bound = mp_bitcnt_t{1} << 28;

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

// Reading a text with digits after the point (or a negative exponent) is a
// division at the value's precision: beyond the division bound it is refused.
TEST_F(TimeBoundTest, BigFloatReadsTextsThatDivideOnlyUpToTheDivisionBound) {
  struct {
    const char* text;
    bool divides;
  } cases[] = {
      {"2.5", true}, {"25e-1", true}, {"-0.125e2", true}, {"25", false}, {"2.5e3", false}, {"-1.25@2", false},
  };
  for (unsigned long precision : {division_bound, division_bound + 1}) {
    ZOM_Object* f = own(make("BigFloat"));
    callIntArg(f, "setPrecision", static_cast<int32_t>(precision));
    for (auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.text << " at " << precision << " bits");
      bool read = precision <= division_bound || !c.divides;
      mpf_set_ui(bigFloatValue(f), 7);
      HostString* s = text(c.text);
      EXPECT_EQ(callObjectArg(f, "setString", s), read ? 1 : 0);
      EXPECT_EQ(mpf_cmp_ui(bigFloatValue(f), 7) == 0, !read);
    }
  }
}
