// BigRat: fields, script methods, conversions and the text form. The
// operators are in bigrat_operators.cpp.
#include "numbers/bigrat.h"

#include <cstring>

#include "interface/conversions.h"
#include "interface/host_interface.h"
#include "interface/text_fill.h"
#include "interface/zom_string.h"
#include "numbers/bigfloat.h"
#include "numbers/bigint.h"
#include "numbers/limits.h"
#include "numbers/memory.h"

uint32_t clid_BigRat = 0;
int32_t BigRat::string_base = 10;

namespace {

// GMP's text functions take radixes 2 to 62 (digits 0-9, then a-z up to 36;
// above it A-Z, then a-z). A larger string_base has no text form.
bool textRadix() { return BigRat::string_base >= 2 && BigRat::string_base <= 62; }

// Makes num/den a fraction the class may hold: false for a zero
// denominator, else a negative denominator's sign moves to the numerator.
bool fixDenominator(mpz_ptr num, mpz_ptr den) {
  int sign = mpz_sgn(den);
  if (sign == 0) return false;
  if (sign < 0) {
    mpz_neg(den, den);
    mpz_neg(num, num);
  }
  return true;
}

// Toward zero to 64 bits; false when the double has no 64-bit integer part.
bool truncate64(double x, int64_t* out) {
  if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) return false;
  *out = static_cast<int64_t>(x);
  return true;
}

// Whether GMP's gcd of the two parts is within the time bound: the parts
// together hold at most max_gcd_bits, or the denominator is 1, whose gcd
// takes no time.
bool canCanonicalize(mpq_srcptr q) {
  return mpz_cmp_ui(mpq_denref(q), 1) == 0 || limbBits(mpq_numref(q)) + limbBits(mpq_denref(q)) <= max_gcd_bits;
}

// A new BigInt from the host holding `part`, owned by the record; a null
// object when the host has none to give.
void newBigIntResult(mpz_srcptr part, ZOM_Value* result) {
  ZOM_Object* made = module_host ? module_host->zomNewByID(clid_BigInt) : nullptr;
  if (!made) {
    result->initObject(nullptr, 0);
    return;
  }
  // A refused copy gives no object.
  if (!guarded([&] { mpz_set(static_cast<BigInt*>(made)->value, part); })) {
    made->zomDestroy(1);
    result->initObject(nullptr, 0);
    return;
  }
  result->initObject(made, 1);
}

}  // namespace

BigRat::BigRat() : canonical(true) {
  mpq_init(value);
  mpq_init(scratch);
  string_base = 10;
}

BigRat::~BigRat() {
  mpq_clear(scratch);
  mpq_clear(value);
}

void BigRat::setBase(int32_t base) { string_base = base > 2 ? base : 2; }

int32_t BigRat::getBase() { return string_base; }

uint32_t BigRat::setString(ZOM_String* text) {
  // Parsed into scratch first, so that a refused text leaves the value as it was.
  const char* chars = text->text();
  if (!chars || !textRadix() || !radixTextFits(chars, string_base)) return 0;
  bool parsed = false;
  if (!guardedAside(scratch, [&] { parsed = mpq_set_str(scratch, chars, string_base) == 0; })) return 0;
  if (!parsed || !fixDenominator(mpq_numref(scratch), mpq_denref(scratch))) return 0;
  mpq_swap(value, scratch);
  canonical = false;
  return 1;
}

int32_t BigRat::integerFrom(ZOM_Object* argument) {
  if (!argument || !argument->isLive()) return 0;
  mpz_ptr out = mpq_numref(scratch);
  uint32_t id = argument->classID;
  if (zomIsA(id, clid_BigInt)) {
    mpz_set(out, static_cast<BigInt*>(argument)->value);
    return 1;
  }
  if (zomIsA(id, clid_BigRat)) {
    mpq_srcptr r = static_cast<BigRat*>(argument)->value;
    mpz_tdiv_q(out, mpq_numref(r), mpq_denref(r));
    return 1;
  }
  if (zomIsA(id, clid_BigFloat)) {
    mpz_set_f(out, static_cast<BigFloat*>(argument)->value);
    return 1;
  }
  if (zomIsA(id, ZOM_CLID_STRING)) {
    const char* buffer = static_cast<ZOM_String*>(argument)->text();
    // A text beyond the radix bound is refused like any argument.
    if (buffer && textRadix() && !radixTextFits(buffer, string_base)) return 0;
    if (!buffer || !textRadix() || mpz_set_str(out, buffer, string_base) != 0) return -1;
    return 1;
  }
  double x;
  if (!argument->zomScanF64(&x) || !isFinite(x)) return 0;
  mpz_set_d(out, x);
  return 1;
}

int32_t BigRat::partFrom(ZOM_Object* argument) {
  int32_t got = 0;
  // Read into scratch under a guard: a refused allocation refuses the part.
  if (!guardedAside(scratch, [&] { got = integerFrom(argument); })) return 0;
  // A part beyond max_part_bits is refused, as for a refused argument.
  if (got > 0 && limbBits(mpq_numref(scratch)) > max_part_bits) return 0;
  return got;
}

uint32_t BigRat::setNumerator(ZOM_Object* argument) {
  int32_t got = partFrom(argument);
  // A String counts as success even when its text does not parse.
  if (got <= 0) return got < 0 ? 1 : 0;
  mpz_swap(mpq_numref(value), mpq_numref(scratch));
  canonical = false;
  return 1;
}

uint32_t BigRat::setDenumerator(ZOM_Object* argument) {
  int32_t got = partFrom(argument);
  if (got <= 0) return got < 0 ? 1 : 0;
  mpz_ptr den = mpq_numref(scratch);
  if (!fixDenominator(mpq_numref(value), den)) return 0;
  mpz_swap(mpq_denref(value), den);
  canonical = false;
  return 1;
}

void BigRat::getNumerator(ZOM_Value* result) { newBigIntResult(mpq_numref(value), result); }

void BigRat::getDenumerator(ZOM_Value* result) { newBigIntResult(mpq_denref(value), result); }

void BigRat::canonicalize() { makeCanonical(); }

bool BigRat::makeCanonical() {
  if (canonical) return true;
  // Beyond the gcd's bound the value stays as it is.
  if (!canCanonicalize(value)) return false;
  // Aside: GMP divides the two parts by their gcd one after the other.
  if (!guardedAside(scratch, [&] {
        mpq_set(scratch, value);
        mpq_canonicalize(scratch);
      }))
    return false;
  mpq_swap(value, scratch);
  canonical = true;
  return true;
}

// mpq_get_d divides, with temporaries from the heap for large parts (small
// ones stay on the stack): false when they are refused, and the scan with
// it.
bool BigRat::nearestDouble(double* x) {
  if (smallOperand(mpq_numref(value)) && smallOperand(mpq_denref(value))) {
    *x = mpq_get_d(value);
    return true;
  }
  return guarded([&] { *x = mpq_get_d(value); });
}

uint32_t BigRat::zomScanI(int32_t* target) {
  if (!target) return 0;
  int64_t n;
  double x;
  if (!nearestDouble(&x) || !truncate64(x, &n)) return 0;
  *target = zomLow32(n);
  return 1;
}

uint32_t BigRat::zomScanI64(int64_t* target) {
  if (!target) return 0;
  int64_t n;
  double x;
  if (!nearestDouble(&x) || !truncate64(x, &n)) return 0;
  *target = n;
  return 1;
}

uint32_t BigRat::zomScanF32(float* target) {
  if (!target) return 0;
  double x;
  if (!nearestDouble(&x)) return 0;
  *target = static_cast<float>(x);
  return 1;
}

uint32_t BigRat::zomScanF64(double* target) {
  if (!target) return 0;
  return nearestDouble(target) ? 1 : 0;
}

uint32_t BigRat::zomToString(ZOM_String* text) {
  // The text is written in lowest terms: parts beyond the gcd's bound that
  // are not yet in lowest terms have no text form, and the string keeps
  // what it had.
  if (!text || !textRadix()) return 0;
  if (!isPowerOfTwo(string_base) &&
      bitLength(mpq_numref(value)) + bitLength(mpq_denref(value)) > max_radix_text_bits)
    return 0;
  if (!makeCanonical()) return 0;
  // Digits of both parts, a minus sign, the slash and the terminating zero.
  uint64_t size = uint64_t{mpz_sizeinbase(mpq_numref(value), string_base)} +
                  mpz_sizeinbase(mpq_denref(value), string_base) + 3;
  if (size > ZOM_STRING_SIZE_MASK) return 0;
  // Large parts' digits are made aside first, where GMP's temporaries may
  // come from the heap and be refused; the string is touched only once they
  // are complete.
  char* aside = nullptr;
  if ((!smallOperand(mpq_numref(value)) || !smallOperand(mpq_denref(value))) &&
      !guarded([&] { aside = mpq_get_str(nullptr, string_base, value); }))
    return 0;
  TextFill fill;
  char* buffer = openText(&fill, text, static_cast<uint32_t>(size));
  if (!buffer) {
    releaseText(aside);
    return 0;
  }
  if (!moveText(buffer, aside)) mpq_get_str(buffer, string_base, value);
  return closeText(&fill, static_cast<uint32_t>(std::strlen(buffer)));
}

// Values from plain numbers are canonical.
void BigRat::zomValueOfI(int32_t n) {
  if (!guardedAside(scratch, [&] { mpq_set_si(scratch, n, 1); })) return;
  mpq_swap(value, scratch);
  canonical = true;
}

void BigRat::zomValueOfF32(float f) { zomValueOfF64(static_cast<double>(f)); }

void BigRat::zomValueOfF64(double x) {
  if (!isFinite(x)) return;
  if (!guardedAside(scratch, [&] { mpq_set_d(scratch, x); })) return;
  mpq_swap(value, scratch);
  canonical = true;
}

// The nearest double, as a script host would pass it: exact up to 2^53.
void BigRat::zomValueOfI64(int64_t n) { zomValueOfF64(static_cast<double>(n)); }

void BigRat::zomSerialize(ZOM_Object*, uint32_t) {}

uint32_t BigRat::zomDeserialize(ZOM_Object*, uint32_t) { return 0; }

namespace {

BigRat* self(void* object) { return static_cast<BigRat*>(static_cast<ZOM_Object*>(object)); }

void entrySetBase(void*, _zommemptr cells) { BigRat::setBase(cells.cells[0].i); }

int32_t entryGetBase(void*) { return BigRat::getBase(); }

int32_t entrySetString(void* object, _zommemptr cells) {
  // Exactly a String: a derived class does not count and the validity tag
  // is not looked at.
  ZOM_Object* text = cells.cells[0].object;
  if (!text || text->classID != ZOM_CLID_STRING) return 0;
  return static_cast<int32_t>(self(object)->setString(static_cast<ZOM_String*>(text)));
}

void entryGetString(void* object, ZOM_Value* result) { self(object)->getString(result); }

int32_t entrySetNumerator(void* object, _zommemptr cells) {
  return static_cast<int32_t>(self(object)->setNumerator(cells.cells[0].object));
}

void entryGetNumerator(void* object, ZOM_Value* result) { self(object)->getNumerator(result); }

int32_t entrySetDenumerator(void* object, _zommemptr cells) {
  return static_cast<int32_t>(self(object)->setDenumerator(cells.cells[0].object));
}

void entryGetDenumerator(void* object, ZOM_Value* result) { self(object)->getDenumerator(result); }

void entryCanonicalize(void* object) { self(object)->canonicalize(); }

#define NO_PARAMETERS 0, {ZOM_TYPE_VOID, ZOM_TYPE_VOID}, {nullptr, nullptr}
// Return type 4: the entry fills the record the host passes.
constexpr uint32_t in_record = ZOM_TYPE_STRING;

const MethodRow rows[] = {
    OPERATOR_METHOD_ROW,
    {"setBase", 1, {ZOM_TYPE_INT, ZOM_TYPE_VOID}, {nullptr, nullptr}, ZOM_TYPE_VOID, nullptr,
     entryAddress(&entrySetBase)},
    {"getBase", NO_PARAMETERS, ZOM_TYPE_INT, nullptr, entryAddress(&entryGetBase)},
    {"setString", 1, {ZOM_TYPE_OBJECT, ZOM_TYPE_VOID}, {"String", nullptr}, ZOM_TYPE_INT, nullptr,
     entryAddress(&entrySetString)},
    {"getString", NO_PARAMETERS, in_record, nullptr, entryAddress(&entryGetString)},
    {"setNumerator", 1, {ZOM_TYPE_OBJECT, ZOM_TYPE_VOID}, {nullptr, nullptr}, ZOM_TYPE_INT, nullptr,
     entryAddress(&entrySetNumerator)},
    {"getNumerator", NO_PARAMETERS, in_record, nullptr, entryAddress(&entryGetNumerator)},
    {"setDenumerator", 1, {ZOM_TYPE_OBJECT, ZOM_TYPE_VOID}, {nullptr, nullptr}, ZOM_TYPE_INT, nullptr,
     entryAddress(&entrySetDenumerator)},
    {"getDenumerator", NO_PARAMETERS, in_record, nullptr, entryAddress(&entryGetDenumerator)},
    {"canonicalize", NO_PARAMETERS, ZOM_TYPE_VOID, nullptr, entryAddress(&entryCanonicalize)},
};

#undef NO_PARAMETERS

MethodTable<sizeof rows / sizeof rows[0]> table(rows);

}  // namespace

const MethodTableView& BigRat::methodTable() { return table; }
