// BigRat operators through the loaded plug-in, called by table position
// (zomOperator 36, zomOperatorI 50, zomOperatorF32 51, zomOperatorF64 52)
// and through the script method "operator".
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

#include "tests/support/rational_fixture.h"

namespace {

// These are positions for callAt, one for each operand type. The type of the C++ argument passed
// along must fit the position, since the call goes through an untyped table.
const int op_object = pos_zomOperator, op_int = pos_zomOperatorI, op_f32 = pos_zomOperatorF32, op_f64 = pos_zomOperatorF64;
// Comparisons answer 0 or 1, so -1 cannot be mistaken for one of them.
const int32_t no_result = -1;  // the record must stay untouched

// The helpers run one operator on a freshly poisoned record and fold the record into a single
// number. A table row can then state both effects of an operator: what the BigRat holds afterwards
// and whether an answer was delivered.
class BigRatOperatorTest : public RationalTest {
 protected:
  // Applies `code` with an object operand; returns the comparison result,
  // or no_result when the record was left alone.
  int32_t withObject(ZOM_Object* r, int32_t code, ZOM_Object* operand) {
    ZOM_Value record = poisonedRecord();
    callAt<void>(r, op_object, code, operand, &record);
    return answer(record);
  }
  int32_t withInt(ZOM_Object* r, int32_t code, int32_t n) {
    ZOM_Value record = poisonedRecord();
    callAt<void>(r, op_int, code, n, &record);
    return answer(record);
  }
  // An untouched record is told apart before its fields are read. A written one must be an int
  // that owns nothing; these expectations do not stop the test, so the value is still returned and
  // compared by the caller.
  static int32_t answer(const ZOM_Value& record) {
    if (isPoisoned(record)) return no_result;
    EXPECT_EQ(record.type, ZOM_TYPE_INT);
    EXPECT_EQ(record.deleteFlag, 0u);
    return record.value.i;
  }
};

// Arithmetic rows expect a changed value and no result, comparison rows an unchanged value and 0
// or 1. A code that does not apply expects neither.
struct Case {
  const char* value;
  int32_t code;
  const char* after;  // the stored value afterwards
  int32_t result;     // the comparison result, or no_result
};

std::string describe(const Case& c) { return std::string(c.value) + " code " + std::to_string(c.code); }

TEST_F(BigRatOperatorTest, IntOperand) {
  // The smallest int is in the rows because it cannot be negated in 32 bits: 1/2 - (-2^31) is (1 +
  // 2^32) / 2, or 4294967297/2. Division by 0 leaves the value, and division by -3 puts the sign
  // on the numerator.
  struct IntCase {
    Case c;
    // Negation ignores this number, which is why its row passes an arbitrary one. For shifts it is
    // a bit count: 3/4 shifted left by 2 cancels the 4 and gives 3.
    int32_t n;
  } cases[] = {
      {{"1/2", ZOM_OP_ASSIGN, "-7", no_result}, -7},
      {{"1/2", ZOM_OP_ADD, "3/2", no_result}, 1},
      {{"1/2", ZOM_OP_SUB, "4294967297/2", no_result}, INT32_MIN},
      {{"1/2", ZOM_OP_MUL, "-1", no_result}, -2},
      {{"1/2", ZOM_OP_DIV, "1/6", no_result}, 3},
      {{"1/2", ZOM_OP_DIV, "-1/6", no_result}, -3},
      {{"1/2", ZOM_OP_DIV, "1/2", no_result}, 0},
      {{"3/4", ZOM_OP_SHL, "3", no_result}, 2},
      {{"3", ZOM_OP_SHR, "3/2", no_result}, 1},
      {{"1/1099511627776", ZOM_OP_SHL, "1", no_result}, 40},
      {{"3/5", ZOM_OP_SHL, "3377699720527872/5", no_result}, 50},
      // A negative count is at least 2^31 bits: beyond the bound, unchanged.
      {{"3/4", ZOM_OP_SHL, "3/4", no_result}, -1},
      {{"3/4", ZOM_OP_SHR, "3/4", no_result}, INT32_MIN},
      {{"0/4", ZOM_OP_SHL, "0/4", no_result}, -1},
      {{"0", ZOM_OP_SHR, "0", no_result}, -1},
      {{"-1/2", ZOM_OP_NEG, "1/2", no_result}, 12345},
      {{"1/2", ZOM_OP_MOD, "1/2", no_result}, 3},
      {{"1/2", ZOM_OP_AND, "1/2", no_result}, -1},
      {{"1/2", ZOM_OP_LEOR, "1/2", no_result}, 1},
      {{"1/2", 17, "1/2", no_result}, 1},
      {{"1/2", ZOM_OP_INIT, "1/2", no_result}, 1},
      {{"1/2", -1, "1/2", no_result}, 1},
      {{"1/2", ZOM_OP_CEQ, "1/2", 0}, 0},
      {{"2", ZOM_OP_CEQ, "2", 1}, 2},
      // Against n/1 by value, also for a value that is not canonical.
      {{"4/2", ZOM_OP_CEQ, "4/2", 1}, 2},
      {{"4/2", ZOM_OP_CNE, "4/2", 0}, 2},
      {{"-1/2", ZOM_OP_CLT, "-1/2", 1}, 0},
      {{"-1/2", ZOM_OP_CLE, "-1/2", 0}, -1},
      {{"7/2", ZOM_OP_CGE, "7/2", 1}, 3},
      {{"7/2", ZOM_OP_CGT, "7/2", 0}, 4},
      {{"-4294967296", ZOM_OP_CLT, "-4294967296", 1}, INT32_MIN},
  };
  for (auto& row : cases) {
    SCOPED_TRACE(describe(row.c) + " n " + std::to_string(row.n));
    ZOM_Object* r = rat(row.c.value);
    EXPECT_EQ(withInt(r, row.c.code, row.n), row.c.result);
    // The value is compared as it is held and not in lowest terms, so a comparison that quietly
    // reduced 4/2 to 2 would fail here.
    EXPECT_EQ(stored(r), row.c.after);
  }
}

TEST_F(BigRatOperatorTest, BigRatOperand) {
  // Equality and order follow different rules. 2/4 and 1/2 differ in their parts, so they are
  // unequal, yet the ordering goes by value: "less or equal" answers 1 and "less" answers 0. Code
  // that derives one comparison from another would break these rows.
  struct RatCase {
    Case c;
    const char* operand;
  } cases[] = {
      {{"1/2", ZOM_OP_ASSIGN, "-5/3", no_result}, "-5/3"},
      {{"1/2", ZOM_OP_ADD, "5/6", no_result}, "1/3"},
      {{"1/2", ZOM_OP_SUB, "1/6", no_result}, "1/3"},
      {{"2/3", ZOM_OP_MUL, "-1/2", no_result}, "-3/4"},
      {{"2/3", ZOM_OP_DIV, "-8/9", no_result}, "-3/4"},
      {{"2/3", ZOM_OP_DIV, "2/3", no_result}, "0"},
      {{"2/3", ZOM_OP_NEG, "-2/3", no_result}, "5"},
      // Not for fractions: the base default, which changes nothing.
      {{"2/3", ZOM_OP_MOD, "2/3", no_result}, "1/3"},
      {{"2/3", ZOM_OP_SHL, "2/3", no_result}, "1"},
      {{"2/3", ZOM_OP_AND, "2/3", no_result}, "1"},
      {{"2/3", ZOM_OP_INIT, "2/3", no_result}, "1"},
      // Equality compares numerator and denominator as they stand.
      {{"2/4", ZOM_OP_CEQ, "2/4", 0}, "1/2"},
      {{"2/4", ZOM_OP_CNE, "2/4", 1}, "1/2"},
      {{"1/2", ZOM_OP_CEQ, "1/2", 1}, "1/2"},
      {{"2/4", ZOM_OP_CLE, "2/4", 1}, "1/2"},
      {{"2/4", ZOM_OP_CLT, "2/4", 0}, "1/2"},
      {{"-1/3", ZOM_OP_CGE, "-1/3", 0}, "-1/4"},
      {{"-1/4", ZOM_OP_CGT, "-1/4", 1}, "-1/3"},
  };
  for (auto& row : cases) {
    SCOPED_TRACE(describe(row.c) + " BigRat " + row.operand);
    ZOM_Object* r = rat(row.c.value);
    ZOM_Object* operand = rat(row.operand);
    EXPECT_EQ(withObject(r, row.c.code, operand), row.c.result);
    EXPECT_EQ(stored(r), row.c.after);
    // The operand must come through unchanged too, even when it is a zero divisor or the code does
    // not apply to it.
    EXPECT_EQ(stored(operand), row.operand);
  }
}

TEST_F(BigRatOperatorTest, EqualityAfterCanonicalize) {
  ZOM_Object* r = own(make("BigRat"));
  // "setString" keeps the fraction as written, which is what makes the first comparison fail; once
  // "canonicalize" has made it 1/2, the same comparison succeeds.
  ASSERT_EQ(callObjectArg(r, "setString", text("2/4")), 1);
  ZOM_Object* half = rat("1/2");
  EXPECT_EQ(withObject(r, ZOM_OP_CEQ, half), 0);
  callVoid(r, "canonicalize");
  EXPECT_EQ(withObject(r, ZOM_OP_CEQ, half), 1);
}

TEST_F(BigRatOperatorTest, ItselfAsOperand) {
  // Source and destination are the same number here, so an operator that overwrote the numerator
  // before it had read the whole operand would go wrong. Dividing -2/3 by itself must give 1,
  // while zero divided by itself is left at 0.
  struct {
    const char* value;
    int32_t code;
    const char* after;
  } cases[] = {
      {"-2/3", ZOM_OP_ADD, "-4/3"}, {"-2/3", ZOM_OP_MUL, "4/9"}, {"-2/3", ZOM_OP_DIV, "1"}, {"0", ZOM_OP_DIV, "0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " code " + std::to_string(c.code));
    ZOM_Object* r = rat(c.value);
    withObject(r, c.code, r);
    EXPECT_EQ(stored(r), c.after);
  }
}

TEST_F(BigRatOperatorTest, ResultsPastTheBoundLeaveTheValue) {
  // The gcd's bound: 2^25 bits (2^24 on 32-bit limbs). (2^(bound/4) + 1) / 3
  // has bound/4 + 3 bits in its parts; squaring it once keeps the four
  // parts within the bound, squaring the square would not.
  const size_t quarter = (GMP_NUMB_BITS == 64 ? size_t{1} << 25 : size_t{1} << 24) / 4;
  ZOM_Object* r = rat("1");
  mpq_ptr v = bigRatValue(r);
  // The numerator starts as 1, a single bit, so this sets bit `quarter` and makes it 2^quarter +
  // 1. The exponent is even, so the sum leaves 2 when divided by 3 and the fraction is already in
  // lowest terms.
  mpz_setbit(mpq_numref(v), mpz_sizeinbase(mpq_numref(v), 2) - 1 + quarter);
  mpz_set_ui(mpq_denref(v), 3);
  // Both operands together have 2 * (quarter + 3) bits, well within the bound, so this first
  // squaring must go through.
  withObject(r, ZOM_OP_MUL, r);
  size_t bits = mpz_sizeinbase(mpq_numref(v), 2);
  // The square of 2^q + 1 is 2^2q + 2^(q+1) + 1, which has 2q + 1 bits. If the squaring had been
  // refused, the loop below would prove nothing, hence the hard stop.
  ASSERT_EQ(bits, 2 * quarter + 1);
  // Numerator and denominator now have 2q + 1 and 4 bits. Used twice they make 4q + 10, just past
  // the bound of 4q, so all four operations are refused. Each refusal leaves the square in place
  // for the next code.
  for (int32_t code : {ZOM_OP_MUL, ZOM_OP_DIV, ZOM_OP_ADD, ZOM_OP_SUB}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(withObject(r, code, r), no_result);
    EXPECT_EQ(mpz_sizeinbase(mpq_numref(v), 2), bits);
  }
}

// A shift may grow a part to exactly the bound of a part (2^28 bits, 2^27
// on 32-bit limbs); the twos of the other part cancel first, so they count
// in the bound.
TEST_F(BigRatOperatorTest, ShiftBoundCountsTheCancelledTwos) {
  const uint32_t bound = GMP_NUMB_BITS == 64 ? 1u << 28 : 1u << 27;
  // For 1/1024 the first ten places of a left shift only cancel the denominator. A count of bound
  // + 9 leaves 2^(bound - 1), which has exactly `bound` bits; one more is refused. The 3 of -3/7
  // has two bits already, so its limit is bound - 2.
  struct {
    const char* value;
    int32_t code;
    uint32_t count;
    bool done;
  } cases[] = {
      {"1/1024", ZOM_OP_SHL, bound + 9, true},  {"1/1024", ZOM_OP_SHL, bound + 10, false},
      {"1024", ZOM_OP_SHR, bound + 9, true},    {"1024", ZOM_OP_SHR, bound + 10, false},
      {"3", ZOM_OP_SHR, bound - 1, true},       {"3", ZOM_OP_SHR, bound, false},
      {"-3/7", ZOM_OP_SHL, bound - 2, true},    {"-3/7", ZOM_OP_SHL, bound - 1, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " code " + std::to_string(c.code) + " by " + std::to_string(c.count));
    ZOM_Object* r = rat(c.value);
    EXPECT_EQ(withInt(r, c.code, static_cast<int32_t>(c.count)), no_result);
    if (!c.done) {
      // A refused shift must be refused as a whole: 1/1024 may not come back with its twos already
      // cancelled.
      EXPECT_EQ(stored(r), c.value);
      continue;
    }
    mpq_srcptr v = bigRatValue(r);
    // A left shift grows the numerator and a right shift the denominator. In base 2 the size is
    // exact and takes no notice of the sign, so -3/7 needs no special treatment.
    mpz_srcptr grown = c.code == ZOM_OP_SHL ? mpq_numref(v) : mpq_denref(v);
    EXPECT_EQ(mpz_sizeinbase(grown, 2), size_t{bound});
  }
}

TEST_F(BigRatOperatorTest, BigIntOperand) {
  // Class 91 is made known to the host as derived from BigInt, so that the rows marked `derived`
  // test acceptance through the base class and not by an equal class number alone.
  host->derive(91, clidBigInt);
  // A BigInt compares by the parts as they stand, unlike a plain int: 6/2 is not equal to 3 here,
  // though "greater or equal" answers 1. The assigned number, -(2^64 + 1), does not fit a single
  // 64-bit limb, so copying one limb would be noticed.
  struct IntCase {
    Case c;
    const char* operand;
    bool derived;
  } cases[] = {
      {{"1/3", ZOM_OP_ASSIGN, "-18446744073709551617", no_result}, "-18446744073709551617", false},
      {{"1/3", ZOM_OP_ADD, "4/3", no_result}, "1", false},
      {{"1/3", ZOM_OP_SUB, "-2/3", no_result}, "1", true},
      {{"1/3", ZOM_OP_MUL, "2", no_result}, "6", false},
      {{"1/3", ZOM_OP_DIV, "-1/6", no_result}, "-2", false},
      {{"1/3", ZOM_OP_DIV, "1/3", no_result}, "0", false},
      {{"1/3", ZOM_OP_NEG, "-1/3", no_result}, "0", false},
      {{"1/3", ZOM_OP_MOD, "1/3", no_result}, "2", false},
      {{"1/3", ZOM_OP_SHR, "1/3", no_result}, "2", false},
      {{"1/3", ZOM_OP_EOR, "1/3", no_result}, "2", false},
      {{"7/2", ZOM_OP_CGT, "7/2", 1}, "3", false},
      {{"7/2", ZOM_OP_CLT, "7/2", 0}, "3", true},
      {{"3", ZOM_OP_CEQ, "3", 1}, "3", false},
      // The value as it stands against n/1.
      {{"6/2", ZOM_OP_CEQ, "6/2", 0}, "3", false},
      {{"6/2", ZOM_OP_CGE, "6/2", 1}, "3", false},
  };
  for (auto& row : cases) {
    SCOPED_TRACE(describe(row.c) + " BigInt " + row.operand);
    ZOM_Object* r = rat(row.c.value);
    ZOM_Object* operand = bigInt(row.operand);
    // Only the class number changes; the object underneath is still a complete BigInt, so its
    // value can be read as usual.
    if (row.derived) operand->classID = 91;
    EXPECT_EQ(withObject(r, row.c.code, operand), row.c.result);
    EXPECT_EQ(stored(r), row.c.after);
    EXPECT_EQ(decimal(bigIntValue(operand)), row.operand);
  }
}

TEST_F(BigRatOperatorTest, StringOperandOnlyAssigns) {
  HostString* derived = text("2/5");
  // Relabelling an ordinary String gives a derived one with readable text. Assignment takes it, so
  // the class test has to follow the base classes.
  derived->classID = Host::derived_string_id;
  // Text is stored without reducing it: 6/4 stays 6/4, and in 6/-4 only the sign moves to the
  // numerator. In radix 62 the upper-case letters come first, so Z is 35 and z is 61.
  struct {
    const char* what;
    int32_t base;
    ZOM_Object* operand;
    int32_t code;
    const char* after;  // the value starts as 5/7
  } cases[] = {
      {"1/3", 10, text("1/3"), ZOM_OP_ASSIGN, "1/3"},
      {"6/4 kept as it is", 10, text("6/4"), ZOM_OP_ASSIGN, "6/4"},
      {"a minus sign below", 10, text("6/-4"), ZOM_OP_ASSIGN, "-6/4"},
      {"radix 16", 16, text("a/b"), ZOM_OP_ASSIGN, "10/11"},
      {"derived String", 10, derived, ZOM_OP_ASSIGN, "2/5"},
      {"zero denominator", 10, text("1/0"), ZOM_OP_ASSIGN, "5/7"},
      {"does not parse", 10, text("x"), ZOM_OP_ASSIGN, "5/7"},
      {"no text", 10, text(nullptr), ZOM_OP_ASSIGN, "5/7"},
      {"radix 62", 62, text("Z/z"), ZOM_OP_ASSIGN, "35/61"},
      {"radix 63", 63, text("1"), ZOM_OP_ASSIGN, "5/7"},
      {"add", 10, text("1/3"), ZOM_OP_ADD, "5/7"},
      {"negate", 10, text("1/3"), ZOM_OP_NEG, "5/7"},
      {"compare", 10, text("5/7"), ZOM_OP_CEQ, "5/7"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZOM_Object* r = rat("5/7");
    callIntArg(r, "setBase", c.base);
    // No row delivers a record, not even the comparison with the equal text "5/7": a String
    // operand has a meaning for assignment alone.
    EXPECT_EQ(withObject(r, c.code, c.operand), no_result);
    EXPECT_EQ(stored(r), c.after);
  }
}

TEST_F(BigRatOperatorTest, NullOrDeadOperandDoesNothing) {
  ZOM_Object* dead = rat("1/2");
  // Only the tag is altered, the number inside stays intact, so an operator that skipped the tag
  // would find a usable 1/2 and change the value.
  dead->validity = ZOM_DEAD_TAG;
  for (ZOM_Object* operand : {static_cast<ZOM_Object*>(nullptr), dead}) {
    // Negation is included although it does not need the operand's value: a missing operand stops
    // it as well. The comparisons give no answer at all here, not even "unequal".
    for (int32_t code : {ZOM_OP_ASSIGN, ZOM_OP_ADD, ZOM_OP_NEG, ZOM_OP_CEQ, ZOM_OP_CNE, ZOM_OP_CLT}) {
      SCOPED_TRACE(std::to_string(code) + (operand ? " dead" : " null"));
      ZOM_Object* r = rat("5/7");
      EXPECT_EQ(withObject(r, code, operand), no_result);
      EXPECT_EQ(stored(r), "5/7");
    }
  }
  // The tag is put back before the test ends, so that later cleanup meets a valid object.
  dead->validity = ZOM_VALID_TAG;
}

// An object of another class acts with its 32-bit float reading.
TEST_F(BigRatOperatorTest, FloatReadFromAnObject) {
  struct {
    const char* value;
    int32_t code;
    // The box is given a double, but the operator works with it as a float. So 0.1 is assigned as
    // 13421773/2^27, and 1/3 is read as 11184811/2^25, slightly more than a third, which is why
    // the exact 1/3 compares as less.
    double reading;
    const char* after;
    int32_t result;
  } cases[] = {
      {"1/2", ZOM_OP_ASSIGN, 0.1, "13421773/134217728", no_result},
      {"1/2", ZOM_OP_ADD, 0.25, "3/4", no_result},
      {"1/2", ZOM_OP_SUB, 0.25, "1/4", no_result},
      {"1/2", ZOM_OP_MUL, -1.5, "-3/4", no_result},
      {"1/2", ZOM_OP_DIV, 0.125, "4", no_result},
      {"1/2", ZOM_OP_DIV, 0.0, "1/2", no_result},
      {"1/2", ZOM_OP_DIV, -0.0, "1/2", no_result},
      {"1/2", ZOM_OP_NEG, 9, "-1/2", no_result},
      {"1/2", ZOM_OP_MOD, 1, "1/2", no_result},
      {"1/2", ZOM_OP_SHL, 1, "1/2", no_result},
      {"1/2", ZOM_OP_AND, 1, "1/2", no_result},
      {"1/2", ZOM_OP_INIT, 1, "1/2", no_result},
      {"1/2", ZOM_OP_CEQ, 0.5, "1/2", 1},
      {"1/3", ZOM_OP_CEQ, 1.0 / 3, "1/3", 0},
      {"1/3", ZOM_OP_CNE, 1.0 / 3, "1/3", 1},
      {"1/3", ZOM_OP_CLT, 1.0 / 3, "1/3", 1},
      {"2/4", ZOM_OP_CEQ, 0.5, "2/4", 0},
      {"2/4", ZOM_OP_CGE, 0.5, "2/4", 1},
      // No rational value: arithmetic leaves the value, comparisons answer
      // as IEEE does, an infinity lies beyond every number, NaN is unordered.
      {"1/2", ZOM_OP_ASSIGN, HUGE_VAL, "1/2", no_result},
      {"1/2", ZOM_OP_ADD, HUGE_VAL, "1/2", no_result},
      {"1/2", ZOM_OP_DIV, std::nan(""), "1/2", no_result},
      {"1/2", ZOM_OP_NEG, HUGE_VAL, "-1/2", no_result},
      {"1/2", ZOM_OP_CLT, HUGE_VAL, "1/2", 1},
      {"1/2", ZOM_OP_CGT, HUGE_VAL, "1/2", 0},
      {"1/2", ZOM_OP_CGT, -HUGE_VAL, "1/2", 1},
      {"1/2", ZOM_OP_CEQ, HUGE_VAL, "1/2", 0},
      {"1/2", ZOM_OP_CNE, -HUGE_VAL, "1/2", 1},
      {"1/2", ZOM_OP_CEQ, std::nan(""), "1/2", 0},
      {"1/2", ZOM_OP_CNE, std::nan(""), "1/2", 1},
      {"1/2", ZOM_OP_CLE, std::nan(""), "1/2", 0},
      {"1/2", ZOM_OP_CGE, std::nan(""), "1/2", 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " code " + std::to_string(c.code) + " reading " + std::to_string(c.reading));
    ZOM_Object* r = rat(c.value);
    // The box lives on the stack for one row only, so the operator has to finish with it during
    // the call.
    ScanBox box(c.reading);
    // Negation needs no number and goes ahead even when the reading is infinite, while the other
    // arithmetic is dropped. Division by 0.0 and by -0.0 must both be caught, since the sign does
    // not make the divisor usable.
    EXPECT_EQ(withObject(r, c.code, &box), c.result);
    EXPECT_EQ(stored(r), c.after);
  }
}

// An object that yields no float goes on to the base default.
TEST_F(BigRatOperatorTest, ObjectWithoutAFloatGoesToTheBaseDefault) {
  // The default answers comparisons with "not equal" and "not less", and delivers nothing for the
  // rest. Negation belongs to that rest: without a float it leaves 1/2 alone, where an object with
  // a reading would have turned it into -1/2.
  struct {
    int32_t code;
    int32_t result;
  } cases[] = {{ZOM_OP_ASSIGN, no_result}, {ZOM_OP_ADD, no_result}, {ZOM_OP_NEG, no_result},
               {ZOM_OP_CEQ, 0},            {ZOM_OP_CNE, 1},         {ZOM_OP_CLT, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.code);
    ZOM_Object* r = rat("1/2");
    // The box carries 0.5 but its scan answers 0. An operator that used the number without
    // checking that answer would find 1/2 equal to it and fail the first comparison row.
    ScanBox box(0.5, 0);
    EXPECT_EQ(withObject(r, c.code, &box), c.result);
    EXPECT_EQ(stored(r), "1/2");
  }
}

TEST_F(BigRatOperatorTest, BigFloatOperandActsWithItsFloatReading) {
  ZOM_Object* half = bigFloat(0.5);
  float f = 0;
  if (!callAt<uint32_t>(half, 46, &f)) GTEST_SKIP() << "BigFloat does not scan yet";
  ZOM_Object* third = own(make("BigFloat"));
  // A third has no finite binary form, so whatever precision the BigFloat keeps, its reading
  // differs from the exact 1/3. The half, by contrast, is exact and compares equal.
  mpf_set_ui(bigFloatValue(third), 1);
  mpf_div_ui(bigFloatValue(third), bigFloatValue(third), 3);
  EXPECT_EQ(withObject(rat("1/2"), ZOM_OP_CEQ, half), 1);
  EXPECT_EQ(withObject(rat("1/3"), ZOM_OP_CEQ, third), 0);
  ZOM_Object* r = rat("1/4");
  withObject(r, ZOM_OP_ADD, half);
  EXPECT_EQ(stored(r), "3/4");
}

// Plain floats reach BigRat through the defaults: assigned exactly, else
// as their integer part.
TEST_F(BigRatOperatorTest, PlainFloats) {
  // Assignment takes the whole fraction, 0.75 as 3/4. The others see the integer part only: adding
  // 2.9 adds 2 and gives 5/2, multiplying by -2.5 multiplies by -2, and dividing by 0.5 is a
  // division by 0 that changes nothing. 0.9 counts as 0, so 1/2 is greater.
  struct {
    bool wide;
    int32_t code;
    double x;
    const char* after;
    int32_t result;
  } cases[] = {
      {true, ZOM_OP_ASSIGN, 0.75, "3/4", no_result},
      {false, ZOM_OP_ASSIGN, -0.375, "-3/8", no_result},
      {true, ZOM_OP_ASSIGN, std::nan(""), "1/2", no_result},
      {false, ZOM_OP_ASSIGN, -HUGE_VAL, "1/2", no_result},
      {true, ZOM_OP_ADD, 0.5, "1/2", no_result},
      {true, ZOM_OP_ADD, 2.9, "5/2", no_result},
      {false, ZOM_OP_MUL, -2.5, "-1", no_result},
      {true, ZOM_OP_DIV, 0.5, "1/2", no_result},
      {true, ZOM_OP_CLT, 0.9, "1/2", 0},
      {false, ZOM_OP_CGT, 0.9, "1/2", 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.x) + (c.wide ? " double" : " float"));
    ZOM_Object* r = rat("1/2");
    ZOM_Value record = poisonedRecord();
    // The argument must have the very type the position expects, since a double passed to the
    // float entry would not be converted on the way.
    if (c.wide)
      callAt<void>(r, op_f64, c.code, c.x, &record);
    else
      callAt<void>(r, op_f32, c.code, static_cast<float>(c.x), &record);
    EXPECT_EQ(answer(record), c.result);
    EXPECT_EQ(stored(r), c.after);
  }
}

TEST_F(BigRatOperatorTest, OperatorMethodByName) {
  ZOM_Object* r = rat("1/2");
  ZOM_Object* third = rat("1/3");
  ZOM_Cell cells[2];
  // The code written next may fill only part of the cell, so the whole word is cleared first and
  // no stray bits remain beside it.
  cells[0].word = 0;
  cells[0].i = ZOM_OP_SUB;
  cells[1].object = third;
  ZOM_Value record = poisonedRecord();
  callRecordWith(r, "operator", cells, &record);
  EXPECT_TRUE(isPoisoned(record));
  EXPECT_EQ(stored(r), "1/6");
  // The second cell still holds 1/3, and the record is still poisoned because the subtraction
  // wrote nothing, so both can serve again. The value is 1/6 by now, hence "less" answers 1.
  cells[0].i = ZOM_OP_CLT;
  callRecordWith(r, "operator", cells, &record);
  EXPECT_EQ(answer(record), 1);
}

// Converted operands go into scratch: no operator makes an object.
TEST_F(BigRatOperatorTest, OperatorsMakeNoObjects) {
  ZOM_Object* r = rat("1/2");
  ZOM_Object* operands[] = {rat("-2/3"), bigInt("5"), text("7/9")};
  ScanBox box(0.25);
  // The count is taken after the operands and the box exist, so any later increase must come from
  // the operators.
  uint32_t objects = moduleObjectCount();
  // The range runs one step past both ends, so codes without a meaning are covered along with the
  // known ones. The value of `r` simply carries over from step to step; only the counts matter
  // here.
  for (int32_t code = -1; code <= ZOM_OP_INIT + 1; ++code) {
    withInt(r, code, 3);
    for (ZOM_Object* o : operands) withObject(r, code, o);
    withObject(r, code, &box);
  }
  EXPECT_EQ(moduleObjectCount(), objects);
  // This is a total and not a difference, so the host may not have been asked for any of the three
  // classes during the whole test, the making of the operands included.
  EXPECT_EQ(host->newCalls(clidBigInt) + host->newCalls(clidBigRat) + host->newCalls(ZOM_CLID_STRING), 0u);
}

// The text form skips its gcd while the value is known to be in lowest
// terms. Each door that can store common factors must make the next text
// reduce them again; every case starts from a value the text form has just
// reduced, so a door that keeps the old knowledge shows up as an unreduced
// text.
TEST_F(BigRatOperatorTest, TextReducesAfterEveryDoorThatStoresCommonFactors) {
  // Inside this test the name hides the Case declared above. A step is a function here because the
  // doors differ in method, operand and number of calls.
  struct Case {
    const char* name;
    const char* start;  // set by "setString", then reduced by a text
    std::function<void(ZOM_Object*)> step;
    const char* text;
  };
  // Setters take the integer part before they store: -7/2 becomes -3, so 1/3 turns into -3/3 and
  // reads "-1", and 2.5 turns 1/4 into 2/4. A negative denominator has to hand its sign over: 2
  // over -4 reads "-1/2".
  const Case cases[] = {
      {"setString", "1/3", [&](ZOM_Object* r) { callObjectArg(r, "setString", text("6/4")); }, "3/2"},
      {"setNumerator BigInt", "1/2", [&](ZOM_Object* r) { callObjectArg(r, "setNumerator", bigInt("4")); }, "2"},
      {"setNumerator BigRat", "1/3", [&](ZOM_Object* r) { callObjectArg(r, "setNumerator", rat("-7/2")); }, "-1"},
      {"setNumerator String", "1/3", [&](ZOM_Object* r) { callObjectArg(r, "setNumerator", text("9")); }, "3"},
      {"setNumerator BigFloat", "1/4", [&](ZOM_Object* r) { callObjectArg(r, "setNumerator", bigFloat(2.5)); },
       "1/2"},
      {"setNumerator scan", "1/6", [&](ZOM_Object* r) {
         // The box is gone when the step returns, before the text is asked for, so the setter must
         // have taken its number by then.
         ScanBox box(3.5);
         callObjectArg(r, "setNumerator", &box);
       }, "1/2"},
      {"setDenumerator", "3", [&](ZOM_Object* r) { callObjectArg(r, "setDenumerator", bigInt("6")); }, "1/2"},
      {"setDenumerator negative", "2", [&](ZOM_Object* r) { callObjectArg(r, "setDenumerator", bigInt("-4")); },
       "-1/2"},
      {"assign String", "1", [&](ZOM_Object* r) { withObject(r, ZOM_OP_ASSIGN, text("10/4")); }, "5/2"},
      {"assign unreduced BigRat", "1", [&](ZOM_Object* r) { withObject(r, ZOM_OP_ASSIGN, rat("2/4")); }, "1/2"},
      {"add unreduced BigRat", "1/3", [&](ZOM_Object* r) { withObject(r, ZOM_OP_ADD, rat("2/4")); }, "5/6"},
      {"multiply by unreduced BigRat", "3", [&](ZOM_Object* r) { withObject(r, ZOM_OP_MUL, rat("2/4")); }, "3/2"},
      // An unreduced value stays unreduced through arithmetic with a reduced
      // operand, and through a shift.
      {"int times unreduced", "1", [&](ZOM_Object* r) {
         // 2/4 times 3 gives 6/4: the factor 3 is in lowest terms but the product is not. Judging
         // by the operand alone would let "6/4" out as the text.
         callObjectArg(r, "setString", text("2/4"));
         withInt(r, ZOM_OP_MUL, 3);
       }, "3/2"},
      {"BigInt plus unreduced", "1", [&](ZOM_Object* r) {
         // Here too the operand is fully reduced and the common factor comes from the value
         // itself: 2/4 + 1 is 6/4 until the text reduces it.
         callObjectArg(r, "setString", text("2/4"));
         withObject(r, ZOM_OP_ADD, bigInt("1"));
       }, "3/2"},
      {"shift of unreduced", "1", [&](ZOM_Object* r) {
         callObjectArg(r, "setString", text("2/4"));
         withInt(r, ZOM_OP_SHL, 1);
       }, "1"},
      {"negation of unreduced", "1", [&](ZOM_Object* r) {
         callObjectArg(r, "setString", text("2/4"));
         withInt(r, ZOM_OP_NEG, 0);
       }, "-1/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZOM_Object* r = rat(c.start);
    // Asking for the text is part of the setup, not just a check: it leaves the value known to be
    // reduced. Without it a door that forgets to withdraw that knowledge would pass unnoticed.
    ASSERT_EQ(getString(r), c.start);
    c.step(r);
    EXPECT_EQ(textOf(r), c.text);
    // In place, as before: the stored value is the reduced one.
    EXPECT_EQ(stored(r), c.text);
  }
}

// No BigRat ends up with a zero denominator, whichever door is tried; what
// would trap on one still works afterwards.
TEST_F(BigRatOperatorTest, NoDoorLetsInAZeroDenominator) {
  ZOM_Object* r = rat("5/7");
  EXPECT_EQ(callObjectArg(r, "setString", text("3/0")), 0);
  EXPECT_EQ(callObjectArg(r, "setDenumerator", bigInt("0")), 0);
  // The fraction 1/3 is not zero, but its integer part is, so a test for zero has to come after
  // the conversion and not before it.
  EXPECT_EQ(callObjectArg(r, "setDenumerator", rat("1/3")), 0);
  EXPECT_EQ(callObjectArg(r, "setDenumerator", text("0")), 0);
  withObject(r, ZOM_OP_ASSIGN, text("-2/0"));
  // The hard stop matters: with a zero denominator, "canonicalize" and the conversions below would
  // divide by zero and take the test program down.
  ASSERT_EQ(stored(r), "5/7");
  callVoid(r, "canonicalize");
  EXPECT_EQ(getString(r), "5/7");
  double d = 0;
  EXPECT_EQ(callAt<uint32_t>(r, 47, &d), 1u);
  // Division is the remaining way to a zero denominator, since it moves the divisor's numerator
  // there. Each kind of operand is tried, because they arrive through different branches.
  withInt(r, ZOM_OP_DIV, 0);
  withObject(r, ZOM_OP_DIV, rat("0"));
  withObject(r, ZOM_OP_DIV, bigInt("0"));
  EXPECT_EQ(stored(r), "5/7");
}

// +, -, *, / and the comparisons against fractions computed here in 64-bit
// integers: operands below 2^31 in magnitude keep every product and sum in
// range.
struct Fraction {
  int64_t num, den;  // den > 0
};

// Euclid's algorithm on a non-negative `a`: 12 and 18 go to (18, 12), (12, 6), (6, 0) and give 6.
// For a = 0 it returns b, so a zero numerator reduces to 0/1. The caller has to pass b positive to
// get a positive result.
int64_t gcd64(int64_t a, int64_t b) {
  a = a < 0 ? -a : a;
  while (b) {
    int64_t t = a % b;
    a = b;
    b = t;
  }
  return a;
}

Fraction reduced(int64_t num, int64_t den) {
  // The sign is moved up before the gcd is taken, as gcd64 needs a positive second argument.
  // Division relies on this: 3 over -6 becomes -3 over 6 and then -1/2. A denominator of zero must
  // be kept out by the caller.
  if (den < 0) num = -num, den = -den;
  int64_t g = gcd64(num, den);
  return g > 1 ? Fraction{num / g, den / g} : Fraction{num, den};
}

void setInt64(mpz_ptr z, int64_t v) {
  // Negating in unsigned arithmetic is defined for the smallest 64-bit number too. mpz_import is
  // used because a `long`, which mpz_set_si takes, has only 32 bits on some platforms; it yields a
  // non-negative number, so the sign follows separately.
  uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  mpz_import(z, 1, -1, sizeof magnitude, 0, 0, &magnitude);
  if (v < 0) mpz_neg(z, z);
}

std::string fractionText(const Fraction& f) {
  return std::to_string(f.num) + (f.den == 1 ? "" : "/" + std::to_string(f.den));
}

TEST_F(BigRatOperatorTest, RandomisedAgainstIntegerFractions) {
  uint64_t seed = testSeed(20240611);
  SCOPED_TRACE("seed " + std::to_string(seed) + " (set RAVLO_SEED to repeat)");
  std::mt19937_64 rng(seed);
  auto draw = [&](int64_t small, int64_t large) {
    // Half of the draws small, so that equal values and zeros turn up.
    int64_t bound = rng() % 2 ? small : large;
    // The remainder runs from 0 to 2 * bound, so the draw covers -bound to bound with both ends:
    // for 6, the thirteen numbers from -6 to 6.
    return static_cast<int64_t>(rng() % static_cast<uint64_t>(2 * bound + 1)) - bound;
  };
  auto drawFraction = [&]() {
    // Adding 1 to a magnitude of at most INT32_MAX - 1 gives a denominator from 1 to INT32_MAX,
    // neither zero nor too large for the products.
    int64_t den = 1 + std::llabs(draw(6, INT32_MAX - 1));
    // The operands must be in lowest terms, because BigRat's equality compares part by part while
    // the expected answer below compares cross products. The two agree only for reduced fractions.
    return reduced(draw(6, INT32_MAX), den);
  };
  const int32_t codes[] = {ZOM_OP_ADD, ZOM_OP_SUB, ZOM_OP_MUL, ZOM_OP_DIV, ZOM_OP_CEQ,
                           ZOM_OP_CNE, ZOM_OP_CLE, ZOM_OP_CLT, ZOM_OP_CGE, ZOM_OP_CGT};
  // The same three objects serve all steps and get new numbers each time, so the loop also covers
  // values that follow on from one another's storage.
  ZOM_Object* r = rat("0");
  ZOM_Object* rat_operand = rat("0");
  ZOM_Object* int_operand = bigInt("0");
  mpq_t expected;
  mpq_init(expected);
  int failures = 0;
  // Five failures end the run, which keeps the output readable when one operator is wrong
  // throughout.
  for (int i = 0; i < 30000 && failures < 5; ++i) {
    Fraction a = drawFraction();
    int kind = static_cast<int>(rng() % 3);  // 0 int, 1 BigInt, 2 BigRat
    // A plain int gets the smallest value in one of eight draws, as the symmetric range cannot
    // produce it. Its magnitude is 2^31, but the denominator is 1 then, so the products and sums
    // still fit 64 bits.
    Fraction b = kind == 2 ? drawFraction() : Fraction{kind == 0 && rng() % 8 == 0 ? INT32_MIN : draw(6, INT32_MAX), 1};
    int32_t code = codes[rng() % (sizeof codes / sizeof codes[0])];

    // The parts are written directly, past the methods of the class, so nothing tells the object
    // that its value changed. That is sound only because `a` is in lowest terms.
    setInt64(mpq_numref(bigRatValue(r)), a.num);
    setInt64(mpq_denref(bigRatValue(r)), a.den);
    int32_t got;
    if (kind == 0) {
      got = withInt(r, code, static_cast<int32_t>(b.num));
    } else if (kind == 1) {
      setInt64(bigIntValue(int_operand), b.num);
      got = withObject(r, code, int_operand);
    } else {
      setInt64(mpq_numref(bigRatValue(rat_operand)), b.num);
      setInt64(mpq_denref(bigRatValue(rat_operand)), b.den);
      got = withObject(r, code, rat_operand);
    }

    // Starting from `a` covers the comparisons, which must leave the value alone, while the
    // arithmetic branches replace it and keep the result at no_result.
    Fraction want = a;
    int32_t want_result = no_result;
    // Over the common denominator a.den * b.den the operands have these numerators, so the sum,
    // the difference and all comparisons can use them. Denominators are positive, so the order is
    // not reversed.
    int64_t left = a.num * b.den, right = b.num * a.den;
    switch (code) {
      case ZOM_OP_ADD: want = reduced(left + right, a.den * b.den); break;
      case ZOM_OP_SUB: want = reduced(left - right, a.den * b.den); break;
      case ZOM_OP_MUL: want = reduced(a.num * b.num, a.den * b.den); break;
      // Dividing by b.num/b.den gives a.num * b.den over a.den * b.num. The zero test must come
      // first, or `reduced` would get a zero denominator; a negative b.num is sorted out there.
      case ZOM_OP_DIV: want = b.num == 0 ? a : reduced(left, a.den * b.num); break;
      case ZOM_OP_CEQ: want_result = left == right; break;
      case ZOM_OP_CNE: want_result = left != right; break;
      case ZOM_OP_CLE: want_result = left <= right; break;
      case ZOM_OP_CLT: want_result = left < right; break;
      case ZOM_OP_CGE: want_result = left >= right; break;
      case ZOM_OP_CGT: want_result = left > right; break;
    }
    setInt64(mpq_numref(expected), want.num);
    setInt64(mpq_denref(expected), want.den);
    // mpq_equal compares the parts, so a result that is right in value but not in lowest terms
    // counts as a failure.
    bool same = mpq_equal(bigRatValue(r), expected) != 0;
    if (!same || got != want_result) {
      ++failures;
      ADD_FAILURE() << "step " << i << ": " << fractionText(a) << " code " << code << " "
                    << (kind == 0 ? "int " : kind == 1 ? "BigInt " : "BigRat ") << fractionText(b) << " gave "
                    << stored(r) << " result " << got << ", want " << fractionText(want) << " result "
                    << want_result;
    }
  }
  // A failing step is only recorded and does not leave the function, so this line is reached after
  // failures as well and the number is released.
  mpq_clear(expected);
}

}  // namespace
