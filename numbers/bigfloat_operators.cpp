// BigFloat operators. One table says what each code does; an int operand
// uses GMP's single-word functions, every other operand is a GMP float, a
// BigFloat's own value or one converted into scratch.
#include <algorithm>
#include <cmath>

#include "interface/conversions.h"
#include "interface/host_interface.h"
#include "interface/zom_string.h"
#include "numbers/bigfloat.h"
#include "numbers/bigint.h"
#include "numbers/bigrat.h"

namespace {

enum class Op : uint8_t { none, assign, add, sub, mul, div, shl, shr, compare, neg };

// The outcomes of a comparison; a row's truth names those that make it true.
// An unordered operand (NaN, a fraction over zero) is unequal to everything
// and neither smaller nor greater, as in IEEE comparisons.
enum : uint8_t { less = 1, equal = 2, greater = 4, unordered = 8 };

struct CodeRow {
  Op op;
  uint8_t truth;
};

// ORDER ZOM_OP: indexed by operator code, ZOM_OP_ASSIGN to ZOM_OP_NEG.
constexpr CodeRow code_rows[] = {
    {Op::assign, 0},                            // ZOM_OP_ASSIGN
    {Op::add, 0},                               // ZOM_OP_ADD
    {Op::sub, 0},                               // ZOM_OP_SUB
    {Op::mul, 0},                               // ZOM_OP_MUL
    {Op::div, 0},                               // ZOM_OP_DIV
    {Op::none, 0},                              // ZOM_OP_MOD
    {Op::shl, 0},                               // ZOM_OP_SHL
    {Op::shr, 0},                               // ZOM_OP_SHR
    {Op::compare, equal},                       // ZOM_OP_CEQ
    {Op::compare, less | greater | unordered},  // ZOM_OP_CNE
    {Op::compare, less | equal},                // ZOM_OP_CLE
    {Op::compare, less},                        // ZOM_OP_CLT
    {Op::compare, greater | equal},             // ZOM_OP_CGE
    {Op::compare, greater},                     // ZOM_OP_CGT
    {Op::none, 0},                              // ZOM_OP_AND
    {Op::none, 0},                              // ZOM_OP_OR
    {Op::none, 0},                              // ZOM_OP_EOR
    {Op::none, 0},                              // 17
    {Op::none, 0},                              // 18
    {Op::none, 0},                              // ZOM_OP_LAND
    {Op::none, 0},                              // ZOM_OP_LOR
    {Op::none, 0},                              // ZOM_OP_LEOR
    {Op::neg, 0},                               // ZOM_OP_NEG
};
static_assert(sizeof code_rows / sizeof code_rows[0] == ZOM_OP_NEG + 1, "one row per code up to ZOM_OP_NEG");

CodeRow rowOf(int32_t code) { return code >= 0 && code <= ZOM_OP_NEG ? code_rows[code] : CodeRow{Op::none, 0}; }

uint8_t outcomeOf(int c) { return c < 0 ? less : c == 0 ? equal : greater; }

void answer(ZOM_Value* result, CodeRow row, uint8_t outcome) {
  if (result) writeIntRecord(result, (row.truth & outcome) ? 1 : 0);
}

bool isZero(mpf_srcptr x) { return mpf_sgn(x) == 0; }

// Whether value op operand stays within the exponent range. Both exponents
// are checked first, so the sums below cannot overflow.
bool resultInRange(Op op, mpf_srcptr v, mpf_srcptr o) {
  int64_t ev = v->_mp_exp;
  int64_t eo = o->_mp_exp;
  if (!exponentInRange(ev) || !exponentInRange(eo)) return false;
  switch (op) {
    case Op::add:
    case Op::sub:
      return exponentInRange(std::max(ev, eo) + 1);
    case Op::mul:
      return isZero(v) || isZero(o) || (exponentInRange(ev + eo) && exponentInRange(ev + eo - 1));
    case Op::div:
      return isZero(v) || (exponentInRange(ev - eo) && exponentInRange(ev - eo + 1));
    default:
      return true;
  }
}

// A BigRat may hold a negative denominator, on which mpf_set_q crashes. A
// read-only view with both signs turned stands for the same number and
// changes nothing of the operand.
__mpq_struct positiveDenominator(mpq_srcptr q) {
  __mpq_struct view = *q;
  if (mpz_sgn(mpq_denref(q)) < 0) {
    view._mp_num._mp_size = -view._mp_num._mp_size;
    view._mp_den._mp_size = -view._mp_den._mp_size;
  }
  return view;
}

}  // namespace

void BigFloat::zomOperatorI(int32_t code, int32_t n, ZOM_Value* result) {
  CodeRow row = rowOf(code);
  uint32_t m = zomMagnitude(n);
  int64_t e = value->_mp_exp;
  switch (row.op) {
    case Op::none:
      return;
    case Op::assign:
      mpf_set_si(value, n);
      return;
    case Op::add:
    case Op::sub:
      if (!exponentInRange(e) || !exponentInRange(std::max<int64_t>(e, 1) + 1)) return;
      if ((row.op == Op::add) == (n >= 0))
        mpf_add_ui(value, value, m);
      else
        mpf_sub_ui(value, value, m);
      return;
    case Op::mul:
      if (!exponentInRange(e) || !exponentInRange(e + 1)) return;
      mpf_mul_ui(value, value, m);
      if (n < 0) mpf_neg(value, value);
      return;
    case Op::div:
      // A zero divisor would trap: the value stays as it was.
      if (n == 0 || !exponentInRange(e) || !exponentInRange(e - 1)) return;
      mpf_div_ui(value, value, m);
      if (n < 0) mpf_neg(value, value);
      return;
    case Op::shl:
    case Op::shr: {
      // A negative count shifts the other way.
      bool left = (row.op == Op::shl) == (n >= 0);
      if (isZero(value) || !exponentInRange(e)) return;
      int64_t limbs = static_cast<int64_t>(m / GMP_NUMB_BITS) + 1;
      if (!exponentInRange(left ? e + limbs : e - limbs)) return;
      if (left)
        mpf_mul_2exp(value, value, m);
      else
        mpf_div_2exp(value, value, m);
      return;
    }
    case Op::compare:
      answer(result, row, outcomeOf(mpf_cmp_si(value, n)));
      return;
    case Op::neg:
      mpf_neg(value, value);
      return;
  }
}

void BigFloat::applyFloat(int32_t code, float x, ZOM_Value* result) {
  CodeRow row = rowOf(code);
  double d = x;
  switch (row.op) {
    case Op::none:
    case Op::shl:
    case Op::shr:
      return;
    case Op::neg:
      mpf_neg(value, value);
      return;
    default:
      break;
  }
  // mpf_set_d and mpf_cmp_d trap on NaN: assignments and arithmetic leave
  // the value as it was; an infinity lies beyond every finite value.
  if (!isFinite(d)) {
    if (row.op == Op::compare) answer(result, row, std::isnan(d) ? unordered : d > 0 ? less : greater);
    return;
  }
  if (row.op == Op::assign) {
    mpf_set_d(value, d);
    return;
  }
  mpf_set_d(scratch, d);
  applyOperand(code, scratch, result);
}

// Every code but the shifts with a GMP float operand: a BigFloat's value, or
// one converted into scratch.
void BigFloat::applyOperand(int32_t code, mpf_srcptr operand, ZOM_Value* result) {
  CodeRow row = rowOf(code);
  switch (row.op) {
    case Op::none:
    case Op::shl:
    case Op::shr:
      return;
    case Op::assign:
      if (exponentInRange(operand->_mp_exp)) mpf_set(value, operand);
      return;
    case Op::add:
      if (resultInRange(row.op, value, operand)) mpf_add(value, value, operand);
      return;
    case Op::sub:
      if (resultInRange(row.op, value, operand)) mpf_sub(value, value, operand);
      return;
    case Op::mul:
      if (resultInRange(row.op, value, operand)) mpf_mul(value, value, operand);
      return;
    case Op::div:
      // A zero divisor would trap: the value stays as it was.
      if (!isZero(operand) && resultInRange(row.op, value, operand)) mpf_div(value, value, operand);
      return;
    case Op::compare:
      answer(result, row, outcomeOf(mpf_cmp(value, operand)));
      return;
    case Op::neg:
      mpf_neg(value, value);
      return;
  }
}

void BigFloat::applyInteger(int32_t code, mpz_srcptr z, ZOM_Value* result) {
  switch (rowOf(code).op) {
    case Op::none:
    case Op::shl:
    case Op::shr:
      return;
    case Op::neg:
      mpf_neg(value, value);
      return;
    case Op::assign:
      // The value's exponent becomes the integer's limb count.
      if (exponentInRange(static_cast<int64_t>(mpz_size(z)))) mpf_set_z(value, z);
      return;
    default:
      mpf_set_z(scratch, z);
      applyOperand(code, scratch, result);
      return;
  }
}

void BigFloat::applyRational(int32_t code, mpq_srcptr q, ZOM_Value* result) {
  CodeRow row = rowOf(code);
  switch (row.op) {
    case Op::none:
    case Op::shl:
    case Op::shr:
      return;
    case Op::neg:
      mpf_neg(value, value);
      return;
    default:
      break;
  }
  // A fraction over zero is no number (mpf_set_q would trap): it compares
  // like NaN and changes nothing.
  if (mpz_sgn(mpq_denref(q)) == 0) {
    if (row.op == Op::compare) answer(result, row, unordered);
    return;
  }
  __mpq_struct view = positiveDenominator(q);
  if (row.op == Op::assign) {
    int64_t e = static_cast<int64_t>(mpz_size(mpq_numref(q))) - static_cast<int64_t>(mpz_size(mpq_denref(q)));
    if (exponentInRange(e) && exponentInRange(e + 1)) mpf_set_q(value, &view);
    return;
  }
  mpf_set_q(scratch, &view);
  applyOperand(code, scratch, result);
}

void BigFloat::zomOperator(int32_t code, ZOM_Object* operand, ZOM_Value* result) {
  if (!operand || operand->validity != ZOM_VALID_TAG) return;
  uint32_t id = operand->classID;
  if (zomIsA(id, clid_BigFloat)) {
    applyOperand(code, static_cast<BigFloat*>(operand)->value, result);
  } else if (zomIsA(id, clid_BigInt)) {
    applyInteger(code, static_cast<BigInt*>(operand)->value, result);
  } else if (zomIsA(id, clid_BigRat)) {
    applyRational(code, static_cast<BigRat*>(operand)->value, result);
  } else if (zomIsA(id, ZOM_CLID_STRING)) {
    // Only an assignment reads a string; whether it parsed is not reported.
    if (code == ZOM_OP_ASSIGN) setString(static_cast<ZOM_String*>(operand)->text());
  } else {
    float x = 0.0f;
    if (operand->zomScanF32(&x))
      applyFloat(code, x, result);
    else
      ZOM_Object::zomOperator(code, operand, result);
  }
}
