// The floor of the benchmarks: a tiny shared object of its own whose
// objects have the number classes' header (table pointer, class ID,
// validity tag, then the GMP value) and whose table positions do one switch
// and the GMP calls the raw row makes, nothing else. What it costs beyond
// raw GMP is the cost of a call by position into a shared object; what
// ours costs beyond it is ours.
//
// Built as build/ravlo-floor.so (ravlo-floor.dll on Windows); the benchmark
// loads it beside the plug-in.
#include <gmp.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "interface/codes.h"
#include "interface/export.h"
#include "interface/value.h"
#include "interface/zom_string.h"
#include "tests/support/positions.h"

#define FLOOR_EXPORT ZOM_EXTERN_C

namespace {

// Positions 0 to 200; each pos_ constant used as an index in tableOf must stay below this.
constexpr int table_size = 201;

// The benchmark finds the GMP value at sizeof(Header) past the object's start, so the fields and
// their order are fixed and nothing may come between the header and the value.
struct Header {
  void** table;
  uint32_t classID;
  uint32_t validity;
};

struct FloorInt {
  Header header;
  mpz_t value;
};

// scratch holds an int operand as the fraction n/1, so that ratOperatorI need not initialize and
// clear a temporary on each call.
struct FloorRat {
  Header header;
  mpq_t value;
  mpq_t scratch;
};

// No operation uses scratch, but it keeps digits behind two mpf_t, where the benchmark's digitsOf
// writes it. Removing it would shift that write past the field.
struct FloorFloat {
  Header header;
  mpf_t value;
  mpf_t scratch;
  int32_t digits;  // as BigFloat's
};

// What the stream positions of a host stream are, called by position as
// members are (ZOM_MEMBER_CALL: thiscall on 32-bit Windows); the table's
// entries below are such members too.
template <class R, class... A>
R streamCall(void* stream, int pos, A... args) {
  using Fn = R(ZOM_MEMBER_CALL*)(void*, A...);
  // The stream's first word points to its table; the entry at pos is called with the stream itself
  // as first argument.
  return reinterpret_cast<Fn>((*reinterpret_cast<void***>(stream))[pos])(stream, args...);
}

void answer(ZOM_Value* result, bool holds) {
  result->deleteFlag = 0;
  result->type = ZOM_TYPE_INT;
  result->value.word = holds ? 1 : 0;
}

// Turns the sign of a GMP comparison into a truth value. Any code other than CEQ and CLT counts as
// greater-than, so callers pass comparison codes only.
bool holds(int32_t code, int c) {
  switch (code) {
    case ZOM_OP_CEQ: return c == 0;
    case ZOM_OP_CLT: return c < 0;
    default: return c > 0;
  }
}

// --- BigInt's floor ---

void ZOM_MEMBER_CALL intOperatorI(FloorInt* self, int32_t code, int32_t n, ZOM_Value* result) {
  // The value is both source and target, which GMP allows. Add, subtract, divide and the shifts
  // take n as unsigned and so expect it to be non-negative; multiply and the comparisons keep its
  // sign.
  mpz_ptr v = self->value;
  switch (code) {
    case ZOM_OP_ADD: mpz_add_ui(v, v, static_cast<uint32_t>(n)); break;
    case ZOM_OP_SUB: mpz_sub_ui(v, v, static_cast<uint32_t>(n)); break;
    case ZOM_OP_MUL: mpz_mul_si(v, v, n); break;
    // Rounds toward minus infinity: -7 divided by 2 gives -4, not -3. The right shift below rounds
    // the same way, so -5 shifted by 1 gives -3.
    case ZOM_OP_DIV: mpz_fdiv_q_ui(v, v, static_cast<uint32_t>(n)); break;
    case ZOM_OP_SHL: mpz_mul_2exp(v, v, static_cast<uint32_t>(n)); break;
    case ZOM_OP_SHR: mpz_fdiv_q_2exp(v, v, static_cast<uint32_t>(n)); break;
    // result is written by comparisons alone; after the other codes it still holds what the caller
    // left there.
    case ZOM_OP_CEQ: case ZOM_OP_CLT: case ZOM_OP_CGT: answer(result, holds(code, mpz_cmp_si(v, n))); break;
  }
}

void ZOM_MEMBER_CALL intOperator(FloorInt* self, int32_t code, FloorInt* other, ZOM_Value* result) {
  mpz_ptr v = self->value;
  switch (code) {
    case ZOM_OP_ASSIGN: mpz_set(v, other->value); break;
    case ZOM_OP_ADD: mpz_add(v, v, other->value); break;
    case ZOM_OP_SUB: mpz_sub(v, v, other->value); break;
    case ZOM_OP_MUL: mpz_mul(v, v, other->value); break;
    case ZOM_OP_CEQ: case ZOM_OP_CLT: case ZOM_OP_CGT: answer(result, holds(code, mpz_cmp(v, other->value))); break;
  }
}

uint32_t ZOM_MEMBER_CALL intScanF64(FloorInt* self, double* target) {
  *target = mpz_get_d(self->value);
  return 1;
}

// A function without parameters that returns GMP's current release function. Text that GMP
// allocates must go back through it, since the program may have replaced the memory functions and
// plain free might not match.
void (*gmpFree())(void*, size_t) {
  void (*release)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &release);
  return release;
}

// The string argument is left untouched: what is timed is the conversion and the release. The size
// handed over is 0, which suits a release function that ignores it, as GMP's default one does.
uint32_t ZOM_MEMBER_CALL intToString(FloorInt* self, ZOM_String*) {
  char* text = mpz_get_str(nullptr, 10, self->value);
  gmpFree()(text, 0);
  return 1;
}

// --- BigRat's floor ---

void ZOM_MEMBER_CALL ratOperatorI(FloorRat* self, int32_t code, int32_t n, ZOM_Value* result) {
  mpq_ptr v = self->value;
  mpq_ptr t = self->scratch;
  switch (code) {
    // n/1 is already in lowest terms, so scratch needs no canonicalizing before the rational call.
    case ZOM_OP_ADD: mpq_set_si(t, n, 1); mpq_add(v, v, t); break;
    case ZOM_OP_SUB: mpq_set_si(t, n, 1); mpq_sub(v, v, t); break;
    case ZOM_OP_MUL: mpq_set_si(t, n, 1); mpq_mul(v, v, t); break;
    case ZOM_OP_DIV: mpq_set_si(t, n, 1); mpq_div(v, v, t); break;
    case ZOM_OP_SHL: mpq_mul_2exp(v, v, static_cast<uint32_t>(n)); break;
    // Exact, unlike the integer shift: 3 shifted right by 1 becomes 3/2.
    case ZOM_OP_SHR: mpq_div_2exp(v, v, static_cast<uint32_t>(n)); break;
    case ZOM_OP_CEQ: case ZOM_OP_CLT: case ZOM_OP_CGT: answer(result, holds(code, mpq_cmp_si(v, n, 1))); break;
  }
}

void ZOM_MEMBER_CALL ratOperator(FloorRat* self, int32_t code, FloorRat* other, ZOM_Value* result) {
  mpq_ptr v = self->value;
  switch (code) {
    case ZOM_OP_ASSIGN: mpq_set(v, other->value); break;
    case ZOM_OP_ADD: mpq_add(v, v, other->value); break;
    case ZOM_OP_SUB: mpq_sub(v, v, other->value); break;
    case ZOM_OP_MUL: mpq_mul(v, v, other->value); break;
    // mpq_equal returns nonzero for equal values, the reverse of a comparison's 0, so it bypasses
    // holds(). It relies on both fractions being canonical.
    case ZOM_OP_CEQ: answer(result, mpq_equal(v, other->value) != 0); break;
    case ZOM_OP_CLT: case ZOM_OP_CGT: answer(result, holds(code, mpq_cmp(v, other->value))); break;
  }
}

uint32_t ZOM_MEMBER_CALL ratScanF64(FloorRat* self, double* target) {
  *target = mpq_get_d(self->value);
  return 1;
}

uint32_t ZOM_MEMBER_CALL ratToString(FloorRat* self, ZOM_String*) {
  char* text = mpq_get_str(nullptr, 10, self->value);
  gmpFree()(text, 0);
  return 1;
}

// --- BigFloat's floor ---

void ZOM_MEMBER_CALL floatOperatorI(FloorFloat* self, int32_t code, int32_t n, ZOM_Value* result) {
  mpf_ptr v = self->value;
  switch (code) {
    case ZOM_OP_ADD: mpf_add_ui(v, v, static_cast<uint32_t>(n)); break;
    case ZOM_OP_SUB: mpf_sub_ui(v, v, static_cast<uint32_t>(n)); break;
    case ZOM_OP_MUL: mpf_mul_ui(v, v, static_cast<uint32_t>(n)); break;
    case ZOM_OP_DIV: mpf_div_ui(v, v, static_cast<uint32_t>(n)); break;
    case ZOM_OP_SHL: mpf_mul_2exp(v, v, static_cast<uint32_t>(n)); break;
    case ZOM_OP_SHR: mpf_div_2exp(v, v, static_cast<uint32_t>(n)); break;
    case ZOM_OP_CEQ: case ZOM_OP_CLT: case ZOM_OP_CGT: answer(result, holds(code, mpf_cmp_si(v, n))); break;
  }
}

void ZOM_MEMBER_CALL floatOperator(FloorFloat* self, int32_t code, FloorFloat* other, ZOM_Value* result) {
  mpf_ptr v = self->value;
  switch (code) {
    case ZOM_OP_ASSIGN: mpf_set(v, other->value); break;
    case ZOM_OP_ADD: mpf_add(v, v, other->value); break;
    case ZOM_OP_SUB: mpf_sub(v, v, other->value); break;
    case ZOM_OP_MUL: mpf_mul(v, v, other->value); break;
    case ZOM_OP_CEQ: case ZOM_OP_CLT: case ZOM_OP_CGT: answer(result, holds(code, mpf_cmp(v, other->value))); break;
  }
}

uint32_t ZOM_MEMBER_CALL floatScanF64(FloorFloat* self, double* target) {
  *target = mpf_get_d(self->value);
  return 1;
}

uint32_t ZOM_MEMBER_CALL floatToString(FloorFloat* self, ZOM_String*) {
  mp_exp_t exponent;
  // GMP returns the digits without a decimal point and the exponent apart; both are dropped here.
  // A digit count of 0 would ask for as many as the value needs.
  char* text = mpf_get_str(nullptr, &exponent, 10, static_cast<size_t>(self->digits), self->value);
  gmpFree()(text, 0);
  return 1;
}

// The record as the raw row writes it: precision in 32-bit words, size,
// the two widths, exponent, every limb as two 32-bit halves.
void ZOM_MEMBER_CALL floatSerialize(FloorFloat* self, void* stream, uint32_t) {
  mpf_srcptr v = self->value;
  // GMP keeps the sign of the number in the sign of _mp_size; its magnitude is the count of limbs
  // in use.
  int32_t limbs = v->_mp_size < 0 ? -v->_mp_size : v->_mp_size;
  // 2 with 64-bit limbs, 1 with 32-bit ones; it converts limb counts to the record's 32-bit words.
  const int halves = GMP_NUMB_BITS / 32;
  // A precision of 64 bits is written as 64 / 32 + 1 = 3, and floatDeserialize gets it back as 32
  // * (3 - 1) = 64.
  streamCall<void>(stream, pos_zomStreamWriteI32, static_cast<int32_t>(mpf_get_prec(v) / 32 + 1));
  // The sign travels with the size: three 64-bit limbs of a negative number are written as -6.
  streamCall<void>(stream, pos_zomStreamWriteI32, (v->_mp_size < 0 ? -1 : 1) * limbs * halves);
  streamCall<void>(stream, pos_zomStreamWriteI8, uint8_t{4});
  streamCall<void>(stream, pos_zomStreamWriteI8, uint8_t{4});
  streamCall<void>(stream, pos_zomStreamWriteI32, static_cast<int32_t>(v->_mp_exp * halves));
  // The lowest limb goes first, and within a limb the low half; the reader rebuilds limbs in the
  // same order.
  for (int32_t i = 0; i < limbs; ++i)
    for (int h = 0; h < halves; ++h)
      streamCall<void>(stream, pos_zomStreamWriteI32, static_cast<int32_t>(v->_mp_d[i] >> (32 * h)));
}

uint32_t ZOM_MEMBER_CALL floatDeserialize(FloorFloat* self, void* stream, uint32_t) {
  mpf_ptr v = self->value;
  const int halves = GMP_NUMB_BITS / 32;
  // The reads must follow floatSerialize's order exactly, since the stream is consumed in
  // sequence; the two width bytes are read only to move past them.
  int32_t precision = static_cast<int32_t>(streamCall<uint32_t>(stream, pos_zomStreamReadI32));
  int32_t size = static_cast<int32_t>(streamCall<uint32_t>(stream, pos_zomStreamReadI32));
  streamCall<uint8_t>(stream, pos_zomStreamReadI8);
  streamCall<uint8_t>(stream, pos_zomStreamReadI8);
  int32_t exponent = static_cast<int32_t>(streamCall<uint32_t>(stream, pos_zomStreamReadI32));
  // This may reallocate the limb array and change the size, so it comes before the limbs are
  // stored and before _mp_size is set.
  mpf_set_prec(v, static_cast<mp_bitcnt_t>(32 * (precision - 1)));
  int32_t words = size < 0 ? -size : size;
  int32_t limbs = words / halves;
  for (int32_t i = 0; i < limbs; ++i) {
    mp_limb_t limb = 0;
    // Each half is widened to a limb before shifting, because shifting a 32-bit value by 32 is
    // undefined.
    for (int h = 0; h < halves; ++h) limb |= mp_limb_t{streamCall<uint32_t>(stream, pos_zomStreamReadI32)} << (32 * h);
    v->_mp_d[i] = limb;
  }
  // Back from words to limbs: with 64-bit limbs a size of -6 becomes -3, and an exponent of 2
  // becomes 1.
  v->_mp_size = size < 0 ? -limbs : limbs;
  v->_mp_exp = exponent / halves;
  return 1;
}

// Declared without a body, so each object type must supply its own specialization that clears the
// GMP values it holds.
template <class Object>
void ZOM_MEMBER_CALL destroy(Object* self, uint32_t flags);

template <>
void ZOM_MEMBER_CALL destroy(FloorInt* self, uint32_t flags) {
  mpz_clear(self->value);
  // Bit 0 of flags asks for the object's memory to be released too; without it only the GMP values
  // are cleared. std::free pairs with the calloc in make.
  if (flags & 1) std::free(self);
}
template <>
void ZOM_MEMBER_CALL destroy(FloorRat* self, uint32_t flags) {
  mpq_clear(self->value);
  mpq_clear(self->scratch);
  if (flags & 1) std::free(self);
}
template <>
void ZOM_MEMBER_CALL destroy(FloorFloat* self, uint32_t flags) {
  mpf_clear(self->value);
  mpf_clear(self->scratch);
  if (flags & 1) std::free(self);
}

void* ZOM_MEMBER_CALL noOperation() { return nullptr; }

struct Table {
  void* entries[table_size];
};

template <class Object>
Table tableOf(void* op, void* op_i, void* scan, void* text, void* write = nullptr, void* read = nullptr) {
  Table t;
  // Every position is filled first and the real entries are written over it, so no slot is left
  // uninitialized. The integer and rational tables pass no write or read, and those positions keep
  // noOperation.
  for (void*& e : t.entries) e = reinterpret_cast<void*>(&noOperation);
  t.entries[pos_zomDestroy] = reinterpret_cast<void*>(&destroy<Object>);
  t.entries[pos_zomOperator] = op;
  t.entries[pos_zomOperatorI] = op_i;
  t.entries[pos_zomScanF64] = scan;
  t.entries[pos_zomToString] = text;
  if (write) t.entries[pos_zomSerialize] = write;
  if (read) t.entries[pos_zomDeserialize] = read;
  return t;
}

#define AS_ENTRY(f) reinterpret_cast<void*>(&f)
// Objects hold a pointer into these tables instead of a copy, so the tables must stay at a fixed
// address for as long as any object lives.
Table int_table = tableOf<FloorInt>(AS_ENTRY(intOperator), AS_ENTRY(intOperatorI), AS_ENTRY(intScanF64),
                                    AS_ENTRY(intToString));
Table rat_table = tableOf<FloorRat>(AS_ENTRY(ratOperator), AS_ENTRY(ratOperatorI), AS_ENTRY(ratScanF64),
                                    AS_ENTRY(ratToString));
Table float_table = tableOf<FloorFloat>(AS_ENTRY(floatOperator), AS_ENTRY(floatOperatorI), AS_ENTRY(floatScanF64),
                                        AS_ENTRY(floatToString), AS_ENTRY(floatSerialize),
                                        AS_ENTRY(floatDeserialize));

// calloc leaves classID at 0 and the GMP fields zeroed but not initialized: each floor_new
// function must run the matching init before the object is used or destroyed.
template <class Object>
Object* make(Table& table) {
  Object* o = static_cast<Object*>(std::calloc(1, sizeof(Object)));
  if (!o) std::abort();
  o->header.table = table.entries;
  o->header.validity = ZOM_VALID_TAG;
  return o;
}

// A String's text, as the method entries get it in their first cell.
const char* textOf(_zommemptr cells) { return static_cast<ZOM_String*>(cells.cells[0].object)->buffer; }

}  // namespace

FLOOR_EXPORT void* floor_new_int() {
  FloorInt* o = make<FloorInt>(int_table);
  mpz_init(o->value);
  return o;
}

FLOOR_EXPORT void* floor_new_rat() {
  FloorRat* o = make<FloorRat>(rat_table);
  mpq_init(o->value);
  mpq_init(o->scratch);
  return o;
}

FLOOR_EXPORT void* floor_new_float() {
  FloorFloat* o = make<FloorFloat>(float_table);
  mpf_init(o->value);
  mpf_init(o->scratch);
  // Matches the benchmark's 20-digit text row; for the all-digits row the benchmark overwrites it.
  o->digits = 20;
  return o;
}

// "setString" as a method entry: object, cells.
FLOOR_EXPORT int32_t floor_int_set_string(void* object, _zommemptr cells) {
  // GMP's parser returns 0 on success, so the comparison makes the entry return 1 for valid
  // decimal text and 0 otherwise.
  return mpz_set_str(static_cast<FloorInt*>(object)->value, textOf(cells), 10) == 0;
}
FLOOR_EXPORT int32_t floor_rat_set_string(void* object, _zommemptr cells) {
  // Takes "numerator/denominator" and stores it unreduced, so the text must already be in lowest
  // terms for later arithmetic, as the benchmark's is.
  return mpq_set_str(static_cast<FloorRat*>(object)->value, textOf(cells), 10) == 0;
}
FLOOR_EXPORT int32_t floor_float_set_string(void* object, _zommemptr cells) {
  // The text is rounded to the precision the value already has; parsing does not change that
  // precision.
  return mpf_set_str(static_cast<FloorFloat*>(object)->value, textOf(cells), 10) == 0;
}
