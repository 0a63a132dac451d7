// BigFloat operators through the loaded plug-in: int, float and object
// operands by table position, the "operator" method, and the guards that
// keep GMP from trapping or aborting.
#include <climits>
#include <cstdlib>
#include <limits>

#include "tests/support/plugin_binding.h"
#if RAVLO_PLUGIN_SHARES_FREE
#include "tests/support/heap_watch.h"
#endif
#include "tests/support/bigfloat_fixture.h"

namespace {

// Infinity and NaN have no GMP representation, so a conversion must turn them away before
// mpf_set_d sees them.
const double inf = std::numeric_limits<double>::infinity();
const double nan_value = std::numeric_limits<double>::quiet_NaN();

// An object of no number class that yields a float, or none, when scanned;
// it can also claim to be a stream.
class FloatBox : public ZOM_Object {
 public:
  // The class ID 100 is neither a number nor a string class to the host, so the plug-in has to ask
  // the object itself for a float. The value passes through a 32-bit float; the finite ones used
  // below, such as 2.5 and 0.75, survive that exactly.
  FloatBox(double v, bool yields, bool stream = false) : v_(v), yields_(yields), stream_(stream) { classID = 100; }
  void zomDestroy(uint32_t flags) override ZOM_DESTROY_BODY(FloatBox)
  uint32_t zomScanF32(float* target) override {
    // Counted so that a test can tell whether the operand was asked for a float, and how often.
    ++scans;
    *target = yields_ ? static_cast<float>(v_) : 0.0f;
    return yields_ ? 1 : 0;
  }
  uint32_t zomIsStream() override {
    // Counted apart from the scans: a question here means that the operator went past the float
    // and reached the base class's default.
    ++stream_questions;
    return stream_ ? 1 : 0;
  }
  int scans = 0;
  int stream_questions = 0;

 private:
  double v_;
  bool yields_;
  bool stream_;
};

// An int answer must set the type, the value and a clear deleteFlag, and must leave `extra` as it
// was poisoned. Comparing it with a fresh poisoned record catches a stray write there.
bool isIntResult(const ZOM_Value& r, int32_t expected) {
  return r.type == ZOM_TYPE_INT && r.value.i == expected && r.deleteFlag == 0 && r.extra == poisonedRecord().extra;
}

// The bare numbers 17, 18, 24 and -1 stand among the named codes to show that a code without a
// name here is put up with as well.
const int32_t all_codes_but_comparisons[] = {ZOM_OP_ASSIGN, ZOM_OP_ADD,  ZOM_OP_SUB,  ZOM_OP_MUL,  ZOM_OP_DIV,
                                             ZOM_OP_MOD,    ZOM_OP_SHL,  ZOM_OP_SHR,  ZOM_OP_AND,  ZOM_OP_OR,
                                             ZOM_OP_EOR,    17,          18,          ZOM_OP_LAND, ZOM_OP_LOR,
                                             ZOM_OP_LEOR,   ZOM_OP_NEG,  ZOM_OP_INIT, 24,          -1};

}  // namespace

using BigFloatOperators = BigFloatTest;

// Applies one int operation to a fresh value per case. The edges are INT32_MIN, whose negation
// does not fit 32 bits (0 - INT32_MIN must give 2147483648), a negative count, which shifts the
// other way (1 << -1 is 0.5), and a zero divisor, which leaves 7. Negation ignores its operand,
// and codes without a meaning for a float leave 5.
TEST_F(BigFloatOperators, IntOperand) {
  struct {
    const char* start;
    int32_t code;
    int32_t n;
    const char* expected;
  } cases[] = {
      {"2.5", ZOM_OP_ASSIGN, -5, "-5"},
      {"1.5", ZOM_OP_ADD, 2, "3.5"},
      {"0", ZOM_OP_ADD, INT32_MIN, "-2147483648"},
      {"1.5", ZOM_OP_SUB, 2, "-0.5"},
      {"0", ZOM_OP_SUB, INT32_MIN, "2147483648"},
      {"2.5", ZOM_OP_MUL, -3, "-7.5"},
      {"2.5", ZOM_OP_MUL, INT32_MIN, "-5368709120"},
      {"7", ZOM_OP_DIV, -2, "-3.5"},
      {"-7", ZOM_OP_DIV, 2, "-3.5"},
      {"7", ZOM_OP_DIV, 0, "7"},
      {"1", ZOM_OP_SHL, 3, "8"},
      {"1", ZOM_OP_SHL, -1, "0.5"},
      {"1", ZOM_OP_SHR, -2, "4"},
      {"12", ZOM_OP_SHR, 2, "3"},
      {"1", ZOM_OP_SHL, 100, "1267650600228229401496703205376"},
      {"0", ZOM_OP_SHL, INT32_MAX, "0"},
      {"5", ZOM_OP_NEG, 12345, "-5"},
      {"5", ZOM_OP_MOD, 3, "5"},
      {"5", ZOM_OP_AND, 3, "5"},
      {"5", ZOM_OP_OR, 3, "5"},
      {"5", ZOM_OP_EOR, 3, "5"},
      {"5", 17, 3, "5"},
      {"5", 18, 3, "5"},
      {"5", ZOM_OP_LAND, 3, "5"},
      {"5", ZOM_OP_LOR, 3, "5"},
      {"5", ZOM_OP_LEOR, 3, "5"},
      {"5", ZOM_OP_INIT, 3, "5"},
      {"5", 99, 3, "5"},
      {"5", -1, 3, "5"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " code " + std::to_string(c.code) + " n " + std::to_string(c.n));
    ZOM_Object* f = newFloat(c.start);
    ZOM_Value record = poisonedRecord();
    callAt<void>(f, pos_operator_i, c.code, c.n, &record);
    EXPECT_TRUE(holds(f, c.expected));
    // None of these codes is a comparison, so none may write an answer, not even one that changed
    // the value.
    EXPECT_TRUE(isPoisoned(record));
  }
}

// The comparison must use the whole value, not its integer part: 5.5 is not equal to 5, 2.25 <= 2
// is 0, and -2147483648.5 < INT32_MIN is 1. Rounding to the nearest int would wrongly make 1.75 >=
// 2 true.
TEST_F(BigFloatOperators, IntComparisons) {
  struct {
    const char* value;
    int32_t code;
    int32_t n;
    int32_t answer;
  } cases[] = {
      {"5", ZOM_OP_CEQ, 5, 1},       {"5.5", ZOM_OP_CEQ, 5, 0},       {"5", ZOM_OP_CNE, 5, 0},
      {"5.5", ZOM_OP_CNE, 5, 1},     {"2.5", ZOM_OP_CGT, 2, 1},       {"2", ZOM_OP_CGT, 2, 0},
      {"2", ZOM_OP_CGE, 2, 1},       {"1.75", ZOM_OP_CGE, 2, 0},       {"2", ZOM_OP_CLE, 2, 1},
      {"2.25", ZOM_OP_CLE, 2, 0},     {"-3", ZOM_OP_CLT, -2, 1},       {"2", ZOM_OP_CLT, 2, 0},
      {"-2147483648.5", ZOM_OP_CLT, INT32_MIN, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " code " + std::to_string(c.code) + " n " + std::to_string(c.n));
    ZOM_Object* f = newFloat(c.value);
    ZOM_Value record = poisonedRecord();
    callAt<void>(f, pos_operator_i, c.code, c.n, &record);
    EXPECT_TRUE(isIntResult(record, c.answer)) << record.type << " " << record.value.i;
    // A comparison answers through the record and must not touch its left side.
    EXPECT_TRUE(holds(f, c.value));
  }
}

// Runs the object operator over the kinds of operand it tells apart: the three number classes,
// strings, objects that yield a float, objects that do not, and null. Strings take part in
// assignment alone, so adding or comparing one changes neither value nor record. Negation ignores
// the operand's number (7/0 still turns 1 into -1) but needs an operand that is a number or yields
// a float.
TEST_F(BigFloatOperators, ObjectOperandKinds) {
  FloatBox box(2.5, true);
  FloatBox silent(0, false);
  HostString* string_one_and_a_half = hostString("1.5");
  HostString* derived_string = hostString("4.25");
  derived_string->classID = Host::derived_string_id;
  // A string that never received a buffer: assigning it must leave the value at 1 instead of
  // reading text that is not there.
  HostString* no_buffer = new HostString();
  uint32_t derived_float_id = 200;
  // Registers 200 as a class derived from BigFloat before an object carries that ID, so the
  // operand is recognized by its ancestry and not by an exact match of class IDs.
  host->derive(derived_float_id, classIdOf("BigFloat"));
  ZOM_Object* derived_float = newFloat("0.25");
  derived_float->classID = derived_float_id;
  // Several rows share one operand, so an operator that changed its right side would also upset
  // later rows. As an example of a fraction not in lowest terms, 1 - (-6/-4) is 1 - 1.5, hence
  // -0.5.
  struct {
    const char* what;
    const char* start;
    int32_t code;
    ZOM_Object* operand;
    const char* expected;
    int32_t answer;  // -1: the record stays untouched
  } cases[] = {
      {"assign BigFloat", "1", ZOM_OP_ASSIGN, newFloat("-2.75"), "-2.75", -1},
      {"add BigFloat", "1", ZOM_OP_ADD, newFloat("2.75"), "3.75", -1},
      {"sub BigFloat", "1", ZOM_OP_SUB, newFloat("2.75"), "-1.75", -1},
      {"mul BigFloat", "1.5", ZOM_OP_MUL, newFloat("-2"), "-3", -1},
      {"div BigFloat", "3", ZOM_OP_DIV, newFloat("-0.5"), "-6", -1},
      {"lt BigFloat", "2.5", ZOM_OP_CLT, newFloat("3"), "2.5", 1},
      {"eq BigFloat", "2.5", ZOM_OP_CEQ, newFloat("2.5"), "2.5", 1},
      {"derived BigFloat", "1", ZOM_OP_ADD, derived_float, "1.25", -1},
      {"assign BigInt", "1", ZOM_OP_ASSIGN, newInt("12345"), "12345", -1},
      {"div BigInt", "1", ZOM_OP_DIV, newInt("-8"), "-0.125", -1},
      {"ge BigInt", "12345", ZOM_OP_CGE, newInt("12345"), "12345", 1},
      {"gt BigInt", "2", ZOM_OP_CGT, newInt("3"), "2", 0},
      {"add BigRat", "1", ZOM_OP_ADD, newRat("1/2"), "1.5", -1},
      {"assign BigRat", "1", ZOM_OP_ASSIGN, newRat("-3/8"), "-0.375", -1},
      {"non-canonical BigRat", "1", ZOM_OP_ASSIGN, newRat("6/-4"), "-1.5", -1},
      {"sub non-canonical BigRat", "1", ZOM_OP_SUB, newRat("-6/-4"), "-0.5", -1},
      {"ne BigRat", "0.5", ZOM_OP_CNE, newRat("2/4"), "0.5", 0},
      {"assign String", "1", ZOM_OP_ASSIGN, string_one_and_a_half, "1.5", -1},
      {"assign derived String", "1", ZOM_OP_ASSIGN, derived_string, "4.25", -1},
      {"add String", "1", ZOM_OP_ADD, string_one_and_a_half, "1", -1},
      {"compare String", "1.5", ZOM_OP_CEQ, string_one_and_a_half, "1.5", -1},
      {"assign String without text", "1", ZOM_OP_ASSIGN, no_buffer, "1", -1},
      {"add a float", "1", ZOM_OP_ADD, &box, "3.5", -1},
      {"div a float", "5", ZOM_OP_DIV, &box, "2", -1},
      {"assign a float", "1", ZOM_OP_ASSIGN, &box, "2.5", -1},
      {"le a float", "2.5", ZOM_OP_CLE, &box, "2.5", 1},
      {"no float: eq is identity", "1", ZOM_OP_CEQ, &silent, "1", 0},
      {"no float: ne is identity", "1", ZOM_OP_CNE, &silent, "1", 1},
      {"no float: lt answers 0", "1", ZOM_OP_CLT, &silent, "1", 0},
      {"no float: add", "1", ZOM_OP_ADD, &silent, "1", -1},
      {"neg BigFloat", "1", ZOM_OP_NEG, newFloat("7"), "-1", -1},
      {"neg BigInt", "1", ZOM_OP_NEG, newInt("7"), "-1", -1},
      {"neg BigRat over zero", "1", ZOM_OP_NEG, newRat("7/0"), "-1", -1},
      {"neg a float", "1", ZOM_OP_NEG, &box, "-1", -1},
      {"neg String", "1", ZOM_OP_NEG, string_one_and_a_half, "1", -1},
      {"neg no float", "1", ZOM_OP_NEG, &silent, "1", -1},
      {"null", "1", ZOM_OP_CEQ, nullptr, "1", -1},
      {"neg null", "1", ZOM_OP_NEG, nullptr, "1", -1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZOM_Object* f = newFloat(c.start);
    ZOM_Value record = poisonedRecord();
    callAt<void>(f, pos_operator, c.code, c.operand, &record);
    EXPECT_TRUE(holds(f, c.expected));
    // Answers are 0 or 1, which leaves -1 free to mark the rows where the record must stay
    // poisoned.
    if (c.answer < 0) {
      EXPECT_TRUE(isPoisoned(record));
    } else {
      EXPECT_TRUE(isIntResult(record, c.answer)) << record.type << " " << record.value.i;
    }
  }
  // The operands are never changed.
  EXPECT_STREQ(string_one_and_a_half->buffer, "1.5");
  EXPECT_TRUE(holds(derived_float, "0.25"));
  // The host strings are released by hand, and only here, because the table and the buffer check
  // above still use them.
  string_one_and_a_half->zomDestroy(1);
  derived_string->zomDestroy(1);
  no_buffer->zomDestroy(1);
}

// The three operands all hold 3, in different classes, so that the same code meets each conversion
// path. With a number on the right, shifts and bit operations do nothing, although a shift by an
// int does work.
TEST_F(BigFloatOperators, NumberOperandsIgnoreTheOtherCodes) {
  ZOM_Object* operands[] = {newFloat("3"), newInt("3"), newRat("3/1")};
  const int32_t codes[] = {ZOM_OP_MOD, ZOM_OP_SHL, ZOM_OP_SHR, ZOM_OP_AND, ZOM_OP_OR,   ZOM_OP_EOR, 17,
                           18,         ZOM_OP_LAND, ZOM_OP_LOR, ZOM_OP_LEOR, ZOM_OP_INIT, 24,        -1};
  for (ZOM_Object* operand : operands) {
    for (int32_t code : codes) {
      SCOPED_TRACE(std::string(callAt<const char*>(operand, 2)) + " code " + std::to_string(code));
      ZOM_Object* f = newFloat("5");
      ZOM_Value record = poisonedRecord();
      callAt<void>(f, pos_operator, code, operand, &record);
      EXPECT_TRUE(holds(f, "5"));
      EXPECT_TRUE(isPoisoned(record));
    }
  }
}

TEST_F(BigFloatOperators, DeadOperandIsIgnored) {
  ZOM_Object* dead = newFloat("3");
  ZOM_Object* f = newFloat("5");
  // Marks the operand dead while its memory is still there, so the test can see that the tag alone
  // stops the operator. Even negation, which otherwise ignores the operand's number, must then
  // leave 5.
  dead->validity = ZOM_DEAD_TAG;
  for (int32_t code : {ZOM_OP_ASSIGN, ZOM_OP_NEG, ZOM_OP_CEQ}) {
    ZOM_Value record = poisonedRecord();
    callAt<void>(f, pos_operator, code, dead, &record);
    EXPECT_TRUE(holds(f, "5"));
    EXPECT_TRUE(isPoisoned(record));
  }
  // Puts the valid tag back, since the object outlives this loop and would otherwise be taken for
  // dead from here on.
  dead->validity = ZOM_VALID_TAG;
}

// Fixes the order of the questions: the operand is asked for a float first, and whether it is a
// stream only when it yields none.
TEST_F(BigFloatOperators, AnOperandWithoutAFloatReachesTheBaseDefault) {
  FloatBox stream(0, false, true);
  FloatBox floaty(1.5, true, true);
  ZOM_Object* f = newFloat("5");
  ZOM_Value record = poisonedRecord();
  callAt<void>(f, pos_operator, ZOM_OP_SHL, static_cast<ZOM_Object*>(&stream), &record);
  // Exactly one scan: the answer "no float" must not lead to a second attempt before the stream
  // question.
  EXPECT_EQ(stream.scans, 1);
  EXPECT_EQ(stream.stream_questions, 1);
  EXPECT_TRUE(isPoisoned(record));
  // One that yields a float is a float, also when it is a stream.
  callAt<void>(f, pos_operator, ZOM_OP_SHL, static_cast<ZOM_Object*>(&floaty), &record);
  // The float settled the matter, so the stream question is never put; the shift itself then does
  // nothing, as for other number operands.
  EXPECT_EQ(floaty.stream_questions, 0);
  EXPECT_TRUE(holds(f, "5"));
}

// A BigInt or BigRat operand is first converted at the scratch's 64 bits, however precise the
// target is. The number 2^200 + 1 shows the loss: its last bit does not survive the conversion,
// though 256 bits would hold it.
TEST_F(BigFloatOperators, ConvertedOperandsHaveScratchPrecision) {
  const char* big = "1606938044258990275541962092341162602522202993782792835301377";  // 2^200 + 1
  const char* big_rounded = "1606938044258990275541962092341162602522202993782792835301376";
  ZOM_Object* f = newFloat("0", 256);
  callAt<void>(f, pos_operator, ZOM_OP_ADD, newInt(big), static_cast<ZOM_Value*>(nullptr));
  EXPECT_TRUE(holds(f, big_rounded));
  // An assignment converts straight into the value, at its precision.
  callAt<void>(f, pos_operator, ZOM_OP_ASSIGN, newInt(big), static_cast<ZOM_Value*>(nullptr));
  EXPECT_TRUE(holds(f, big));
  // The left side now holds 2^200 + 1 exactly, while the fraction is converted to 2^200, so the
  // difference is 1 and not 0.
  callAt<void>(f, pos_operator, ZOM_OP_SUB, newRat(std::string(big).append("/1").c_str()),
               static_cast<ZOM_Value*>(nullptr));
  EXPECT_TRUE(holds(f, "1"));
  // A BigFloat operand is used as it is.
  mpf_set_ui(bigFloatValue(f), 0);
  callAt<void>(f, pos_operator, ZOM_OP_ADD, newFloat(big, 256), static_cast<ZOM_Value*>(nullptr));
  EXPECT_TRUE(holds(f, big));
  // Neither the 256-bit target nor the 256-bit operand may have widened the scratch, or changed
  // the target's own precision.
  EXPECT_EQ(mpf_get_prec(bigFloatScratch(f)), 64u);
  EXPECT_EQ(callInt(f, "getPrecision"), 256);
}

// Arithmetic and comparison cut the operand toward zero: 10 + 2.75 becomes 10 + 2 = 12, and 12 *
// -1.5f becomes 12 * -1 = -12. Assignment keeps the fraction, and adding NaN leaves the value.
TEST_F(BigFloatOperators, FloatOperandsThroughTheDefaultsActAsTheirIntegerPart) {
  ZOM_Object* f = newFloat("10");
  callAt<void>(f, pos_operator_f64, ZOM_OP_ADD, 2.75, static_cast<ZOM_Value*>(nullptr));
  EXPECT_TRUE(holds(f, "12"));
  callAt<void>(f, pos_operator_f32, ZOM_OP_MUL, -1.5f, static_cast<ZOM_Value*>(nullptr));
  EXPECT_TRUE(holds(f, "-12"));
  callAt<void>(f, pos_operator_f64, ZOM_OP_ASSIGN, 2.75, static_cast<ZOM_Value*>(nullptr));
  EXPECT_TRUE(holds(f, "2.75"));
  callAt<void>(f, pos_operator_f64, ZOM_OP_ADD, nan_value, static_cast<ZOM_Value*>(nullptr));
  EXPECT_TRUE(holds(f, "2.75"));
  mpf_set_ui(bigFloatValue(f), 2);
  ZOM_Value record = poisonedRecord();
  callAt<void>(f, pos_operator_f32, ZOM_OP_CLT, 2.5f, &record);
  // Cut to 2, the operand makes this 2 < 2, which is 0; the uncut 2.5 would have given 1.
  EXPECT_TRUE(isIntResult(record, 0));
}

TEST_F(BigFloatOperators, FixedCodeOperatorsAndTheOperatorMethod) {
  ZOM_Object* f = newFloat("1");
  callAt<void>(f, pos_operator_assign, newInt("5"));
  EXPECT_TRUE(holds(f, "5"));
  // Unlike the assignment before it, this entry takes a further pointer ahead of the operand, and
  // it leaves the value at 5.
  callAt<void>(f, pos_operator_init, static_cast<void*>(nullptr), newInt("9"));
  EXPECT_TRUE(holds(f, "5"));
  // The fixed-code operators lie one after another in the table, so multiplication is reached by
  // its distance from assignment: 5 * 0.5 is 2.5.
  callAt<void>(f, pos_operator_assign + 3, newFloat("0.5"));  // zomOperatorMul
  EXPECT_TRUE(holds(f, "2.5"));

  ZOM_Cell cells[2];
  // Clears the whole cell before the int goes in, so that no stale bits remain beside it.
  cells[0].word = 0;
  cells[0].i = ZOM_OP_CLT;
  cells[1].object = newFloat("3");
  ZOM_Value record = poisonedRecord();
  // The method takes the operator's code in the first cell and the operand in the second: 2.5 < 3
  // answers 1.
  callRecordWith(f, "operator", cells, &record);
  EXPECT_TRUE(isIntResult(record, 1));
  cells[0].i = ZOM_OP_SUB;
  cells[1].object = newRat("1/2");
  // The comparison filled the record, so it is poisoned anew; otherwise the check after the
  // subtraction (2.5 - 1/2 = 2) would see the old answer.
  record = poisonedRecord();
  callRecordWith(f, "operator", cells, &record);
  EXPECT_TRUE(holds(f, "2"));
  EXPECT_TRUE(isPoisoned(record));
}

// GMP traps on a division by zero, so each way in has to catch it first: an int, a double cut to
// 0, the three number classes, floats of either sign of zero, and the fixed-code operator. One
// value goes through them all and must still be 7.
TEST_F(BigFloatOperators, ZeroDivisorsLeaveTheValue) {
  FloatBox zero(0.0, true);
  FloatBox negative_zero(-0.0, true);
  ZOM_Object* divisors[] = {newFloat("0"), newInt("0"), newRat("0/5"), &zero, &negative_zero};
  ZOM_Object* f = newFloat("7");
  callAt<void>(f, pos_operator_i, ZOM_OP_DIV, 0, static_cast<ZOM_Value*>(nullptr));
  callAt<void>(f, pos_operator_f64, ZOM_OP_DIV, 0.5, static_cast<ZOM_Value*>(nullptr));  // acts as int 0
  for (ZOM_Object* d : divisors) callAt<void>(f, pos_operator, ZOM_OP_DIV, d, static_cast<ZOM_Value*>(nullptr));
  callAt<void>(f, pos_operator_assign + 4, newInt("0"));  // zomOperatorDiv
  EXPECT_TRUE(holds(f, "7"));
  // Zero divided by itself.
  ZOM_Object* z = newFloat("0");
  // Divisor and target are the same object here, so the zero check must also hold when the operand
  // aliases the value.
  callAt<void>(z, pos_operator, ZOM_OP_DIV, z, static_cast<ZOM_Value*>(nullptr));
  EXPECT_TRUE(holds(z, "0"));
}

// Operands without a finite value leave arithmetic undone but still get an answer when compared.
// NaN and a fraction over zero are unordered: "not equal" is 1 and the other five are 0. The
// infinities are ordered, so 1.5 < +inf and 1.5 > -inf are both 1.
TEST_F(BigFloatOperators, NotANumberAndInfinities) {
  FloatBox nan_box(nan_value, true);
  FloatBox plus_inf(inf, true);
  FloatBox minus_inf(-inf, true);
  ZOM_Object* over_zero = newRat("5/0");
  struct {
    const char* what;
    ZOM_Object* operand;
    int32_t eq, ne, lt, le, gt, ge;
  } cases[] = {
      {"NaN", &nan_box, 0, 1, 0, 0, 0, 0},
      {"+inf", &plus_inf, 0, 1, 1, 1, 0, 0},
      {"-inf", &minus_inf, 0, 1, 0, 0, 1, 1},
      {"fraction over zero", over_zero, 0, 1, 0, 0, 0, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZOM_Object* f = newFloat("1.5");
    for (int32_t code : {ZOM_OP_ASSIGN, ZOM_OP_ADD, ZOM_OP_SUB, ZOM_OP_MUL, ZOM_OP_DIV}) {
      ZOM_Value record = poisonedRecord();
      callAt<void>(f, pos_operator, code, c.operand, &record);
      EXPECT_TRUE(holds(f, "1.5")) << code;
      EXPECT_TRUE(isPoisoned(record));
    }
    struct {
      int32_t code, answer;
    } comparisons[] = {{ZOM_OP_CEQ, c.eq}, {ZOM_OP_CNE, c.ne}, {ZOM_OP_CLT, c.lt},
                       {ZOM_OP_CLE, c.le}, {ZOM_OP_CGT, c.gt}, {ZOM_OP_CGE, c.ge}};
    for (auto& k : comparisons) {
      ZOM_Value record = poisonedRecord();
      callAt<void>(f, pos_operator, k.code, c.operand, &record);
      EXPECT_TRUE(isIntResult(record, k.answer)) << k.code;
    }
    // Negation comes last because it does change the value, and the checks before it count on 1.5.
    callAt<void>(f, pos_operator, ZOM_OP_NEG, c.operand, static_cast<ZOM_Value*>(nullptr));
    EXPECT_TRUE(holds(f, "-1.5"));
  }
}

TEST_F(BigFloatOperators, ShiftsBeyondTheExponentRangeLeaveTheValue) {
  // 1.5 * 2^-(2^29 + 64) still lies within the range (its top limb is the
  // lowest one kept); two limbs further it does not, either way.
  const int32_t beyond = (1 << 29) + 128;
  ZOM_Object* f = newFloat("1.5");
  // The four counts go in both directions. INT32_MIN matters most, as reversing a shift by
  // negating its count would overflow 32 bits.
  for (int32_t n : {INT32_MAX, INT32_MIN, beyond, -beyond}) {
    SCOPED_TRACE(n);
    callAt<void>(f, pos_operator_i, ZOM_OP_SHL, n, static_cast<ZOM_Value*>(nullptr));
    callAt<void>(f, pos_operator_i, ZOM_OP_SHR, n, static_cast<ZOM_Value*>(nullptr));
    EXPECT_TRUE(holds(f, "1.5"));
  }
  // Within the range a shift is exact, and the second one that would leave it is refused.
  mpf_t expected;
  mpf_init(expected);
  mpf_set_d(expected, 1.5);
  mpf_mul_2exp(expected, expected, 1 << 28);
  callAt<void>(f, pos_operator_i, ZOM_OP_SHL, 1 << 28, static_cast<ZOM_Value*>(nullptr));
  EXPECT_EQ(mpf_cmp(bigFloatValue(f), expected), 0);
  // A second shift by 2^28 would make 1.5 * 2^(2^29), beyond the top of the range, so the value
  // must stay at 1.5 * 2^(2^28).
  callAt<void>(f, pos_operator_i, ZOM_OP_SHL, 1 << 28, static_cast<ZOM_Value*>(nullptr));
  EXPECT_EQ(mpf_cmp(bigFloatValue(f), expected), 0);
  // Its text carries the exponent GMP gives.
  char digits[8];
  mp_exp_t e;
  // GMP returns the digits with the point before the first one, so the exponent for a point after
  // it is one less. For 1.5 it would give "15" and e = 1, and the text built below would be
  // "1.5E0". The buffer's 8 bytes hold five digits, a sign and the terminator.
  mpf_get_str(digits, &e, 10, 5, expected);
  std::string text = std::string(1, digits[0]) + "." + (digits + 1) + "E" + std::to_string(e - 1);
  callIntArg(f, "setDigits", 5);
  EXPECT_EQ(getString(f), text);
  mpf_clear(expected);
}

TEST_F(BigFloatOperators, RepeatedSquaringStopsAtTheRange) {
  ZOM_Object* big = newFloat("3");
  ZOM_Object* small = newFloat("0.25");
  ZOM_Object* shrinking = newFloat("3");
  ZOM_Object* three = newFloat("3");
  for (int i = 0; i < 80; ++i) {
    callAt<void>(big, pos_operator, ZOM_OP_MUL, big, static_cast<ZOM_Value*>(nullptr));
    callAt<void>(small, pos_operator, ZOM_OP_MUL, small, static_cast<ZOM_Value*>(nullptr));
    callAt<void>(shrinking, pos_operator, ZOM_OP_DIV, big, static_cast<ZOM_Value*>(nullptr));
    callAt<void>(big, pos_operator, ZOM_OP_ADD, three, static_cast<ZOM_Value*>(nullptr));
  }
  for (ZOM_Object* o : {big, small, shrinking}) {
    // GMP counts the exponent in limbs, hence the factor GMP_NUMB_BITS wherever it is compared
    // with a number of bits.
    long e = bigFloatValue(o)->_mp_exp;
    EXPECT_LE(std::labs(e) * GMP_NUMB_BITS, 1L << 29);
    // A refused step must keep the last value; one that let it collapse to zero would pass the
    // exponent check but not this one.
    EXPECT_GT(mpf_sgn(bigFloatValue(o)), 0);
    EXPECT_NE(getString(o).find('E'), std::string::npos);
  }
  // Squaring stops only once one more would leave the range.
  EXPECT_GT(bigFloatValue(big)->_mp_exp * GMP_NUMB_BITS, 1L << 28);
  // Allows two limbs of slack, since an exponent counted in whole limbs can lie a little nearer to
  // zero than the value's bits.
  EXPECT_LT(bigFloatValue(small)->_mp_exp * GMP_NUMB_BITS, -(1L << 28) + 2 * GMP_NUMB_BITS);
}

// Nothing the operators do at a small precision allocates: the plug-in
// asks the C heap for nothing (tests/support/heap_watch.h watches it).
TEST_F(BigFloatOperators, OperatorsAllocateNothing) {
  if (!RAVLO_PLUGIN_SHARES_FREE) GTEST_SKIP() << "the DLL's calls of the C heap are not seen here";
  ZOM_Object* f = newFloat("3", 256);
  ZOM_Object* g = newFloat("1.25", 256);
  // At about 97 bits this integer is longer than one limb, so converting it takes more than
  // copying a single word.
  ZOM_Object* i = newInt("123456789012345678901234567890");
  ZOM_Object* q = newRat("-22/7");
  FloatBox box(0.75, true);
  ZOM_Value record = poisonedRecord();
#if RAVLO_PLUGIN_SHARES_FREE
  // Watching starts after the operands exist, so that creating them does not count.
  heap_watch::start();
#endif
  for (int round = 0; round < 100; ++round) {
    for (int32_t code : all_codes_but_comparisons) {
      // Assignment would throw away what the other codes had built up, so it waits for the end of
      // the round.
      if (code == ZOM_OP_ASSIGN) continue;
      callAt<void>(f, pos_operator_i, code, 7, &record);
      for (ZOM_Object* operand : {g, i, q, static_cast<ZOM_Object*>(&box)})
        callAt<void>(f, pos_operator, code, operand, &record);
    }
    // Relies on the comparison codes being consecutive, from ZOM_OP_CEQ to ZOM_OP_CGT.
    for (int32_t code = ZOM_OP_CEQ; code <= ZOM_OP_CGT; ++code) {
      callAt<void>(f, pos_operator_i, code, -7, &record);
      for (ZOM_Object* operand : {g, i, q, static_cast<ZOM_Object*>(&box)})
        callAt<void>(f, pos_operator, code, operand, &record);
    }
    callAt<void>(f, pos_operator, ZOM_OP_ASSIGN, i, &record);
    callAt<void>(f, pos_operator, ZOM_OP_ASSIGN, q, &record);
    callAt<void>(f, pos_operator, ZOM_OP_ASSIGN, g, &record);
  }
#if RAVLO_PLUGIN_SHARES_FREE
  EXPECT_EQ(heap_watch::stop(), 0u);
#endif
  // The last assignment of a round copies 1.25 from `g`, which shows that the watched calls really
  // did their work.
  EXPECT_TRUE(holds(f, "1.25"));
}
