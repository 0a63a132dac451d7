// The exponent range of BigFloat at its two edges: a value lies within
// [2^-(2^29 + limb bits), 2^(2^29)) in magnitude (whole limbs, as GMP keeps
// the exponent). An operation whose result lies within is carried out
// exactly as GMP does it; one whose result would leave the range leaves the
// value as it was, so that no value outside can arise.
#include "tests/support/bigfloat_fixture.h"

namespace {

constexpr long top_bits = 1L << 29;                    // values lie below 2^top_bits
constexpr long bottom_bits = top_bits + GMP_NUMB_BITS;  // and from 2^-bottom_bits on

// x * 2^power, as GMP computes it at the target's precision.
void scaled(mpf_ptr target, double x, long power) {
  mpf_set_d(target, x);
  if (power >= 0)
    mpf_mul_2exp(target, target, static_cast<mp_bitcnt_t>(power));
  else
    mpf_div_2exp(target, target, static_cast<mp_bitcnt_t>(-power));
}

// x * 2^power + 2^tail.
void scaledPlus(mpf_ptr target, double x, long power, long tail) {
  scaled(target, x, power);
  mpf_t t;
  mpf_init2(t, mpf_get_prec(target));
  scaled(t, 1, tail);
  mpf_add(target, target, t);
  mpf_clear(t);
}

using BigFloatRange = BigFloatTest;

}  // namespace

TEST_F(BigFloatRange, ResultsWithinAreCarriedOutAndResultsBeyondRefused) {
  constexpr unsigned long precision = 128;
  enum Kind { Int, Float };
  struct {
    const char* what;
    double x;
    long power;  // the value: x * 2^power, plus 2^tail unless tail is 0
    long tail;
    int32_t code;
    Kind kind;
    int32_t n;          // an int operand
    double y;           // a BigFloat operand: y * 2^y_power
    long y_power;
    bool carried_out;
  } cases[] = {
      // The top edge.
      {"sum just below the top", 0.75, top_bits, 0, ZOM_OP_ADD, Float, 0, 0.125, top_bits, true},
      {"sum reaching the top", 0.75, top_bits, 0, ZOM_OP_ADD, Float, 0, 0.25, top_bits, false},
      {"difference below the top", 0.75, top_bits, 0, ZOM_OP_SUB, Float, 0, -0.125, top_bits, true},
      {"int product within", 0.25, top_bits, 0, ZOM_OP_MUL, Int, 3, 0, 0, true},
      {"int product reaching the top", 0.5, top_bits, 0, ZOM_OP_MUL, Int, -2, 0, 0, false},
      {"product within", 1, top_bits - 1, 0, ZOM_OP_MUL, Float, 0, 1.5, 0, true},
      {"product reaching the top", 1, top_bits - 1, 0, ZOM_OP_MUL, Float, 0, 2, 0, false},
      {"quotient within", 1, top_bits - 1, 0, ZOM_OP_DIV, Float, 0, 0.75, 0, true},
      {"quotient reaching the top", 1, top_bits - 1, 0, ZOM_OP_DIV, Float, 0, 0.5, 0, false},
      {"shift within", 1, top_bits - 2, 0, ZOM_OP_SHL, Int, 1, 0, 0, true},
      {"shift reaching the top", 1, top_bits - 1, 0, ZOM_OP_SHL, Int, 1, 0, 0, false},
      {"negative right shift reaching the top", 1, top_bits - 1, 0, ZOM_OP_SHR, Int, -1, 0, 0, false},
      // A limb below the top, where the common operators skip the checks:
      // results that reach the top limb but not beyond.
      {"int product from a limb below the top", 0.75, top_bits - GMP_NUMB_BITS, 0, ZOM_OP_MUL, Int, 1 << 30, 0, 0,
       true},
      {"shift by all but a limb from a limb below the top", 1, top_bits - GMP_NUMB_BITS - 1, 0, ZOM_OP_SHL, Int,
       GMP_NUMB_BITS - 1, 0, 0, true},
      {"shift by a limb from a limb below the top", 1, top_bits - GMP_NUMB_BITS - 1, 0, ZOM_OP_SHL, Int,
       GMP_NUMB_BITS, 0, 0, true},
      {"shift by a limb and a bit from a limb below the top", 1, top_bits - GMP_NUMB_BITS - 1, 0, ZOM_OP_SHL, Int,
       GMP_NUMB_BITS + 1, 0, 0, false},
      {"sum from a limb below the top", 0.75, top_bits - GMP_NUMB_BITS, 0, ZOM_OP_ADD, Float, 0, 0.5,
       top_bits - GMP_NUMB_BITS, true},
      {"product from a limb below the top", 0.75, top_bits - GMP_NUMB_BITS, 0, ZOM_OP_MUL, Float, 0, 1.5, 0, true},
      {"product at the bottom by a float above 1", 1, -top_bits - 1, 0, ZOM_OP_MUL, Float, 0, 1.5, 0, true},
      // The bottom edge.
      {"shift within", 1, -top_bits - 1, 0, ZOM_OP_SHR, Int, 1, 0, 0, true},
      {"shift leaving the bottom", 1, -bottom_bits, 0, ZOM_OP_SHR, Int, 1, 0, 0, false},
      {"negative left shift leaving the bottom", 1, -bottom_bits, 0, ZOM_OP_SHL, Int, -1, 0, 0, false},
      {"int quotient within", 1, -top_bits - 1, 0, ZOM_OP_DIV, Int, 2, 0, 0, true},
      {"int quotient leaving the bottom", 1, -bottom_bits, 0, ZOM_OP_DIV, Int, -2, 0, 0, false},
      {"product within", 1, -top_bits - 1, 0, ZOM_OP_MUL, Float, 0, 0.5, 0, true},
      {"product leaving the bottom", 1, -bottom_bits, 0, ZOM_OP_MUL, Float, 0, 0.5, 0, false},
      {"quotient within", 1, -top_bits - 1, 0, ZOM_OP_DIV, Float, 0, 2, 0, true},
      {"quotient leaving the bottom", 1, -bottom_bits, 0, ZOM_OP_DIV, Float, 0, 2, 0, false},
      // Cancellations: 2^-(2^29 + 1) and a little, less 2^-(2^29 + 1).
      {"cancellation ending at the bottom", 1, -top_bits - 1, -bottom_bits, ZOM_OP_SUB, Float, 0, 1, -top_bits - 1,
       true},
      {"cancellation below the bottom", 1, -top_bits - 1, -bottom_bits - 1, ZOM_OP_ADD, Float, 0, -1, -top_bits - 1,
       false},
      // Small values far from either edge.
      {"plain sum", 2.5, 0, 0, ZOM_OP_ADD, Float, 0, 0.5, 0, true},
      {"plain int shift", 2.5, 0, 0, ZOM_OP_SHL, Int, 100, 0, 0, true},
  };
  mpf_t before, operand, expected;
  mpf_init2(before, precision);
  mpf_init2(operand, precision);
  mpf_init2(expected, precision);
  ZOM_Object* f = newFloat("0", precision);
  ZOM_Object* g = newFloat("0", precision);
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.tail)
      scaledPlus(before, c.x, c.power, c.tail);
    else
      scaled(before, c.x, c.power);
    mpf_set(bigFloatValue(f), before);
    if (c.kind == Int) {
      callAt<void>(f, pos_operator_i, c.code, c.n, static_cast<ZOM_Value*>(nullptr));
    } else {
      scaled(operand, c.y, c.y_power);
      mpf_set(bigFloatValue(g), operand);
      callAt<void>(f, pos_operator, c.code, g, static_cast<ZOM_Value*>(nullptr));
    }
    if (!c.carried_out) {
      EXPECT_EQ(mpf_cmp(bigFloatValue(f), before), 0) << "refused, the value is as it was";
      continue;
    }
    // What GMP gives for the same operation.
    switch (c.code) {
      case ZOM_OP_ADD:
        if (c.kind == Int) mpf_add_ui(expected, before, static_cast<unsigned long>(c.n));
        else mpf_add(expected, before, operand);
        break;
      case ZOM_OP_SUB:
        if (c.kind == Int) mpf_sub_ui(expected, before, static_cast<unsigned long>(c.n));
        else mpf_sub(expected, before, operand);
        break;
      case ZOM_OP_MUL:
        if (c.kind == Int) mpf_mul_ui(expected, before, static_cast<unsigned long>(c.n));
        else mpf_mul(expected, before, operand);
        break;
      case ZOM_OP_DIV:
        if (c.kind == Int) mpf_div_ui(expected, before, static_cast<unsigned long>(c.n));
        else mpf_div(expected, before, operand);
        break;
      case ZOM_OP_SHL: mpf_mul_2exp(expected, before, static_cast<mp_bitcnt_t>(c.n)); break;
      case ZOM_OP_SHR: mpf_div_2exp(expected, before, static_cast<mp_bitcnt_t>(c.n)); break;
    }
    EXPECT_EQ(mpf_cmp(bigFloatValue(f), expected), 0) << describe(bigFloatValue(f)) << " != " << describe(expected);
    EXPECT_NE(mpf_cmp(expected, before), 0) << "a case that shows the operation";
  }
  mpf_clear(before);
  mpf_clear(operand);
  mpf_clear(expected);
}

// Two values 2^-(2^20 - 100) apart, shifted to the bottom of the range: the
// difference would lie below it, so the subtraction is refused, and the
// value goes on taking every operation whose result lies within.
TEST_F(BigFloatRange, ACancellationBelowTheBottomLeavesAUsableValue) {
  constexpr unsigned long precision = 1UL << 20;
  ZOM_Object* a = newFloat("1", precision);
  ZOM_Object* b = newFloat("1", precision);
  mpf_ptr x = bigFloatValue(a);
  mpf_t tiny;
  mpf_init2(tiny, precision);
  scaled(tiny, 1, -((1L << 20) - 100));
  mpf_add(x, x, tiny);
  for (ZOM_Object* o : {a, b})
    callAt<void>(o, pos_operator_i, ZOM_OP_SHR, int32_t{(1 << 29) + 1}, static_cast<ZOM_Value*>(nullptr));
  ASSERT_EQ(x->_mp_exp, -(top_bits / GMP_NUMB_BITS)) << "shifted to the bottom";
  mpf_t shifted;
  mpf_init2(shifted, precision);
  mpf_set(shifted, x);

  callAt<void>(a, pos_operator, ZOM_OP_SUB, b, static_cast<ZOM_Value*>(nullptr));
  EXPECT_EQ(mpf_cmp(x, shifted), 0) << "the subtraction is refused";

  // Assigned to another BigFloat, it is the same value there.
  ZOM_Object* c = newFloat("0", precision);
  callAt<void>(c, pos_operator, ZOM_OP_ASSIGN, a, static_cast<ZOM_Value*>(nullptr));
  EXPECT_EQ(mpf_cmp(bigFloatValue(c), x), 0);
  // Shifted back, it is 1 + 2^-(2^20 - 100) again.
  callAt<void>(c, pos_operator_i, ZOM_OP_SHL, int32_t{(1 << 29) + 1}, static_cast<ZOM_Value*>(nullptr));
  mpf_set_ui(tiny, 1);
  scaled(shifted, 1, -((1L << 20) - 100));
  mpf_add(tiny, tiny, shifted);
  EXPECT_EQ(mpf_cmp(bigFloatValue(c), tiny), 0);
  // Plus 1 it is 1 (the rest lies below the precision); times 0 it is 0.
  callAt<void>(a, pos_operator_i, ZOM_OP_ADD, int32_t{1}, static_cast<ZOM_Value*>(nullptr));
  EXPECT_EQ(mpf_cmp_ui(x, 1), 0);
  callAt<void>(a, pos_operator_i, ZOM_OP_MUL, int32_t{0}, static_cast<ZOM_Value*>(nullptr));
  EXPECT_EQ(mpf_sgn(x), 0);
  mpf_clear(tiny);
  mpf_clear(shifted);
}
