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

// Where the exponent of a result can lie, in limbs, from the operands'
// exponents and sizes alone. Every value a BigFloat holds lies within the
// range (exponentInRange); an operation whose result would leave it is
// refused and the value stays as it was, one whose result lies within it is
// carried out. Most results are settled by the span; one that ends at an
// edge of the range is computed aside and kept only if it lies within.
struct Span {
  int64_t low, high;
  bool may_vanish;  // a cancellation can give 0, which lies within
};

constexpr Span zero_result = {0, 0, true};

int64_t exponentOf(mpf_srcptr x) { return x->_mp_exp; }
int64_t sizeOf(mpf_srcptr x) { return zomMagnitude(x->_mp_size); }

// v + o (negated: v - o). Magnitudes that add grow by at most one limb; a
// cancellation ends no lower than the lowest limb either operand has.
Span sumSpan(int64_t ev, int64_t sv, int sign_v, int64_t eo, int64_t so, int sign_o) {
  if (sign_o == 0) return {ev, ev, sign_v == 0};
  if (sign_v == 0) return {eo, eo, false};
  int64_t top = std::max(ev, eo);
  if (sign_v == sign_o) return {top, top + 1, false};
  return {std::min(ev - sv, eo - so), top, true};
}

Span sumSpan(mpf_srcptr v, mpf_srcptr o, bool negated) {
  int sign_o = negated ? -mpf_sgn(o) : mpf_sgn(o);
  return sumSpan(exponentOf(v), sizeOf(v), mpf_sgn(v), exponentOf(o), sizeOf(o), sign_o);
}

// A product's top limb is the sum of the exponents or one below; a
// quotient's their difference or one above.
Span productSpan(int64_t ev, int64_t eo) { return {ev + eo - 1, ev + eo, false}; }
Span quotientSpan(int64_t ev, int64_t eo) { return {ev - eo, ev - eo + 1, false}; }

// Dividing at a precision beyond max_division_bits, or by a divisor of such
// a precision, would hold the host for long; multiplying at a precision
// beyond max_float_product_bits too. The single-word operations take no
// time at any precision.
bool canDivide(mpf_srcptr value) { return mpf_get_prec(value) <= max_division_bits; }
bool canDivide(mpf_srcptr value, mpf_srcptr divisor) {
  return canDivide(value) && mpf_get_prec(divisor) <= max_division_bits;
}
bool canMultiply(mpf_srcptr value) { return mpf_get_prec(value) <= max_float_product_bits; }

enum class Fit { inside, outside, edge };

Fit fitOf(Span s) {
  if (exponentInRange(s.low) && exponentInRange(s.high)) return Fit::inside;
  if (!s.may_vanish && (s.high < -BigFloat::max_exponent || s.low > BigFloat::max_exponent)) return Fit::outside;
  return Fit::edge;
}

// Carries out `compute(target)` (target = value op operand) on the value
// when its result lies within the range; at an edge the result is computed
// at the value's precision aside, so that one outside leaves the value as
// it was.
//
// Memory (numbers/memory.h): GMP's float sums, differences, products and
// operations with an int take their one temporary before they write the
// value, so they run in place at any precision (`in_place`). A quotient
// may allocate after it has begun writing: beyond a small precision it is
// computed aside under the caller's guard, so that a refused allocation
// leaves the value as it was.
template <class Compute>
void carryOut(mpf_ptr value, Span span, Compute compute, bool in_place = true) {
  switch (fitOf(span)) {
    case Fit::inside:
      if (in_place) {
        compute(value);
        return;
      }
      [[fallthrough]];
    case Fit::edge: {
      mpf_t result;
      mpf_init2(result, mpf_get_prec(value));
      compute(result);
      if (exponentInRange(result->_mp_exp)) mpf_swap(value, result);
      mpf_clear(result);
      return;
    }
    case Fit::outside:
      return;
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

// Whether x lies well inside the exponent range: its top limb below the
// upper edge and its lowest limb above the lower one. Then the spans above
// put every sum and difference of two such values, and every sum,
// difference, product and quotient with an int, inside the range, and the
// operators skip them; a value nearer an edge takes the careful path.
bool wellInside(mpf_srcptr x) {
  int64_t e = exponentOf(x);
  return e < BigFloat::max_exponent && e - sizeOf(x) > -BigFloat::max_exponent;
}

}  // namespace

namespace {

// The careful path of an int operand: every code, the arithmetic near an edge
// of the range. Out of line, so that the common path needs no frame.
__attribute__((noinline)) void operateWithInt(mpf_ptr value, int32_t code, int32_t n, ZOM_Value* result) {
  uint32_t m = zomMagnitude(n);
  CodeRow row = rowOf(code);
  int64_t e = exponentOf(value);
  int sign = mpf_sgn(value);
  switch (row.op) {
    case Op::none:
      return;
    case Op::assign:
      mpf_set_si(value, n);
      return;
    case Op::add:
    case Op::sub: {
      // m as a float of one limb, exponent 1.
      bool adds = (row.op == Op::add) == (n >= 0);
      int sign_m = m == 0 ? 0 : adds ? 1 : -1;
      carryOut(value, sumSpan(e, sizeOf(value), sign, 1, 1, sign_m), [&](mpf_ptr target) {
        if (adds)
          mpf_add_ui(target, value, m);
        else
          mpf_sub_ui(target, value, m);
      });
      return;
    }
    case Op::mul:
      carryOut(value, m == 0 || sign == 0 ? zero_result : Span{e, e + 1, false}, [&](mpf_ptr target) {
        mpf_mul_ui(target, value, m);
        if (n < 0) mpf_neg(target, target);
      });
      return;
    case Op::div:
      // A zero divisor would trap: the value stays as it was.
      if (n == 0) return;
      carryOut(value, sign == 0 ? zero_result : Span{e - 1, e, false}, [&](mpf_ptr target) {
        mpf_div_ui(target, value, m);
        if (n < 0) mpf_neg(target, target);
      });
      return;
    case Op::shl:
    case Op::shr: {
      // A negative count shifts the other way. Whole limbs move the
      // exponent; the rest of the count moves it by at most one more.
      bool left = (row.op == Op::shl) == (n >= 0);
      if (sign == 0) return;
      int64_t limbs = m / GMP_NUMB_BITS;
      int64_t more = m % GMP_NUMB_BITS ? 1 : 0;
      Span span = left ? Span{e + limbs, e + limbs + more, false} : Span{e - limbs - more, e - limbs, false};
      carryOut(value, span, [&](mpf_ptr target) {
        if (left)
          mpf_mul_2exp(target, value, m);
        else
          mpf_div_2exp(target, value, m);
      });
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

}  // namespace

inline void BigFloat::operateI(int32_t code, int32_t n, ZOM_Value* result) {
  // The common cases first, without the spans.
  uint32_t m = zomMagnitude(n);
  switch (code) {
    case ZOM_OP_ADD:
    case ZOM_OP_SUB:
      if (!wellInside(value)) break;
      if ((code == ZOM_OP_ADD) == (n >= 0))
        mpf_add_ui(value, value, m);
      else
        mpf_sub_ui(value, value, m);
      return;
    case ZOM_OP_MUL:
      if (!wellInside(value)) break;
      mpf_mul_ui(value, value, m);
      if (n < 0) mpf_neg(value, value);
      return;
    case ZOM_OP_DIV:
      // A zero divisor would trap: the value stays as it was.
      if (n == 0 || !wellInside(value)) break;
      mpf_div_ui(value, value, m);
      if (n < 0) mpf_neg(value, value);
      return;
    case ZOM_OP_SHL:
    case ZOM_OP_SHR: {
      // As on the careful path: whole limbs move the exponent and the rest
      // of the count by at most one more; a negative count shifts the other
      // way; 0 stays as it is.
      bool left = (code == ZOM_OP_SHL) == (n >= 0);
      int64_t e = exponentOf(value);
      int64_t moved = int64_t{m / GMP_NUMB_BITS} + 1;
      if (left ? e + moved > BigFloat::max_exponent || e < -BigFloat::max_exponent
               : e - moved < -BigFloat::max_exponent || e > BigFloat::max_exponent)
        break;
      if (mpf_sgn(value) == 0) return;
      if (left)
        mpf_mul_2exp(value, value, m);
      else
        mpf_div_2exp(value, value, m);
      return;
    }
    case ZOM_OP_CEQ:
    case ZOM_OP_CNE:
    case ZOM_OP_CLE:
    case ZOM_OP_CLT:
    case ZOM_OP_CGE:
    case ZOM_OP_CGT:
      answer(result, code_rows[code], outcomeOf(mpf_cmp_si(value, n)));
      return;
    default:
      break;
  }
  operateWithInt(value, code, n, result);
}

void BigFloat::zomOperatorI(int32_t code, int32_t n, ZOM_Value* result) {
  // At a precision where GMP may take its temporary from the heap, the same
  // under a guard. Below it nothing allocates, and a comparison never does.
  if (!smallPrecision(value) && !(code >= ZOM_OP_CEQ && code <= ZOM_OP_CGT)) {
    guarded([&] { operateI(code, n, result); });
    return;
  }
  operateI(code, n, result);
}

void BigFloat::applyFloat(int32_t code, float x, ZOM_Value* result) {
  if (!smallPrecision(value)) {
    guarded([&] { applyFloatOperand(code, x, result); });
    return;
  }
  applyFloatOperand(code, x, result);
}

void BigFloat::applyFloatOperand(int32_t code, float x, ZOM_Value* result) {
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

namespace {

// The careful path of a GMP float operand: every code, and the arithmetic
// near an edge of the range. Out of line, so that the common path needs no
// frame.
__attribute__((noinline)) void operateWithFloat(mpf_ptr value, int32_t code, mpf_srcptr operand, ZOM_Value* result) {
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
      carryOut(value, sumSpan(value, operand, false), [&](mpf_ptr target) { mpf_add(target, value, operand); });
      return;
    case Op::sub:
      carryOut(value, sumSpan(value, operand, true), [&](mpf_ptr target) { mpf_sub(target, value, operand); });
      return;
    case Op::mul: {
      if (!canMultiply(value)) return;
      Span span = isZero(value) || isZero(operand) ? zero_result : productSpan(exponentOf(value), exponentOf(operand));
      carryOut(value, span, [&](mpf_ptr target) { mpf_mul(target, value, operand); });
      return;
    }
    case Op::div: {
      // A zero divisor would trap, a precision beyond the bound would take
      // long: the value stays as it was.
      if (isZero(operand) || !canDivide(value, operand)) return;
      Span span = isZero(value) ? zero_result : quotientSpan(exponentOf(value), exponentOf(operand));
      carryOut(value, span, [&](mpf_ptr target) { mpf_div(target, value, operand); },
               smallPrecision(value) && smallPrecision(operand));
      return;
    }
    case Op::compare:
      answer(result, row, outcomeOf(mpf_cmp(value, operand)));
      return;
    case Op::neg:
      mpf_neg(value, value);
      return;
  }
}

}  // namespace

// Every code but the shifts with a GMP float operand: a BigFloat's value, or
// one converted into scratch.
void BigFloat::applyOperand(int32_t code, mpf_srcptr operand, ZOM_Value* result) {
  // The common cases first, without the spans.
  if ((code == ZOM_OP_ADD || code == ZOM_OP_SUB) && wellInside(value) && wellInside(operand)) {
    if (code == ZOM_OP_ADD)
      mpf_add(value, value, operand);
    else
      mpf_sub(value, value, operand);
    return;
  }
  switch (code) {
    case ZOM_OP_ASSIGN:
      if (exponentInRange(operand->_mp_exp)) mpf_set(value, operand);
      return;
    case ZOM_OP_MUL: {
      // The product's span (or 0, inside) lies within when the sum of the
      // exponents does and one below it too.
      int64_t sum = exponentOf(value) + exponentOf(operand);
      if (sum > BigFloat::max_exponent || sum - 1 < -BigFloat::max_exponent || !canMultiply(value)) break;
      mpf_mul(value, value, operand);
      return;
    }
    case ZOM_OP_CEQ:
    case ZOM_OP_CNE:
    case ZOM_OP_CLE:
    case ZOM_OP_CLT:
    case ZOM_OP_CGE:
    case ZOM_OP_CGT:
      answer(result, code_rows[code], outcomeOf(mpf_cmp(value, operand)));
      return;
    default:
      break;
  }
  operateWithFloat(value, code, operand, result);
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
    // The quotient of the parts: as a quotient of floats of those sizes.
    int64_t num = static_cast<int64_t>(mpz_size(mpq_numref(q)));
    int64_t den = static_cast<int64_t>(mpz_size(mpq_denref(q)));
    Span span = num == 0 ? zero_result : quotientSpan(num, den);
    if (num != 0 && !canDivide(value)) return;
    carryOut(value, span, [&](mpf_ptr target) { mpf_set_q(target, &view); },
             smallPrecision(value) && smallOperand(mpq_numref(q)) && smallOperand(mpq_denref(q)));
    return;
  }
  mpf_set_q(scratch, &view);
  applyOperand(code, scratch, result);
}

void BigFloat::zomOperator(int32_t code, ZOM_Object* operand, ZOM_Value* result) {
  if (!operand || operand->validity != ZOM_VALID_TAG) return;
  uint32_t id = operand->classID;
  // Under a guard wherever GMP may allocate: a large precision on either
  // side, and a fraction's quotient.
  if (zomIsRegistered(id, clid_BigFloat)) {
    mpf_srcptr other = static_cast<BigFloat*>(operand)->value;
    if (smallPrecision(value) && smallPrecision(other))
      applyOperand(code, other, result);
    else
      guarded([&] { applyOperand(code, other, result); });
  } else if (zomIsRegistered(id, clid_BigInt)) {
    mpz_srcptr z = static_cast<BigInt*>(operand)->value;
    if (smallPrecision(value))
      applyInteger(code, z, result);
    else
      guarded([&] { applyInteger(code, z, result); });
  } else if (zomIsRegistered(id, clid_BigRat)) {
    guarded([&] { applyRational(code, static_cast<BigRat*>(operand)->value, result); });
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
