// BigRat operators. Each code has one rule, and the rule is applied to
// whatever the right-hand operand is: an int, a BigRat, a BigInt or a float
// read from an object. Operands other than a BigRat are converted into
// `scratch`; nothing here allocates an object or a GMP value of its own.
// Every GMP call that may allocate runs under a guard (numbers/memory.h), so
// that a refused allocation leaves the value as it was. GMP writes a
// fraction's two parts one after the other: a result with an operand other
// than an int is written into `scratch` and then exchanged with `value`.
#include <cmath>

#include "interface/host_interface.h"
#include "interface/zom_string.h"
#include "numbers/bigint.h"
#include "numbers/bigrat.h"
#include "numbers/limits.h"
#include "numbers/memory.h"

struct RatOperand {
  enum Kind { Int, Rational, Integer, Float };
  Kind kind;
  int32_t n;           // Int
  float f;             // Float
  mpq_srcptr r;        // Rational
  mpz_srcptr b;        // Integer
  ZOM_Object* object;  // Rational, Integer: handed to the base default
  bool canonical;      // false only for a Rational not known canonical

  static RatOperand integer32(int32_t n) { return {Int, n, 0.0f, nullptr, nullptr, nullptr, true}; }
  static RatOperand real(float f) { return {Float, 0, f, nullptr, nullptr, nullptr, true}; }
  static RatOperand rational(ZOM_Object* o, mpq_srcptr r, bool canonical) {
    return {Rational, 0, 0.0f, r, nullptr, o, canonical};
  }
  static RatOperand integer(ZOM_Object* o, mpz_srcptr b) { return {Integer, 0, 0.0f, nullptr, b, o, true}; }
};

namespace {

enum class Action : uint8_t {
  None,  // a plain number: nothing; an object: the base default
  Assign,
  Arithmetic,
  Compare,
  Shift,  // an int count; a float: nothing; an object: the base default
  Negate,
};

using Arithmetic = void (*)(mpq_ptr, mpq_srcptr, mpq_srcptr);

struct Rule {
  Action action;
  Arithmetic arithmetic;
  // Compare: the answer when the value is below, equal to or above the operand.
  bool below, equal, above;
  // Compare: against an object or a float, numerator and denominator are
  // compared as they stand (mpq_equal); against an int, by value.
  bool equality;
};

// ORDER operator codes: row k is the rule of code k, up to ZOM_OP_NEG.
const Rule rules[] = {
    {Action::Assign, nullptr, 0, 0, 0, false},      // ZOM_OP_ASSIGN
    {Action::Arithmetic, mpq_add, 0, 0, 0, false},  // ZOM_OP_ADD
    {Action::Arithmetic, mpq_sub, 0, 0, 0, false},  // ZOM_OP_SUB
    {Action::Arithmetic, mpq_mul, 0, 0, 0, false},  // ZOM_OP_MUL
    {Action::Arithmetic, mpq_div, 0, 0, 0, false},  // ZOM_OP_DIV
    {Action::None, nullptr, 0, 0, 0, false},        // ZOM_OP_MOD
    {Action::Shift, nullptr, 0, 0, 0, false},       // ZOM_OP_SHL
    {Action::Shift, nullptr, 0, 0, 0, false},       // ZOM_OP_SHR
    {Action::Compare, nullptr, 0, 1, 0, true},      // ZOM_OP_CEQ
    {Action::Compare, nullptr, 1, 0, 1, true},      // ZOM_OP_CNE
    {Action::Compare, nullptr, 1, 1, 0, false},     // ZOM_OP_CLE
    {Action::Compare, nullptr, 1, 0, 0, false},     // ZOM_OP_CLT
    {Action::Compare, nullptr, 0, 1, 1, false},     // ZOM_OP_CGE
    {Action::Compare, nullptr, 0, 0, 1, false},     // ZOM_OP_CGT
    {Action::None, nullptr, 0, 0, 0, false},        // ZOM_OP_AND
    {Action::None, nullptr, 0, 0, 0, false},        // ZOM_OP_OR
    {Action::None, nullptr, 0, 0, 0, false},        // ZOM_OP_EOR
    {Action::None, nullptr, 0, 0, 0, false},        // 17
    {Action::None, nullptr, 0, 0, 0, false},        // 18
    {Action::None, nullptr, 0, 0, 0, false},        // ZOM_OP_LAND
    {Action::None, nullptr, 0, 0, 0, false},        // ZOM_OP_LOR
    {Action::None, nullptr, 0, 0, 0, false},        // ZOM_OP_LEOR
    {Action::Negate, nullptr, 0, 0, 0, false},      // ZOM_OP_NEG
};
static_assert(sizeof rules / sizeof rules[0] == ZOM_OP_NEG + 1, "one rule for every code up to ZOM_OP_NEG");

const Rule no_rule = {Action::None, nullptr, 0, 0, 0, false};

const Rule& ruleFor(int32_t code) { return code >= 0 && code <= ZOM_OP_NEG ? rules[code] : no_rule; }

// Sets `target` to the operand; false for a float that is no number or
// infinite, which GMP cannot take.
bool load(mpq_ptr target, const RatOperand& x) {
  switch (x.kind) {
    case RatOperand::Int:
      mpq_set_si(target, x.n, 1);
      return true;
    case RatOperand::Rational:
      mpq_set(target, x.r);
      return true;
    case RatOperand::Integer:
      mpq_set_z(target, x.b);
      return true;
    case RatOperand::Float:
      if (!isFinite(x.f)) return false;
      mpq_set_d(target, x.f);
      return true;
  }
  return false;
}

// The right operand as a rational: a BigRat's own value, else the operand
// converted into scratch; null when it has no rational value.
mpq_srcptr rightOperand(mpq_ptr scratch, const RatOperand& x) {
  if (x.kind == RatOperand::Rational) return x.r;
  return load(scratch, x) ? scratch : nullptr;
}

// The answer of a comparison code to the sign of value - operand.
int32_t outcome(const Rule& rule, int c) { return (c < 0 ? rule.below : c == 0 ? rule.equal : rule.above) ? 1 : 0; }

int32_t compare(mpq_srcptr value, mpq_ptr scratch, const Rule& rule, const RatOperand& x) {
  int c;
  if (x.kind == RatOperand::Int) {
    // Against n/1 by value, the equality codes too.
    c = mpq_cmp_si(value, x.n, 1);
  } else if (x.kind == RatOperand::Float && !isFinite(x.f)) {
    // As IEEE compares: NaN is unordered, an infinity beyond every rational.
    if (std::isnan(x.f)) return rule.equality && !rule.equal;
    c = x.f > 0 ? -1 : 1;
  } else {
    mpq_srcptr right = rightOperand(scratch, x);
    c = rule.equality ? !mpq_equal(value, right) : mpq_cmp(value, right);
  }
  return outcome(rule, c);
}

// Grows a part up front to `limbs`, so that GMP need not grow it once it
// has begun writing the value.
void reserve(mpz_ptr part, size_t limbs) {
  if (static_cast<size_t>(part->_mp_alloc) < limbs) _mpz_realloc(part, static_cast<mp_size_t>(limbs));
}

// Room in both parts for the result of an operation with an int.
void reserveParts(mpq_ptr value) {
  size_t num = mpz_size(mpq_numref(value)), den = mpz_size(mpq_denref(value));
  size_t room = (num > den ? num : den) + 2;
  reserve(mpq_numref(value), room);
  reserve(mpq_denref(value), room);
}

// Multiplies (left) or divides by 2^count. The factor first cancels the
// twos of the other part; a result part that would need more than
// max_part_bits bits is refused and the value stays as it was.
void shift(mpq_ptr value, bool left, uint32_t count) {
  mpz_srcptr num = mpq_numref(value);
  // 0 stays 0; GMP would still size the result by the count.
  if (mpz_sgn(num) == 0) return;
  mpz_srcptr den = mpq_denref(value);
  mpz_srcptr grows = left ? num : den;
  // The twos are counted only near the bound: mpz_scan1 walks the zero
  // limbs of a part such as a power of two.
  uint64_t bits = bitLength(grows);
  if (bits + count > max_part_bits) {
    mp_bitcnt_t twos = mpz_scan1(left ? den : num, 0);
    if (count > twos && bits + (count - twos) > max_part_bits) return;
  }
  if (!numberMemoryFor((bits + count) / 8)) return;
  // In place, with room for the grown part made first.
  reserve(const_cast<mpz_ptr>(grows), mpz_size(grows) + count / GMP_NUMB_BITS + 2);
  if (left)
    mpq_mul_2exp(value, value, count);
  else
    mpq_div_2exp(value, value, count);
}

// Whether the parts of an arithmetic result may be had (counted by whole
// limbs): sums and products run GMP's gcd on the parts and cross-multiply
// them, so together the four parts may hold at most max_gcd_bits. Beyond it
// the gcd would hold the host for long, and repeated squaring would run GMP
// out of memory, which ends the process.
bool resultFits(mpq_srcptr a, mpq_srcptr b) {
  return limbBits(mpq_numref(a)) + limbBits(mpq_denref(a)) + limbBits(mpq_numref(b)) + limbBits(mpq_denref(b)) <=
         max_gcd_bits;
}

}  // namespace

void BigRat::apply(int32_t code, const RatOperand& x, ZOM_Value* result) {
  bool handled = true;
  if (guardedAside(scratch, [&] { handled = applyRule(code, x, result); })) {
    if (!handled && x.object) ZOM_Object::zomOperator(code, x.object, result);
  }
}

bool BigRat::applyRule(int32_t code, const RatOperand& x, ZOM_Value* result) {
  const Rule& rule = ruleFor(code);
  switch (rule.action) {
    case Action::Assign:
      // A BigInt may be larger than a part may be.
      if (x.kind == RatOperand::Integer && limbBits(x.b) > max_part_bits) return true;
      if (load(scratch, x)) {
        mpq_swap(value, scratch);
        canonical = x.canonical;
      }
      return true;
    case Action::Arithmetic: {
      mpq_srcptr right = rightOperand(scratch, x);
      if (!right) return true;
      // GMP traps on a zero divisor; the value stays as it was.
      if (code == ZOM_OP_DIV && mpq_sgn(right) == 0) return true;
      if (!resultFits(value, right)) return true;
      rule.arithmetic(scratch, value, right);
      mpq_swap(value, scratch);
      // From canonical operands GMP gives a canonical result; from others
      // it may keep common factors.
      canonical = canonical && x.canonical;
      return true;
    }
    case Action::Compare:
      if (result) writeIntRecord(result, compare(value, scratch, rule, x));
      return true;
    case Action::Negate:
      mpq_neg(value, value);
      return true;
    case Action::Shift:
      // A negative int is a count of at least 2^31.
      if (x.kind == RatOperand::Int) {
        shift(value, code == ZOM_OP_SHL, static_cast<uint32_t>(x.n));
        return true;
      }
      break;
    case Action::None:
      break;
  }
  return false;
}

// What apply does with an int operand, written out per code: the int path
// is the hot one, and the shared rule costs it the operand record, the
// table and a call through a pointer. An int n is n/1, canonical, so the
// canonical flag stays as it is except on assignment.
// With an int, the arithmetic and the shifts run in place: GMP's rational
// functions take their temporaries first, and with room for the result made
// in both parts up front (`reserve`) they allocate nothing once they have
// begun writing. Where both parts have that room already, are small (the
// temporaries on the stack) and scratch holds a limb for the int, nothing
// can allocate and no guard is needed.
void BigRat::zomOperatorI(int32_t code, int32_t n, ZOM_Value* result) {
  mpz_srcptr num = mpq_numref(value);
  mpz_srcptr den = mpq_denref(value);
  size_t room = (mpz_size(num) > mpz_size(den) ? mpz_size(num) : mpz_size(den)) + 2;
  bool small = smallOperand(num) && smallOperand(den);
  bool no_memory;
  if (code >= ZOM_OP_CEQ && code <= ZOM_OP_CGT) {
    no_memory = small;
  } else if (code == ZOM_OP_SHL || code == ZOM_OP_SHR) {
    // The part that grows needs room for the count; the other only shrinks.
    mpz_srcptr grows = code == ZOM_OP_SHL ? num : den;
    uint32_t limbs = static_cast<uint32_t>(n) / GMP_NUMB_BITS;
    no_memory = small && n >= 0 && static_cast<size_t>(grows->_mp_alloc) >= mpz_size(grows) + limbs + 2;
  } else {
    no_memory = small && static_cast<size_t>(num->_mp_alloc) >= room && static_cast<size_t>(den->_mp_alloc) >= room &&
                mpq_numref(scratch)->_mp_alloc >= 1 && mpq_denref(scratch)->_mp_alloc >= 1;
  }
  if (no_memory) {
    operateWithInt(code, n, result);
    return;
  }
  guardedAside(scratch, [&] { operateWithInt(code, n, result); });
}

void BigRat::operateWithInt(int32_t code, int32_t n, ZOM_Value* result) {
  switch (code) {
    case ZOM_OP_ASSIGN:
      mpq_set_si(scratch, n, 1);
      mpq_swap(value, scratch);
      canonical = true;
      return;
    case ZOM_OP_ADD:
    case ZOM_OP_SUB:
    case ZOM_OP_MUL:
    case ZOM_OP_DIV: {
      // GMP traps on a zero divisor; the value stays as it was.
      if (code == ZOM_OP_DIV && n == 0) return;
      // resultFits(value, n/1): the int's numerator is one limb unless 0,
      // its denominator one limb.
      uint64_t operand_bits = (n != 0 ? GMP_NUMB_BITS : 0) + GMP_NUMB_BITS;
      if (limbBits(mpq_numref(value)) + limbBits(mpq_denref(value)) + operand_bits > max_gcd_bits) return;
      mpq_set_si(scratch, n, 1);
      reserveParts(value);
      switch (code) {
        case ZOM_OP_ADD: mpq_add(value, value, scratch); return;
        case ZOM_OP_SUB: mpq_sub(value, value, scratch); return;
        case ZOM_OP_MUL: mpq_mul(value, value, scratch); return;
        default: mpq_div(value, value, scratch); return;
      }
    }
    case ZOM_OP_SHL:
    case ZOM_OP_SHR:
      // A negative int is a count of at least 2^31.
      shift(value, code == ZOM_OP_SHL, static_cast<uint32_t>(n));
      return;
    case ZOM_OP_CEQ:
    case ZOM_OP_CNE:
    case ZOM_OP_CLE:
    case ZOM_OP_CLT:
    case ZOM_OP_CGE:
    case ZOM_OP_CGT: {
      // Against n/1 by value, the equality codes too.
      if (!result) return;
      const Rule& rule = rules[code];
      int c = mpq_cmp_si(value, n, 1);
      writeIntRecord(result, outcome(rule, c));
      return;
    }
    case ZOM_OP_NEG:
      mpq_neg(value, value);
      return;
    default:
      return;
  }
}

void BigRat::applyFloat(int32_t code, float f, ZOM_Value* result) { apply(code, RatOperand::real(f), result); }

void BigRat::zomOperator(int32_t code, ZOM_Object* operand, ZOM_Value* result) {
  if (!operand || !operand->isLive()) return;
  uint32_t id = operand->classID;
  if (zomIsRegistered(id, clid_BigRat)) {
    // What apply does with a BigRat operand, written out for the common
    // codes as for an int; the others (the shifts and codes without a rule
    // go to the base default) take the shared rule.
    BigRat* r = static_cast<BigRat*>(operand);
    mpq_srcptr right = r->value;
    switch (code) {
      case ZOM_OP_ASSIGN:
        if (guardedAside(scratch, [&] { mpq_set(scratch, right); })) {
          mpq_swap(value, scratch);
          canonical = r->canonical;
        }
        return;
      case ZOM_OP_ADD:
      case ZOM_OP_SUB:
      case ZOM_OP_MUL:
      case ZOM_OP_DIV:
        // GMP traps on a zero divisor; the value stays as it was.
        if (code == ZOM_OP_DIV && mpq_sgn(right) == 0) return;
        if (!resultFits(value, right)) return;
        if (guardedAside(scratch, [&] {
              switch (code) {
                case ZOM_OP_ADD: mpq_add(scratch, value, right); break;
                case ZOM_OP_SUB: mpq_sub(scratch, value, right); break;
                case ZOM_OP_MUL: mpq_mul(scratch, value, right); break;
                default: mpq_div(scratch, value, right); break;
              }
            })) {
          mpq_swap(value, scratch);
          canonical = canonical && r->canonical;
        }
        return;
      case ZOM_OP_CEQ:
      case ZOM_OP_CNE:
      case ZOM_OP_CLE:
      case ZOM_OP_CLT:
      case ZOM_OP_CGE:
      case ZOM_OP_CGT: {
        // Numerator and denominator as they stand for the equality codes.
        if (!result) return;
        const Rule& rule = rules[code];
        int c = 0;
        // Small parts cross-multiply on the stack; larger ones under a guard.
        bool small = smallOperand(mpq_numref(value)) && smallOperand(mpq_denref(value)) &&
                     smallOperand(mpq_numref(right)) && smallOperand(mpq_denref(right));
        if (rule.equality || small)
          c = rule.equality ? !mpq_equal(value, right) : mpq_cmp(value, right);
        else if (!guarded([&] { c = mpq_cmp(value, right); }))
          return;
        writeIntRecord(result, outcome(rule, c));
        return;
      }
      default:
        apply(code, RatOperand::rational(operand, right, r->canonical), result);
        return;
    }
  } else if (zomIsRegistered(id, clid_BigInt)) {
    apply(code, RatOperand::integer(operand, static_cast<BigInt*>(operand)->value), result);
  } else if (zomIsA(id, ZOM_CLID_STRING)) {
    // Assignment only. A text that does not parse or names a zero
    // denominator leaves the value as it was, unreported.
    if (code == ZOM_OP_ASSIGN) setString(static_cast<ZOM_String*>(operand));
  } else {
    float f;
    if (operand->zomScanF32(&f))
      applyFloat(code, f, result);
    else
      ZOM_Object::zomOperator(code, operand, result);
  }
}
