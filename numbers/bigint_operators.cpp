// BigInt's operators. The object is the left operand: arithmetic, shift, bit
// and negation codes change `value` in place and never write the result
// record; comparisons leave `value` alone and write an int result.
#include "interface/conversions.h"
#include "interface/host_interface.h"
#include "interface/zom_string.h"
#include "numbers/bigint.h"
#include "numbers/limits.h"
#include "numbers/memory.h"

namespace {

using WithInt = void (*)(mpz_ptr v, int32_t n);
using WithBigInt = void (*)(mpz_ptr v, mpz_srcptr b);
using GmpBinary = void (*)(mpz_ptr, mpz_srcptr, mpz_srcptr);

// --- an int operand: GMP's single-word functions ---

void assignInt(mpz_ptr v, int32_t n) { mpz_set_si(v, n); }

void addInt(mpz_ptr v, int32_t n) {
  if (n >= 0)
    mpz_add_ui(v, v, static_cast<uint32_t>(n));
  else
    mpz_sub_ui(v, v, zomMagnitude(n));
}

void subInt(mpz_ptr v, int32_t n) {
  if (n > 0)
    mpz_sub_ui(v, v, static_cast<uint32_t>(n));
  else
    mpz_add_ui(v, v, zomMagnitude(n));
}

// A product may have at most max_result_bits bits (counted by whole limbs):
// repeated squaring would otherwise run GMP out of memory, which ends the
// process.
// The product's limbs must fit the memory budget too.
bool productFits(mpz_srcptr v, uint64_t other_bits) {
  uint64_t bits = limbBits(v) + other_bits;
  return bits <= max_result_bits && numberMemoryFor(bits / 8);
}

void mulInt(mpz_ptr v, int32_t n) {
  if (productFits(v, 32)) mpz_mul_si(v, v, n);
}

// Division and remainder by zero would trap in GMP: the value stays as it
// was. A negative divisor divides by its magnitude rounding down and negates
// the quotient, so that value / n rounds up.
void divInt(mpz_ptr v, int32_t n) {
  if (n == 0) return;
  mpz_fdiv_q_ui(v, v, zomMagnitude(n));
  if (n < 0) mpz_neg(v, v);
}

// The divisor is n's 32 bits read unsigned: 2^32 + n for a negative n.
void modInt(mpz_ptr v, int32_t n) {
  uint32_t u = static_cast<uint32_t>(n);
  if (u != 0) mpz_fdiv_r_ui(v, v, u);
}

// Shift counts are n's 32 bits read unsigned, so a negative n is at least
// 2^31. A left shift whose result would pass max_result_bits leaves the value
// as it was rather than let GMP abort or take the memory.
void shlInt(mpz_ptr v, int32_t n) {
  uint32_t u = static_cast<uint32_t>(n);
  if (mpz_sgn(v) == 0) return;
  uint64_t bits = bitLength(v) + uint64_t{u};
  if (bits > max_result_bits || !numberMemoryFor(bits / 8)) return;
  mpz_mul_2exp(v, v, u);
}

void shrInt(mpz_ptr v, int32_t n) { mpz_fdiv_q_2exp(v, v, static_cast<uint32_t>(n)); }

void negInt(mpz_ptr v, int32_t) { mpz_neg(v, v); }

// v = op(v, b) so that a refused allocation leaves v as it was
// (numbers/memory.h): in place while both are small, where GMP grows v once,
// up front, and takes its temporaries from the stack; else into a temporary
// that takes v's place once complete.
template <GmpBinary op>
void soundly(mpz_ptr v, mpz_srcptr b) {
  if (smallOperand(v) && smallOperand(b)) {
    op(v, v, b);
    return;
  }
  mpz_t t;
  mpz_init(t);
  op(t, v, b);
  mpz_swap(v, t);
  mpz_clear(t);
}

// Grows v up front to `limbs`, so that GMP need not grow it again once it
// has written part of it.
void reserve(mpz_ptr v, size_t limbs) {
  if (static_cast<size_t>(v->_mp_alloc) < limbs) _mpz_realloc(v, static_cast<mp_size_t>(limbs));
}

// The int as a GMP integer of the same signed value, borrowing one limb on
// the stack: a temporary that needs no allocation.
template <GmpBinary op>
void bitInt(mpz_ptr v, int32_t n) {
  mp_limb_t limb = zomMagnitude(n);
  mpz_t t;
  mpz_roinit_n(t, &limb, n < 0 ? -1 : 1);
  soundly<op>(v, t);
}

// --- a BigInt operand ---

void assign(mpz_ptr v, mpz_srcptr b) { mpz_set(v, b); }

// GMP's sum and difference grow v once, up front, and take no temporary:
// in place at every size.
template <GmpBinary op>
void apply(mpz_ptr v, mpz_srcptr b) {
  op(v, v, b);
}

template <GmpBinary op>
void applySoundly(mpz_ptr v, mpz_srcptr b) {
  soundly<op>(v, b);
}

// mpz_mul records the product's size in v before it allocates it: room for
// the product comes first, so that it allocates nothing in place.
void multiply(mpz_ptr v, mpz_srcptr b) {
  if (!productFits(v, limbBits(b))) return;
  if (smallOperand(v) && smallOperand(b)) reserve(v, mpz_size(v) + mpz_size(b));
  soundly<mpz_mul>(v, b);
}

// A zero divisor would trap; a value beyond max_int_division_bits is
// divided only by a divisor of one limb, which takes linear time.
bool canDivide(mpz_srcptr v, mpz_srcptr b) {
  return mpz_sgn(b) != 0 && (mpz_size(b) == 1 || limbBits(v) <= max_int_division_bits);
}

// The floor division adjusts the truncated quotient or remainder by one
// afterwards, which may grow it: room for the larger operand and a carry
// comes first.
template <GmpBinary op>
void floorDivision(mpz_ptr v, mpz_srcptr b) {
  if (!canDivide(v, b)) return;
  if (smallOperand(v) && smallOperand(b)) reserve(v, (mpz_size(v) > mpz_size(b) ? mpz_size(v) : mpz_size(b)) + 1);
  soundly<op>(v, b);
}

void negate(mpz_ptr v, mpz_srcptr) { mpz_neg(v, v); }

struct Operation {
  WithInt withInt;        // null: nothing
  WithBigInt withBigInt;  // null: the base default
};

// ORDER codes.h: indexed by operator code. The comparisons, 8 to 13, are
// answered apart since they write the result record.
const Operation operations[] = {
    {assignInt, assign},                         // ZOM_OP_ASSIGN
    {addInt, apply<mpz_add>},                    // ZOM_OP_ADD
    {subInt, apply<mpz_sub>},                    // ZOM_OP_SUB
    {mulInt, multiply},                          // ZOM_OP_MUL
    {divInt, floorDivision<mpz_fdiv_q>},         // ZOM_OP_DIV
    {modInt, floorDivision<mpz_fdiv_r>},         // ZOM_OP_MOD
    {shlInt, nullptr},                           // ZOM_OP_SHL
    {shrInt, nullptr},                           // ZOM_OP_SHR
    {}, {}, {}, {}, {}, {},                      // ZOM_OP_CEQ to ZOM_OP_CGT
    {bitInt<mpz_and>, applySoundly<mpz_and>},    // ZOM_OP_AND
    {bitInt<mpz_ior>, applySoundly<mpz_ior>},    // ZOM_OP_OR
    {bitInt<mpz_xor>, applySoundly<mpz_xor>},    // ZOM_OP_EOR
    {}, {},                                      // 17, 18
    {bitInt<mpz_and>, applySoundly<mpz_and>},    // ZOM_OP_LAND
    {bitInt<mpz_ior>, applySoundly<mpz_ior>},    // ZOM_OP_LOR
    {bitInt<mpz_xor>, applySoundly<mpz_xor>},    // ZOM_OP_LEOR
    {negInt, negate},                            // ZOM_OP_NEG
};
static_assert(sizeof operations / sizeof operations[0] == ZOM_OP_NEG + 1, "one row per code up to ZOM_OP_NEG");

const Operation* operationFor(int32_t code) {
  return code >= 0 && code <= ZOM_OP_NEG ? &operations[code] : nullptr;
}

bool isComparison(int32_t code) { return code >= ZOM_OP_CEQ && code <= ZOM_OP_CGT; }

// Whether v's limbs hold `limbs` already, so that GMP need not grow it.
bool fitsLimbs(mpz_srcptr v, size_t limbs) { return static_cast<size_t>(v->_mp_alloc) >= limbs; }

// Whether an operation with an int can run without allocating, and so
// without a guard: v has room for the result (its size and a carry; a left
// shift's count as well), and the bit operations, which take temporaries the
// size of v, stay on the stack.
bool needsNoMemory(mpz_srcptr v, int32_t code, int32_t n) {
  size_t limbs = mpz_size(v) + 1;
  if (code == ZOM_OP_SHL) return mpz_sgn(v) == 0 || fitsLimbs(v, limbs + static_cast<uint32_t>(n) / GMP_NUMB_BITS);
  if (code >= ZOM_OP_AND) return code == ZOM_OP_NEG || (smallOperand(v) && fitsLimbs(v, limbs));
  return fitsLimbs(v, limbs);
}

// ORDER codes.h, ZOM_OP_CEQ to ZOM_OP_CGT: bit 0, 1 or 2 of a comparison's
// mask says whether it holds when the value is below, equal to or above the
// operand.
constexpr uint8_t truth[] = {0b010, 0b101, 0b011, 0b001, 0b110, 0b100};

// The comparison's answer, written into the record; none for a null record.
void answer(ZOM_Value* result, int32_t code, int cmp) {
  if (!result) return;
  int at = (cmp > 0) - (cmp < 0) + 1;
  writeIntRecord(result, (truth[code - ZOM_OP_CEQ] >> at) & 1);
}

}  // namespace

// Every GMP call runs under a guard (numbers/memory.h): an allocation that
// cannot be had refuses the operation, and the value stays as it was.
void BigInt::zomOperatorI(int32_t code, int32_t n, ZOM_Value* result) {
  if (isComparison(code)) {
    answer(result, code, mpz_cmp_si(value, n));
    return;
  }
  const Operation* op = operationFor(code);
  if (!op || !op->withInt) return;
  if (needsNoMemory(value, code, n))
    op->withInt(value, n);
  else
    guarded([&] { op->withInt(value, n); });
}

void BigInt::zomOperator(int32_t code, ZOM_Object* operand, ZOM_Value* result) {
  if (!operand || !operand->isLive()) return;
  if (zomIsRegistered(operand->classID, clid_BigInt)) {
    mpz_srcptr b = static_cast<BigInt*>(operand)->value;
    // The commonest codes call GMP directly rather than through the table.
    switch (code) {
      case ZOM_OP_ASSIGN:
        if (fitsLimbs(value, mpz_size(b)))
          mpz_set(value, b);
        else
          guarded([&] { mpz_set(value, b); });
        return;
      case ZOM_OP_ADD:
      case ZOM_OP_SUB:
        if (fitsLimbs(value, (mpz_size(value) > mpz_size(b) ? mpz_size(value) : mpz_size(b)) + 1)) {
          if (code == ZOM_OP_ADD)
            mpz_add(value, value, b);
          else
            mpz_sub(value, value, b);
        } else {
          guarded([&] {
            if (code == ZOM_OP_ADD)
              mpz_add(value, value, b);
            else
              mpz_sub(value, value, b);
          });
        }
        return;
      case ZOM_OP_MUL:
        // Small operands with room for the product allocate nothing (the
        // copy of the operand GMP takes is on the stack).
        if (smallOperand(value) && smallOperand(b) && fitsLimbs(value, mpz_size(value) + mpz_size(b)) &&
            productFits(value, limbBits(b)))
          mpz_mul(value, value, b);
        else
          guarded([&] { multiply(value, b); });
        return;
      case ZOM_OP_CEQ:
      case ZOM_OP_CNE:
      case ZOM_OP_CLE:
      case ZOM_OP_CLT:
      case ZOM_OP_CGE:
      case ZOM_OP_CGT:
        answer(result, code, mpz_cmp(value, b));
        return;
      default:
        break;
    }
    const Operation* op = operationFor(code);
    if (op && op->withBigInt) {
      guarded([&] { op->withBigInt(value, b); });
      return;
    }
  } else if (zomIsA(operand->classID, ZOM_CLID_STRING)) {
    // Only assignment parses a String; its outcome is not reported.
    if (code == ZOM_OP_ASSIGN) setString(static_cast<ZOM_String*>(operand));
    return;
  }
  ZOM_Object::zomOperator(code, operand, result);
}
