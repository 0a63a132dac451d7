#include "numbers/bigint.h"

#include <cstring>

#include "interface/conversions.h"
#include "interface/host_interface.h"
#include "interface/text_fill.h"
#include "interface/zom_string.h"
#include "numbers/limits.h"
#include "numbers/memory.h"

uint32_t clid_BigInt = 0;
int32_t BigInt::string_base = 10;

namespace {

// GMP's integer text functions take radixes 2 to 62 (digits 0-9, then a-z up
// to 36; above it A-Z, then a-z). A larger string_base has no text form:
// the conversions answer 0 and leave everything as it was.
constexpr int32_t max_text_radix = 62;

bool hasTextForm(int32_t radix) { return radix >= 2 && radix <= max_text_radix; }

// The longest text read in place: its digits (one byte each) and the limbs
// they make stay within GMP's stack temporaries.
constexpr size_t short_text = 2000;

// mpz_get_si as a 32-bit long computes it, so that the 64-bit build answers
// what the 32-bit one does: the low 32 bits of the magnitude, with the sign
// applied modulo 2^31.
int32_t getSi32(mpz_srcptr v) {
  uint32_t low = static_cast<uint32_t>(mpz_getlimbn(v, 0));
  if (mpz_sgn(v) >= 0) return static_cast<int32_t>(low & 0x7FFFFFFFu);
  return -1 - static_cast<int32_t>((low - 1u) & 0x7FFFFFFFu);
}

BigInt* self(void* object) { return static_cast<BigInt*>(static_cast<ZOM_Object*>(object)); }

// The method entries: object; cells when there are parameters; the result
// record when the return type is ZOM_TYPE_STRING.
void entrySetInt(void* object, _zommemptr cells) { self(object)->setInt(cells.cells[0].i); }
int32_t entryGetInt(void* object) { return self(object)->getInt(); }
void entrySetBase(void*, _zommemptr cells) { BigInt::setBase(cells.cells[0].i); }
int32_t entryGetBase(void*) { return BigInt::getBase(); }
int32_t entrySetString(void* object, _zommemptr cells) {
  ZOM_Object* argument = cells.cells[0].object;
  // Exactly a String: a derived string class is refused.
  if (!argument || argument->classID != ZOM_CLID_STRING) return 0;
  return static_cast<int32_t>(self(object)->setString(static_cast<ZOM_String*>(argument)));
}
void entryGetString(void* object, ZOM_Value* result) { self(object)->getString(result); }
void entrySwap(void* object, _zommemptr cells) { self(object)->swap(cells.cells[0].object); }

const MethodRow rows[] = {
    OPERATOR_METHOD_ROW,
    {"setInt", 1, {ZOM_TYPE_INT, 0}, {nullptr, nullptr}, ZOM_TYPE_VOID, nullptr, entryAddress(&entrySetInt)},
    {"getInt", 0, {0, 0}, {nullptr, nullptr}, ZOM_TYPE_INT, nullptr, entryAddress(&entryGetInt)},
    {"setBase", 1, {ZOM_TYPE_INT, 0}, {nullptr, nullptr}, ZOM_TYPE_VOID, nullptr, entryAddress(&entrySetBase)},
    {"getBase", 0, {0, 0}, {nullptr, nullptr}, ZOM_TYPE_INT, nullptr, entryAddress(&entryGetBase)},
    {"setString", 1, {ZOM_TYPE_OBJECT, 0}, {"String", nullptr}, ZOM_TYPE_INT, nullptr,
     entryAddress(&entrySetString)},
    {"getString", 0, {0, 0}, {nullptr, nullptr}, ZOM_TYPE_STRING, nullptr, entryAddress(&entryGetString)},
    {"swap", 1, {ZOM_TYPE_OBJECT, 0}, {nullptr, nullptr}, ZOM_TYPE_VOID, nullptr, entryAddress(&entrySwap)},
};
MethodTable<sizeof rows / sizeof rows[0]> table(rows);

}  // namespace

const MethodTableView& BigInt::methodTable() { return table; }

BigInt::BigInt() {
  string_base = 10;
  mpz_init(value);
}

BigInt::~BigInt() { mpz_clear(value); }

// Every GMP call that may allocate runs under a guard (numbers/memory.h): a
// refused allocation leaves the value as it was.
void BigInt::setInt(int32_t n) {
  guarded([&] { mpz_set_si(value, n); });
}

int32_t BigInt::getInt() { return getSi32(value); }

void BigInt::setBase(int32_t n) { string_base = n > 2 ? n : 2; }

int32_t BigInt::getBase() { return string_base; }

uint32_t BigInt::setString(ZOM_String* s) {
  const char* text = s->text();
  if (!text || !hasTextForm(string_base) || !radixTextFits(text, string_base)) return 0;
  // GMP checks every digit before it writes the value, and grows the value
  // once, up front: a short text is read in place. A long one takes
  // temporaries from the heap while it writes, so it is read aside.
  bool taken = false;
  if (std::strlen(text) <= short_text) {
    guarded([&] { taken = mpz_set_str(value, text, string_base) == 0; });
    return taken ? 1 : 0;
  }
  guarded([&] {
    mpz_t parsed;
    mpz_init(parsed);
    taken = mpz_set_str(parsed, text, string_base) == 0;
    if (taken) mpz_swap(value, parsed);
    mpz_clear(parsed);
  });
  return taken ? 1 : 0;
}

void BigInt::swap(ZOM_Object* other) {
  if (other && other->classID == clid_BigInt) mpz_swap(value, static_cast<BigInt*>(other)->value);
}

uint32_t BigInt::zomScanI(int32_t* target) {
  if (!target) return 0;
  if (!mpz_fits_sint_p(value)) return 0;
  *target = static_cast<int32_t>(mpz_get_si(value));
  return 1;
}

uint32_t BigInt::zomScanI64(int64_t* target) {
  if (!target) return 0;
  if (!mpz_fits_sint_p(value)) return 0;
  *target = mpz_get_si(value);
  return 1;
}

uint32_t BigInt::zomScanF32(float* target) {
  if (!target) return 0;
  *target = static_cast<float>(mpz_get_d(value));
  return 1;
}

uint32_t BigInt::zomScanF64(double* target) {
  if (!target) return 0;
  *target = mpz_get_d(value);
  return 1;
}

void BigInt::zomValueOfI(int32_t n) { setInt(n); }

// mpz_set_d traps on infinities and NaN: those leave the value as it was.
void BigInt::zomValueOfF32(float x) { zomValueOfF64(x); }

void BigInt::zomValueOfF64(double x) {
  if (isFinite(x)) guarded([&] { mpz_set_d(value, x); });
}

void BigInt::zomValueOfI64(int64_t n) { setInt(zomLow32(n)); }

uint32_t BigInt::zomToString(ZOM_String* s) {
  if (!s || !hasTextForm(string_base)) return 0;
  if (!isPowerOfTwo(string_base) && bitLength(value) > max_radix_text_bits) return 0;
  // Digits (GMP's estimate is exact or one too many), a sign, the zero.
  size_t digits = mpz_sizeinbase(value, string_base);
  size_t n = digits + 2;
  // More than a string's size field can record: refused before alloc, so
  // the string keeps what it had.
  if (n > ZOM_STRING_SIZE_MASK) return 0;
  // A large value's digits are made aside first, where GMP's temporaries
  // may come from the heap and be refused; the string is touched only once
  // they are complete.
  char* digits_aside = nullptr;
  if (!smallOperand(value) && !guarded([&] { digits_aside = mpz_get_str(nullptr, string_base, value); })) return 0;
  TextFill fill;
  char* text = openText(&fill, s, static_cast<uint32_t>(n));
  if (!text) {
    releaseText(digits_aside);
    return 0;
  }
  if (!moveText(text, digits_aside)) mpz_get_str(text, string_base, value);
  // GMP wrote the last estimated digit, or its zero when the estimate was
  // one too many.
  size_t end = (mpz_sgn(value) < 0 ? 1 : 0) + digits;
  if (text[end - 1] == 0) --end;
  return closeText(&fill, static_cast<uint32_t>(end));
}

// A BigInt has no stream form: it writes nothing and reads nothing.
void BigInt::zomSerialize(ZOM_Object*, uint32_t) {}
uint32_t BigInt::zomDeserialize(ZOM_Object*, uint32_t) { return 0; }
