// BigInt's operators: zomOperatorI and zomOperator by table position, the
// "operator" method entry, float operands through the defaults, and a
// randomised check against an independent reference.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "tests/support/bigint_fixture.h"

namespace {

// Its magnitude, 2^31, has no int32_t counterpart, so code that negates an int operand must widen
// it first.
constexpr int32_t int32_min = std::numeric_limits<int32_t>::min();

enum Kind { INT, BIG };

}  // namespace

// The tests share one pattern: make BigInts from decimal text, call an operator entry by its table
// position, then read the value back as decimal. They hand in a poisoned record, so a stray write
// shows up as well as a wrong value.
class BigIntOperatorTest : public BigIntTest {
 protected:
  // Applies `code` to a BigInt holding `left` with an int or a BigInt
  // operand; answers the value afterwards. `record` receives the result.
  std::string apply(const char* left, int32_t code, Kind kind, const char* right, ZOM_Value* record) {
    ZOM_Object* x = bigint(left);
    // Operands come as text so that one table can hold both kinds. An INT text must fit int32_t,
    // since the cast would otherwise change it; a BIG text can have any length.
    if (kind == INT)
      callAt<void>(x, POS_OPERATOR_I, code, static_cast<int32_t>(std::strtol(right, nullptr, 10)), record);
    else
      callAt<void>(x, POS_OPERATOR, code, bigint(right), record);
    return dec(x);
  }
};

// The two divisor kinds round differently when the divisor is negative. 7 by the int -2 is the
// floor of 7/2 negated, -3; by the BigInt -2 it is the floor of -3.5, -4. For -5 by the int
// -2147483648, the floor of -5/2^31 is -1, which is negated to 1.
TEST_F(BigIntOperatorTest, DivisionRemainderAndShiftTable) {
  struct Case {
    const char* left;
    int32_t code;
    Kind kind;
    const char* right;
    // The decimal value of the left operand after the call, equal to `left` where the operation is
    // refused.
    const char* result;
  } cases[] = {
      // An int divisor below zero rounds the quotient up; a BigInt one down.
      {"7", ZOM_OP_DIV, INT, "2", "3"},
      {"-7", ZOM_OP_DIV, INT, "2", "-4"},
      {"7", ZOM_OP_DIV, INT, "-2", "-3"},
      {"-7", ZOM_OP_DIV, INT, "-2", "4"},
      {"-5", ZOM_OP_DIV, INT, "-2147483648", "1"},
      {"7", ZOM_OP_DIV, BIG, "-2", "-4"},
      {"-7", ZOM_OP_DIV, BIG, "-2", "3"},
      // An int divisor is read unsigned: -3 divides by 2^32 - 3.
      {"-7", ZOM_OP_MOD, INT, "3", "2"},
      {"7", ZOM_OP_MOD, INT, "-3", "7"},
      {"-7", ZOM_OP_MOD, INT, "-3", "4294967286"},
      {"-1", ZOM_OP_MOD, INT, "-2147483648", "2147483647"},
      {"7", ZOM_OP_MOD, BIG, "-3", "-2"},
      {"-7", ZOM_OP_MOD, BIG, "3", "2"},
      // Division by zero leaves the value.
      {"7", ZOM_OP_DIV, INT, "0", "7"},
      {"7", ZOM_OP_MOD, INT, "0", "7"},
      {"-7", ZOM_OP_DIV, BIG, "0", "-7"},
      {"-7", ZOM_OP_MOD, BIG, "0", "-7"},
      // Shift counts are read unsigned; right shifts round down.
      {"-1", ZOM_OP_SHR, INT, "1", "-1"},
      {"1", ZOM_OP_SHL, INT, "100", "1267650600228229401496703205376"},
      {"5", ZOM_OP_SHR, INT, "-1", "0"},
      {"-5", ZOM_OP_SHR, INT, "-1", "-1"},
      {"-4294967297", ZOM_OP_SHR, INT, "32", "-2"},
      {"0", ZOM_OP_SHL, INT, "-1", "0"},
      // A left shift past 2^29 result bits leaves the value.
      {"1", ZOM_OP_SHL, INT, "-1", "1"},
      {"1", ZOM_OP_SHL, INT, "536870912", "1"},
      {"-3", ZOM_OP_SHL, INT, "536870911", "-3"},
      // With a BigInt count the shifts belong to the base: nothing changes.
      {"5", ZOM_OP_SHL, BIG, "1", "5"},
      {"5", ZOM_OP_SHR, BIG, "1", "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " code " + std::to_string(c.code) + (c.kind == INT ? " int " : " BigInt ") +
                 c.right);
    // A fresh poisoned record for each row: these codes change the BigInt itself, so the record
    // must come back untouched.
    ZOM_Value r = poisonedRecord();
    EXPECT_EQ(apply(c.left, c.code, c.kind, c.right, &r), c.result);
    EXPECT_TRUE(isPoisoned(r));
  }
}

// -1 shifted by 2^29 - 1 is -2^(2^29 - 1), whose magnitude has exactly 2^29 bits, the most a
// result may have. Shifting back by the same count must restore -1, which shows that no bit was
// lost.
TEST_F(BigIntOperatorTest, ShiftUpToTheBoundIsDone) {
  ZOM_Object* x = bigint("-1");
  ZOM_Value r = poisonedRecord();
  callAt<void>(x, POS_OPERATOR_I, ZOM_OP_SHL, int32_t{(1 << 29) - 1}, &r);
  // For base 2 mpz_sizeinbase is exact and ignores the sign, so the sign needs its own check.
  EXPECT_EQ(mpz_sizeinbase(bigIntValue(x), 2), size_t{1} << 29);
  EXPECT_LT(mpz_sgn(bigIntValue(x)), 0);
  callAt<void>(x, POS_OPERATOR_I, ZOM_OP_SHR, int32_t{(1 << 29) - 1}, &r);
  EXPECT_EQ(dec(x), "-1");
}

// The bound counts the value's exact bits, whatever its top limb holds: a
// shift to exactly 2^29 bits is done, one more bit is refused.
TEST_F(BigIntOperatorTest, ShiftBoundCountsExactBits) {
  // The values sit around the 32, 64 and 128 bit marks, where a bound worked out from whole limbs
  // would differ from one that counts bits.
  struct {
    const char* value;  // 2^k or 2^k + 1, then its bit count
    uint32_t bits;
  } cases[] = {
      {"1", 1}, {"-2147483648", 32}, {"4294967296", 33}, {"9223372036854775808", 64},
      {"18446744073709551616", 65}, {"-36893488147419103233", 66}, {"340282366920938463463374607431768211456", 129},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.value);
    // A shift by s turns b bits into b + s, so this is the largest count allowed. For 4294967296,
    // with 33 bits, it is 536870912 - 33 = 536870879.
    const uint32_t room = (1u << 29) - c.bits;
    ZOM_Object* x = bigint(c.value);
    ZOM_Value r = poisonedRecord();
    // The refused shift comes first: it must leave the value whole for the allowed shift that
    // follows.
    callAt<void>(x, POS_OPERATOR_I, ZOM_OP_SHL, static_cast<int32_t>(room + 1), &r);
    EXPECT_EQ(dec(x), c.value);
    callAt<void>(x, POS_OPERATOR_I, ZOM_OP_SHL, static_cast<int32_t>(room), &r);
    EXPECT_EQ(mpz_sizeinbase(bigIntValue(x), 2), size_t{1} << 29);
    // The bits dropped here are the zeros shifted in before, so the division is exact and rounding
    // down does not alter the negative values.
    callAt<void>(x, POS_OPERATOR_I, ZOM_OP_SHR, static_cast<int32_t>(room), &r);
    EXPECT_EQ(dec(x), c.value);
    EXPECT_TRUE(isPoisoned(r));
  }
}

TEST_F(BigIntOperatorTest, ProductsPastTheBoundLeaveTheValue) {
  // 2^(2^28 - 1) squared has 2^29 - 1 bits: allowed. Squared again it would
  // pass the bound, and so would a further int product.
  ZOM_Object* x = bigint("1");
  ZOM_Value r = poisonedRecord();
  callAt<void>(x, POS_OPERATOR_I, ZOM_OP_SHL, int32_t{(1 << 28) - 1}, &r);
  // x is receiver and operand at once, so the product must come out right even though the result
  // replaces its own input.
  callAt<void>(x, POS_OPERATOR, ZOM_OP_MUL, x, &r);
  // The later checks only compare sizes with this one, so the test stops here if the starting size
  // is wrong.
  ASSERT_EQ(mpz_sizeinbase(bigIntValue(x), 2), (size_t{1} << 29) - 1);
  // The square of 2^(2^29 - 2) would have 2^30 - 3 bits, far past the bound.
  callAt<void>(x, POS_OPERATOR, ZOM_OP_MUL, x, &r);
  EXPECT_EQ(mpz_sizeinbase(bigIntValue(x), 2), (size_t{1} << 29) - 1);
  // The factor 2^30 adds 30 bits to 2^29 - 1, giving 2^29 + 29, so this product is refused too.
  callAt<void>(x, POS_OPERATOR_I, ZOM_OP_MUL, int32_t{1 << 30}, &r);
  EXPECT_EQ(mpz_sizeinbase(bigIntValue(x), 2), (size_t{1} << 29) - 1);
  EXPECT_TRUE(isPoisoned(r));
}

// Each row fails if the operand is negated or widened wrongly. 0 minus -2147483648 must give
// +2147483648, which an int32_t can't hold. In the OR row the operand's sign extension already
// covers bit 32 of 4294967296, so the result is the operand itself.
TEST_F(BigIntOperatorTest, IntOperandAtItsMostNegative) {
  struct Case {
    const char* left;
    int32_t code;
    const char* result;
  } cases[] = {
      {"0", ZOM_OP_ADD, "-2147483648"},
      {"0", ZOM_OP_SUB, "2147483648"},
      {"3", ZOM_OP_MUL, "-6442450944"},
      {"0", ZOM_OP_ASSIGN, "-2147483648"},
      {"-1", ZOM_OP_AND, "-2147483648"},
      {"4294967296", ZOM_OP_OR, "-2147483648"},
      {"2147483647", ZOM_OP_EOR, "-1"},
      {"6442450944", ZOM_OP_DIV, "-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " code " + std::to_string(c.code));
    ZOM_Value r = poisonedRecord();
    EXPECT_EQ(apply(c.left, c.code, INT, "-2147483648", &r), c.result);
    EXPECT_TRUE(isPoisoned(r));
  }
  // The comparison stands apart from the table because its answer is in the record, not in the
  // value.
  ZOM_Value r = poisonedRecord();
  apply("-2147483648", ZOM_OP_CEQ, INT, "-2147483648", &r);
  EXPECT_EQ(r.value.i, 1);
}

// Negative numbers act as if their sign bit ran on without end. -6 AND -2^64 is -2^64, since -6
// has ones in all bits from 64 up and -2^64 has zeros below. The LAND, LOR and LEOR codes also
// work bit by bit: 12 with 10 gives 8, not a truth value.
TEST_F(BigIntOperatorTest, BitOperationsAreTwosComplement) {
  struct Case {
    const char* left;
    int32_t code;
    Kind kind;
    const char* right;
    const char* result;
  } cases[] = {
      {"-123456789012345678901", ZOM_OP_AND, INT, "-1", "-123456789012345678901"},
      {"123456789012345678901", ZOM_OP_AND, INT, "0", "0"},
      {"123", ZOM_OP_OR, INT, "-1", "-1"},
      {"6", ZOM_OP_EOR, BIG, "3", "5"},
      {"-6", ZOM_OP_AND, BIG, "-18446744073709551616", "-18446744073709551616"},
      {"12", ZOM_OP_LAND, INT, "10", "8"},
      {"12", ZOM_OP_LOR, BIG, "3", "15"},
      {"12", ZOM_OP_LEOR, INT, "-1", "-13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " code " + std::to_string(c.code) + " " + c.right);
    ZOM_Value r = poisonedRecord();
    EXPECT_EQ(apply(c.left, c.code, c.kind, c.right, &r), c.result);
    EXPECT_TRUE(isPoisoned(r));
  }
}

// The left operand is 5 in every row. 18446744073709551621 is 2^64 + 5, so its low 64 bits equal
// the left operand and only the higher part makes it larger.
TEST_F(BigIntOperatorTest, ComparisonsWriteAnIntAndKeepTheValue) {
  struct Case {
    int32_t code;
    Kind kind;
    const char* right;
    int32_t answer;
  } cases[] = {
      {ZOM_OP_CEQ, INT, "5", 1},  {ZOM_OP_CNE, INT, "5", 0},  {ZOM_OP_CLT, BIG, "7", 1},
      {ZOM_OP_CGE, BIG, "7", 0},  {ZOM_OP_CLE, INT, "5", 1},  {ZOM_OP_CGT, INT, "-9", 1},
      {ZOM_OP_CEQ, BIG, "5", 1},  {ZOM_OP_CGT, BIG, "18446744073709551621", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.right);
    ZOM_Value r = poisonedRecord();
    EXPECT_EQ(apply("5", c.code, c.kind, c.right, &r), "5");
    // The type, the answer and the delete flag must all be written, since the record starts out
    // poisoned.
    EXPECT_EQ(r.type, ZOM_TYPE_INT);
    EXPECT_EQ(r.value.i, c.answer);
    EXPECT_EQ(r.deleteFlag, 0u);
  }
}

// Negation ignores what the operand holds, be it 12345 or 99, but a null or dead BigInt operand
// stops it. The value goes 5, -5, 5 and then stays.
TEST_F(BigIntOperatorTest, NegationNeedsOnlyAValidOperandObject) {
  ZOM_Object* x = bigint("5");
  ZOM_Value r = poisonedRecord();
  callAt<void>(x, POS_OPERATOR_I, ZOM_OP_NEG, int32_t{12345}, &r);
  EXPECT_EQ(dec(x), "-5");
  callAt<void>(x, POS_OPERATOR, ZOM_OP_NEG, bigint("99"), &r);
  EXPECT_EQ(dec(x), "5");
  callAt<void>(x, POS_OPERATOR, ZOM_OP_NEG, static_cast<ZOM_Object*>(nullptr), &r);
  ZOM_Object* dead = bigint("1");
  // An object with the dead tag must be refused before its value is read. Otherwise ASSIGN would
  // turn x into 1 and the comparisons would write to the record.
  dead->validity = ZOM_DEAD_TAG;
  for (int32_t code : {ZOM_OP_NEG, ZOM_OP_ASSIGN, ZOM_OP_CEQ, ZOM_OP_CNE})
    callAt<void>(x, POS_OPERATOR, code, dead, &r);
  // The tag is put back so that the object counts as valid again once the test is done with it.
  dead->validity = ZOM_VALID_TAG;
  EXPECT_EQ(dec(x), "5");
  EXPECT_TRUE(isPoisoned(r));
}

TEST_F(BigIntOperatorTest, StringOperandOnlyAssigns) {
  ZOM_Object* x = bigint("5");
  ZOM_Value r = poisonedRecord();
  // Even negation is refused here, although it would not need the operand's text.
  for (int32_t code : {ZOM_OP_ADD, ZOM_OP_CEQ, ZOM_OP_CLT, ZOM_OP_NEG})
    callAt<void>(x, POS_OPERATOR, code, static_cast<ZOM_Object*>(text("123")), &r);
  EXPECT_EQ(dec(x), "5");
  EXPECT_TRUE(isPoisoned(r));

  callAt<void>(x, POS_OPERATOR, ZOM_OP_ASSIGN, static_cast<ZOM_Object*>(text("123")), &r);
  EXPECT_EQ(dec(x), "123");
  // A class derived from String counts here, unlike in "setString".
  ZOM_Object* derived = host->zomNewByID(Host::derived_string_id);
  // A negative text shows that the sign is parsed as well.
  static_cast<HostString*>(derived)->copy("-77");
  callAt<void>(x, POS_OPERATOR, ZOM_OP_ASSIGN, derived, &r);
  EXPECT_EQ(dec(x), "-77");
  // The object was made directly through the host, so the test destroys it once x has taken its
  // value.
  derived->zomDestroy(1);
  // The radix is the class's.
  callIntArg(x, "setBase", 16);
  // With radix 16 the text "ff" reads as 15 * 16 + 15 = 255. The check still expects decimal
  // digits from dec().
  callAt<void>(x, POS_OPERATOR, ZOM_OP_ASSIGN, static_cast<ZOM_Object*>(text("ff")), &r);
  EXPECT_EQ(dec(x), "255");
  // A string without a buffer changes nothing.
  HostString* empty = text("");
  // Freeing the buffer leaves a valid string object with no text to parse, which is a different
  // case from a null operand.
  empty->free();
  callAt<void>(x, POS_OPERATOR, ZOM_OP_ASSIGN, static_cast<ZOM_Object*>(empty), &r);
  EXPECT_EQ(dec(x), "255");
  EXPECT_TRUE(isPoisoned(r));
}

// BigRat and BigFloat operands go to the base: the value never changes, and
// only the base's comparison answers are written.
TEST_F(BigIntOperatorTest, OtherNumberClassesReachTheBase) {
  // Both operands equal 5, the same as x, so an answer based on the numbers would differ from the
  // one the base gives.
  ZOM_Object* rat = made("BigRat");
  mpq_set_si(bigRatValue(rat), 5, 1);
  ZOM_Object* flt = made("BigFloat");
  mpf_set_si(bigFloatValue(flt), 5);
  ZOM_Object* x = bigint("5");
  for (ZOM_Object* operand : {rat, flt}) {
    // The entry at position 2 answers a C string, which labels the failures of each operand.
    SCOPED_TRACE(callAt<const char*>(operand, 2));
    // The sweep takes in the codes without a meaning too, so the record rule is checked over the
    // whole range 0 to 24.
    for (int32_t code = 0; code <= 24; ++code) {
      SCOPED_TRACE(code);
      ZOM_Value r = poisonedRecord();
      callAt<void>(x, POS_OPERATOR, code, operand, &r);
      EXPECT_EQ(dec(x), "5");
      // This relies on the six comparison codes being numbered without a gap from CEQ to CGT.
      if (code >= ZOM_OP_CEQ && code <= ZOM_OP_CGT) {
        EXPECT_EQ(r.type, ZOM_TYPE_INT);
        // The base does not compare values: NE answers 1 and the others 0, even EQ, LE and GE,
        // although both sides are 5.
        EXPECT_EQ(r.value.i, code == ZOM_OP_CNE ? 1 : 0);
        EXPECT_EQ(r.deleteFlag, 0u);
      } else {
        EXPECT_TRUE(isPoisoned(r));
      }
    }
  }
  // The operands must come through every code unchanged as well.
  EXPECT_EQ(mpq_cmp_si(bigRatValue(rat), 5, 1), 0);
  EXPECT_EQ(mpf_cmp_si(bigFloatValue(flt), 5), 0);
}

TEST_F(BigIntOperatorTest, CodesWithoutMeaningDoNothing) {
  ZOM_Object* x = bigint("5");
  ZOM_Object* b = bigint("3");
  // Besides unused codes within the range, the list has negative and very large ones, which must
  // not be taken for a valid code.
  const int32_t codes[] = {17, 18, ZOM_OP_INIT, 24, -1, 1000, int32_min};
  for (int32_t code : codes) {
    SCOPED_TRACE(code);
    ZOM_Value r = poisonedRecord();
    callAt<void>(x, POS_OPERATOR_I, code, int32_t{3}, &r);
    callAt<void>(x, POS_OPERATOR, code, b, &r);
    EXPECT_EQ(dec(x), "5");
    EXPECT_TRUE(isPoisoned(r));
  }
  // The init entry, too, must leave both its receiver and its operand as they were, even with a
  // null first argument.
  callAt<void>(x, POS_OPERATOR_INIT, static_cast<void*>(nullptr), b);
  EXPECT_EQ(dec(x), "5");
  EXPECT_EQ(dec(b), "3");
}

// The operand is cut toward zero before the operation: -2.9 acts as -2, so 10 - (-2) is 12, and
// 0.5 acts as 0, so the product is 0. The -1e30 row expects the exact value of the nearest double,
// which is why its digits are not all zeros.
TEST_F(BigIntOperatorTest, FloatOperandsActAsTheirIntegerPart) {
  struct Case {
    const char* left;
    int pos;
    int32_t code;
    double operand;
    const char* result;
  } cases[] = {
      {"10", POS_OPERATOR_F64, ZOM_OP_ADD, 2.9, "12"},
      {"10", POS_OPERATOR_F32, ZOM_OP_SUB, -2.9, "12"},
      {"10", POS_OPERATOR_F64, ZOM_OP_MUL, 0.5, "0"},
      {"10", POS_OPERATOR_F64, ZOM_OP_ASSIGN, 2.9, "2"},
      {"10", POS_OPERATOR_F64, ZOM_OP_ASSIGN, -1e30, "-1000000000000000019884624838656"},
      {"10", POS_OPERATOR_F32, ZOM_OP_ASSIGN, -7.5, "-7"},
      {"10", POS_OPERATOR_F64, ZOM_OP_DIV, 0.5, "10"},  // a divisor of 0 leaves the value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pos) + " code " + std::to_string(c.code) + " " + std::to_string(c.operand));
    ZOM_Object* x = bigint(c.left);
    ZOM_Value r = poisonedRecord();
    // The argument must have the type that the entry at this position takes, so the double from
    // the table is narrowed for the F32 entry.
    if (c.pos == POS_OPERATOR_F64)
      callAt<void>(x, c.pos, c.code, c.operand, &r);
    else
      callAt<void>(x, c.pos, c.code, static_cast<float>(c.operand), &r);
    EXPECT_EQ(dec(x), c.result);
    EXPECT_TRUE(isPoisoned(r));
  }
  // 2.5 is cut to 2 for comparisons as well, so 2 < 2.5 answers 0 and 2 == 2.5 answers 1.
  ZOM_Object* two = bigint("2");
  ZOM_Value r = poisonedRecord();
  callAt<void>(two, POS_OPERATOR_F64, ZOM_OP_CLT, 2.5, &r);
  EXPECT_EQ(r.type, ZOM_TYPE_INT);
  EXPECT_EQ(r.value.i, 0);
  callAt<void>(two, POS_OPERATOR_F32, ZOM_OP_CEQ, 2.5f, &r);
  // The record was not poisoned again, but the earlier answer was 0, so a 1 can only come from
  // this call.
  EXPECT_EQ(r.value.i, 1);
}

TEST_F(BigIntOperatorTest, OperatorMethodEntryReachesZomOperator) {
  ZOM_Object* x = bigint("7");
  ZOM_Object* b = bigint("5");
  // The method entry takes its arguments as cells in this order: the operator code, then the
  // operand object.
  ZOM_Cell cells[2] = {intCell(ZOM_OP_ADD), objectCell(b)};
  ZOM_Value r = poisonedRecord();
  callRecordWith(x, "operator", cells, &r);
  EXPECT_EQ(dec(x), "12");
  EXPECT_TRUE(isPoisoned(r));
  // x is 12 by now, so 12 > 5 answers 1 and leaves x as it is.
  cells[0] = intCell(ZOM_OP_CGT);
  callRecordWith(x, "operator", cells, &r);
  EXPECT_EQ(r.type, ZOM_TYPE_INT);
  EXPECT_EQ(r.value.i, 1);
  EXPECT_EQ(r.deleteFlag, 0u);
  cells[0] = intCell(ZOM_OP_NEG);
  cells[1] = objectCell(nullptr);
  // The comparison has filled the record, so it must be poisoned again before a later check for
  // stray writes can mean anything.
  r = poisonedRecord();
  callRecordWith(x, "operator", cells, &r);
  EXPECT_EQ(dec(x), "12");
  EXPECT_TRUE(isPoisoned(r));
  EXPECT_EQ(dec(b), "5");
}

// ---------------------------------------------------------------------------
// Randomised check against a reference in plain machine integers: operands
// are kept small enough that no result can overflow the reference type.

namespace {

#if defined(__SIZEOF_INT128__)
using Wide = __int128;
// With 128 bits operand_bits comes to 62, with 64 bits to 30.
constexpr int wide_bits = 128;
#else
using Wide = int64_t;
constexpr int wide_bits = 64;
#endif
// Operands below 2^operand_bits in magnitude: products stay below 2^(bits - 2).
constexpr int operand_bits = wide_bits / 2 - 2;

// Converts without negating v: the remainder has the sign of v, so each digit is negated instead,
// and the lowest value of Wide works too. -13 yields the remainder -3, then -1, which gives "-13".
std::string decimal(Wide v) {
  // The loop below produces no digit for zero.
  if (v == 0) return "0";
  bool negative = v < 0;
  std::string digits;
  while (v != 0) {
    int d = static_cast<int>(v % 10);
    digits.insert(digits.begin(), static_cast<char>('0' + (d < 0 ? -d : d)));
    v /= 10;
  }
  return negative ? "-" + digits : digits;
}

// C++ division cuts toward zero, so an inexact quotient of operands with different signs is one
// too high. -7 / 2 gives -3 with a remainder, corrected to -4. b must not be zero.
Wide floorDiv(Wide a, Wide b) {
  Wide q = a / b;
  if (a % b != 0 && ((a < 0) != (b < 0))) --q;
  return q;
}

// The result takes the sign of b: 7 by -3 is 7 - (-3 * -3) = -2. As with floorDiv, callers must
// rule out a zero b.
Wide floorMod(Wide a, Wide b) { return a - b * floorDiv(a, b); }

// Counts the bits of the magnitude: 5 and -5 have 3, zero has 0. v must not be the lowest value of
// Wide, which can't be negated.
int bitLength(Wide v) {
  if (v < 0) v = -v;
  int n = 0;
  while (v != 0) {
    v >>= 1;
    ++n;
  }
  return n;
}

struct Reference {
  bool compares;  // a comparison: the answer goes to the record
  // What the receiver must hold after the call; for a comparison this is the left operand
  // unchanged.
  Wide value;
  // Read only when `compares` is set.
  int32_t answer;
};

// Any code not tested by name ends up as "greater than". The switches below send everything they
// don't handle here, so only codes with a meaning may reach them.
Reference compare(int32_t code, Wide a, Wide b) {
  bool holds = code == ZOM_OP_CEQ   ? a == b
               : code == ZOM_OP_CNE ? a != b
               : code == ZOM_OP_CLE ? a <= b
               : code == ZOM_OP_CLT ? a < b
               : code == ZOM_OP_CGE ? a >= b
                                    : a > b;
  return {true, a, holds ? 1 : 0};
}

Reference withInt(int32_t code, Wide a, int32_t n) {
  // Going through uint32_t first gives the unsigned reading that MOD and the shifts use: -3
  // becomes 4294967293.
  Wide u = static_cast<Wide>(static_cast<uint32_t>(n));
  switch (code) {
    case ZOM_OP_ASSIGN: return {false, n, 0};
    case ZOM_OP_ADD: return {false, a + n, 0};
    case ZOM_OP_SUB: return {false, a - n, 0};
    case ZOM_OP_MUL: return {false, a * n, 0};
    case ZOM_OP_DIV:
      if (n == 0) return {false, a, 0};
      // A negative divisor gives the negated floor of a / |n|: 7 by -2 is -3. n is widened before
      // its sign changes, as -int32_min would overflow.
      return {false, n > 0 ? floorDiv(a, n) : -floorDiv(a, -static_cast<Wide>(n)), 0};
    case ZOM_OP_MOD: return {false, u == 0 ? a : floorMod(a, u), 0};
    // Multiplies because a may be negative, and a left shift of a negative signed value is
    // undefined in older C++ standards. The caller keeps n small enough for the product to fit.
    case ZOM_OP_SHL: return {false, a * (static_cast<Wide>(1) << static_cast<uint32_t>(n)), 0};
    case ZOM_OP_SHR:
      // From this count on the power of two would not fit in Wide. Each operand is far shorter
      // than that, so the rounded result is just -1 or 0.
      if (u >= wide_bits - 1) return {false, a < 0 ? -1 : 0, 0};
      return {false, floorDiv(a, static_cast<Wide>(1) << static_cast<uint32_t>(n)), 0};
    // n is widened with its sign, so its ones run through the upper bits, as the BigInt operation
    // requires.
    case ZOM_OP_AND: case ZOM_OP_LAND: return {false, a & n, 0};
    case ZOM_OP_OR: case ZOM_OP_LOR: return {false, a | n, 0};
    case ZOM_OP_EOR: case ZOM_OP_LEOR: return {false, a ^ n, 0};
    case ZOM_OP_NEG: return {false, -a, 0};
    default: return compare(code, a, n);
  }
}

// Differs from withInt in three ways: division rounds down whatever the signs, the remainder uses
// b as signed, and the shifts leave a alone.
Reference withBigInt(int32_t code, Wide a, Wide b) {
  switch (code) {
    case ZOM_OP_ASSIGN: return {false, b, 0};
    case ZOM_OP_ADD: return {false, a + b, 0};
    case ZOM_OP_SUB: return {false, a - b, 0};
    case ZOM_OP_MUL: return {false, a * b, 0};
    case ZOM_OP_DIV: return {false, b == 0 ? a : floorDiv(a, b), 0};
    case ZOM_OP_MOD: return {false, b == 0 ? a : floorMod(a, b), 0};
    case ZOM_OP_SHL: case ZOM_OP_SHR: return {false, a, 0};  // the base's
    case ZOM_OP_AND: case ZOM_OP_LAND: return {false, a & b, 0};
    case ZOM_OP_OR: case ZOM_OP_LOR: return {false, a | b, 0};
    case ZOM_OP_EOR: case ZOM_OP_LEOR: return {false, a ^ b, 0};
    case ZOM_OP_NEG: return {false, -a, 0};
    default: return compare(code, a, b);
  }
}

class Operands {
 public:
  // The seed fixes the whole sequence. The order in which the test draws values matters as well:
  // moving or adding a draw changes what a given seed reproduces.
  explicit Operands(uint64_t seed) : random_(seed) {}

  // Values of every size up to operand_bits, with the edges in good measure.
  Wide value() {
    // One draw in eight takes an edge value, one a number from -10 to 10, and the other six a
    // random bit length.
    switch (below(8)) {
      case 0: return pick({0, 1, -1, int32_min, std::numeric_limits<int32_t>::max()});
      // The cast comes before the subtraction; in unsigned arithmetic, results below zero would
      // wrap round.
      case 1: return static_cast<Wide>(below(21)) - 10;
      default: {
        // Drawing the length first gives small magnitudes a fair share; evenly drawn numbers would
        // nearly all be long. Length 0 gives zero, and the longest stays below 2^operand_bits.
        int length = static_cast<int>(below(operand_bits + 1));
        Wide v = 0;
        for (int i = 0; i < length; ++i) v = (v << 1) | static_cast<Wide>(below(2));
        return below(2) ? -v : v;
      }
    }
  }

  int32_t small() {
    switch (below(4)) {
      case 0: return static_cast<int32_t>(pick({0, 1, -1, int32_min, std::numeric_limits<int32_t>::max()}));
      case 1: return static_cast<int32_t>(below(21)) - 10;
      // The low 32 bits of a draw, so the whole int32_t range can occur, negative numbers
      // included.
      default: return static_cast<int32_t>(static_cast<uint32_t>(random_()));
    }
  }

  // Answers 0 to n - 1; n must not be zero.
  uint64_t below(uint64_t n) { return random_() % n; }

 private:
  Wide pick(std::initializer_list<Wide> choices) { return choices.begin()[below(choices.size())]; }
  std::mt19937_64 random_;
};

uint64_t seedFromEnvironment() {
  const char* given = std::getenv("RAVLO_SEED");
  // Base 0 lets the variable hold decimal, 0x hexadecimal or octal with a leading 0. Without the
  // variable the seed is fixed, so ordinary runs repeat the same rounds.
  return given ? std::strtoull(given, nullptr, 0) : 20240611u;
}

}  // namespace

TEST_F(BigIntOperatorTest, RandomAgainstReference) {
  const uint64_t seed = seedFromEnvironment();
  // Every failure then shows the seed to set for running the same sequence again.
  SCOPED_TRACE("RAVLO_SEED=" + std::to_string(seed));
  Operands random(seed);
  // Only codes that the reference models may be listed: an unknown one would be judged as a
  // comparison.
  const int32_t codes[] = {ZOM_OP_ASSIGN, ZOM_OP_ADD, ZOM_OP_SUB, ZOM_OP_MUL,  ZOM_OP_DIV, ZOM_OP_MOD,
                           ZOM_OP_SHL,    ZOM_OP_SHR, ZOM_OP_CEQ, ZOM_OP_CNE,  ZOM_OP_CLE, ZOM_OP_CLT,
                           ZOM_OP_CGE,    ZOM_OP_CGT, ZOM_OP_AND, ZOM_OP_OR,   ZOM_OP_EOR, ZOM_OP_LAND,
                           ZOM_OP_LOR,    ZOM_OP_LEOR, ZOM_OP_NEG};
  // Both objects serve all rounds, so each round also checks that a new value fully replaces
  // whatever the last one left.
  ZOM_Object* x = made("BigInt");
  ZOM_Object* y = made("BigInt");
  for (int round = 0; round < 40000; ++round) {
    int32_t code = codes[random.below(sizeof codes / sizeof codes[0])];
    Kind kind = random.below(2) ? INT : BIG;
    Wide a = random.value();
    Wide b = 0;
    int32_t n = 0;
    if (kind == INT) {
      n = random.small();
      // Keeps the expected result within Wide: the count is at most wide_bits - 2 - bitLength(a),
      // so the product stays below 2^(wide_bits - 2). For a = 5 and 128 bits, that is at most 123.
      if (code == ZOM_OP_SHL) n = static_cast<int32_t>(random.below(wide_bits - 1 - bitLength(a)));
    } else {
      b = random.value();
    }
    Reference want = kind == INT ? withInt(code, a, n) : withBigInt(code, a, b);

    set(x, decimal(a));
    ZOM_Value r = poisonedRecord();
    if (kind == INT) {
      callAt<void>(x, POS_OPERATOR_I, code, n, &r);
    } else {
      set(y, decimal(b));
      callAt<void>(x, POS_OPERATOR, code, y, &r);
    }
    // A comparison must fill all three fields; any other code must leave the poison in place.
    bool record_ok = want.compares ? (r.type == ZOM_TYPE_INT && r.value.i == want.answer && r.deleteFlag == 0)
                                   : isPoisoned(r);
    // Values are compared as decimal text, the form shared by Wide and BigInt. A BigInt operand
    // must also still hold what it was given.
    if (dec(x) != decimal(want.value) || !record_ok || (kind == BIG && dec(y) != decimal(b))) {
      ADD_FAILURE() << "round " << round << ": " << decimal(a) << " code " << code
                    << (kind == INT ? " int " + std::to_string(n) : " BigInt " + decimal(b)) << " gave " << dec(x)
                    << ", expected " << decimal(want.value) << (want.compares ? " / answer " : "")
                    << (want.compares ? std::to_string(want.answer) : "") << (record_ok ? "" : "; record wrong");
      // ADD_FAILURE does not end the test, so the loop stops itself at the first mismatch instead
      // of reporting thousands.
      break;
    }
  }
}
