#include "numbers/bigfloat.h"

#include <cmath>
#include <cstring>

#include "interface/host_interface.h"
#include "interface/text_fill.h"
#include "interface/zom_string.h"

uint32_t clid_BigFloat = 0;
int32_t BigFloat::string_base = 10;

namespace {

// The bases GMP's float text functions take: mpf_get_str writes in 2 to 62
// and -2 to -36, mpf_set_str reads 2 to 62 and -62 to -2. Outside them the
// one returns null and the other fails, or worse for the most negative int.
bool canWrite(int32_t base) { return (base >= 2 && base <= 62) || (base <= -2 && base >= -36); }
bool canRead(int32_t base) { return (base >= 2 && base <= 62) || (base <= -2 && base >= -62); }

// A digit's value as mpf_set_str reads it: letters count from 10 in either
// case up to base 36; above, upper case is 10 to 35 and lower case 36 to 61.
int digitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + (base <= 36 ? 10 : 36);
  return 99;
}

// What reading a text asks of GMP, from the text alone: where its value
// lies, and whether mpf_set_str multiplies or divides by a power of the
// base to read it.
struct TextShape {
  // The value lies in [base^(magnitude - 1), base^magnitude); 0 when no digit
  // is other than 0.
  int64_t magnitude = 0;
  bool zero = true;
  // The exponent less the digits after the point: GMP multiplies by
  // base^power when it is positive, divides when it is negative.
  int64_t power = 0;
};

// Exponents are gathered only so far: beyond it every nonzero value lies
// outside the range whatever its digits (a string holds fewer than 2^24).
constexpr int64_t exponent_cap = int64_t{1} << 40;

TextShape shapeOf(const char* text, int32_t base) {
  int magnitude = base < 0 ? -base : base;
  int exponent_base = base < 0 ? 10 : base;
  TextShape shape;
  int64_t integer_digits = 0;  // before the point, from the first nonzero one
  int64_t leading_zeros = 0;   // after the point, before the first nonzero one
  int64_t fraction = 0;        // every digit after the point
  bool point = false;
  const char* p = text;
  for (; *p && *p != '@' && !(magnitude <= 10 && (*p == 'e' || *p == 'E')); ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    int d = digitValue(*p, magnitude);
    if (d >= magnitude) continue;
    if (point) ++fraction;
    if (d != 0) shape.zero = false;
    if (shape.zero) {
      if (point) ++leading_zeros;
    } else if (!point) {
      ++integer_digits;
    }
  }
  int64_t exponent = 0;
  if (*p) {
    ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    for (int d; (d = digitValue(*p, exponent_base)) < exponent_base; ++p)
      if (exponent < exponent_cap) exponent = exponent * exponent_base + d;
    if (negative) exponent = -exponent;
  }
  shape.magnitude = (integer_digits > 0 ? integer_digits : -leading_zeros) + exponent;
  shape.power = exponent - fraction;
  return shape;
}

// Whether the value of a text can lie within the range: checked before any
// digit is converted, so that a text far outside costs nothing (GMP would
// compute the power of the base in full first; its exponent in a machine
// word would also wrap). One near an edge is read and then checked.
bool mayLieInRange(const TextShape& shape, int32_t base) {
  if (shape.zero) return true;
  double bits_per_digit = std::log2(static_cast<double>(base < 0 ? -base : base));
  double edge = static_cast<double>(max_result_bits) + bits_per_digit + 2.0 * GMP_NUMB_BITS;
  double bits = static_cast<double>(shape.magnitude) * bits_per_digit;
  return bits <= edge && bits >= -edge;
}

// mpf_get_str never yields more digits than the precision holds; this is at
// least that many, so asking for fewer gives the same text and bounds the
// buffer by the precision rather than by "setDigits".
// The most digits written straight into the string: GMP's temporaries for
// them stay on the stack.
constexpr uint64_t short_float_text = 2000;

uint64_t digitCap(mpf_srcptr x) { return static_cast<uint64_t>(mpf_get_prec(x)) + 2 * GMP_NUMB_BITS + 3; }

// The values the text form writes. Every value lies within max_exponent;
// this wider limit is a guard of its own: beyond it GMP's exponent
// arithmetic is no longer safe on a 32-bit build, and the exponent would not
// fit the int that the string appends.
constexpr int64_t max_text_exponent = 3 * BigFloat::max_exponent;

// Entries of the method table.
void entrySetBase(void* object, _zommemptr cells) { static_cast<BigFloat*>(object)->setBase(cells.cells[0].i); }
int32_t entryGetBase(void* object) { return static_cast<BigFloat*>(object)->getBase(); }
void entrySetDigits(void* object, _zommemptr cells) { static_cast<BigFloat*>(object)->setDigits(cells.cells[0].i); }
int32_t entryGetDigits(void* object) { return static_cast<BigFloat*>(object)->getDigits(); }
void entrySetPrecision(void* object, _zommemptr cells) {
  static_cast<BigFloat*>(object)->setPrecision(cells.cells[0].i);
}
int32_t entryGetPrecision(void* object) { return static_cast<BigFloat*>(object)->getPrecision(); }

// Only the host's own String class is taken, not one derived from it.
int32_t entrySetString(void* object, _zommemptr cells) {
  ZOM_Object* argument = cells.cells[0].object;
  if (!argument || argument->classID != ZOM_CLID_STRING) return 0;
  return static_cast<int32_t>(static_cast<BigFloat*>(object)->setString(static_cast<ZOM_String*>(argument)->text()));
}

void entryGetString(void* object, ZOM_Value* result) { static_cast<BigFloat*>(object)->getString(result); }

const MethodRow rows[] = {
    OPERATOR_METHOD_ROW,
    {"setBase", 1, {ZOM_TYPE_INT, 0}, {nullptr, nullptr}, ZOM_TYPE_VOID, nullptr, entryAddress(&entrySetBase)},
    {"getBase", 0, {0, 0}, {nullptr, nullptr}, ZOM_TYPE_INT, nullptr, entryAddress(&entryGetBase)},
    {"setDigits", 1, {ZOM_TYPE_INT, 0}, {nullptr, nullptr}, ZOM_TYPE_VOID, nullptr, entryAddress(&entrySetDigits)},
    {"getDigits", 0, {0, 0}, {nullptr, nullptr}, ZOM_TYPE_INT, nullptr, entryAddress(&entryGetDigits)},
    {"setPrecision", 1, {ZOM_TYPE_INT, 0}, {nullptr, nullptr}, ZOM_TYPE_VOID, nullptr,
     entryAddress(&entrySetPrecision)},
    {"getPrecision", 0, {0, 0}, {nullptr, nullptr}, ZOM_TYPE_INT, nullptr, entryAddress(&entryGetPrecision)},
    {"setString", 1, {ZOM_TYPE_OBJECT, 0}, {"String", nullptr}, ZOM_TYPE_INT, nullptr, entryAddress(&entrySetString)},
    {"getString", 0, {0, 0}, {nullptr, nullptr}, ZOM_TYPE_STRING, nullptr, entryAddress(&entryGetString)},
};
MethodTable<sizeof rows / sizeof rows[0]> table(rows);

}  // namespace

const MethodTableView& BigFloat::methodTable() { return table; }

BigFloat::BigFloat() : digits(20) {
  mpf_init(value);
  mpf_init(scratch);
  string_base = 10;
}

BigFloat::~BigFloat() {
  mpf_clear(scratch);
  mpf_clear(value);
}

// --- script methods ---

void BigFloat::setBase(int32_t base) { string_base = (base > -2 && base < 2) ? 2 : base; }

int32_t BigFloat::getBase() { return string_base; }

void BigFloat::setDigits(int32_t n) { digits = n > 0 ? n : 1; }

int32_t BigFloat::getDigits() { return digits; }

void BigFloat::setPrecision(int32_t bits) {
  if (bits > 0 && bits <= max_precision) changePrecision(static_cast<mp_bitcnt_t>(bits));
}

// mpf_set_prec would record the new precision and cut the limbs before it
// reallocates them: the value moves to new limbs instead, whole, so that a
// refused allocation leaves it as it was. The precision in limbs is
// mpf_init2's.
bool BigFloat::changePrecision(mp_bitcnt_t bits) {
  mp_size_t limbs = static_cast<mp_size_t>((bits + 2 * GMP_NUMB_BITS - 1) / GMP_NUMB_BITS);
  if (limbs == value->_mp_prec) return true;
  if (limbs > value->_mp_prec && !numberMemoryFor(uint64_t(limbs + 1) * sizeof(mp_limb_t))) return false;
  return guarded([&] {
    mpf_t moved;
    mpf_init2(moved, bits);
    mpf_set(moved, value);
    mpf_swap(value, moved);
    mpf_clear(moved);
  });
}

int32_t BigFloat::getPrecision() { return static_cast<int32_t>(mpf_get_prec(value)); }

uint32_t BigFloat::setString(const char* text) {
  if (!text || !canRead(string_base)) return 0;
  int radix = string_base < 0 ? -string_base : string_base;
  if (!radixTextFits(text, radix)) return 0;
  TextShape shape = shapeOf(text, string_base);
  if (!mayLieInRange(shape, string_base)) return 0;
  // Raising the base to the text's power, then multiplying or dividing by
  // it, at the value's precision: a time bound.
  if (shape.power != 0 && mpf_get_prec(value) > max_text_power_bits) return 0;
  // Parsed at the value's precision into a value of its own first: a text
  // that is refused, by GMP or by the range, leaves the value as it was.
  // Under a guard: a refused allocation releases `parsed` and answers 0.
  bool taken = false;
  guarded([&] {
    mpf_t parsed;
    mpf_init2(parsed, mpf_get_prec(value));
    // The mantissa's own digits can still carry the value out of range.
    taken = mpf_set_str(parsed, text, string_base) == 0 && exponentInRange(parsed->_mp_exp);
    if (taken) mpf_swap(value, parsed);
    mpf_clear(parsed);
  });
  return taken ? 1 : 0;
}

// --- conversions ---

uint32_t BigFloat::zomScanI(int32_t* target) {
  if (!target) return 0;
  if (!mpf_fits_sint_p(value)) return 0;
  *target = static_cast<int32_t>(mpf_get_si(value));
  return 1;
}

uint32_t BigFloat::zomScanI64(int64_t* target) {
  if (!target) return 0;
  if (!mpf_fits_sint_p(value)) return 0;
  *target = static_cast<int32_t>(mpf_get_si(value));
  return 1;
}

uint32_t BigFloat::zomScanF32(float* target) {
  if (!target) return 0;
  *target = static_cast<float>(mpf_get_d(value));
  return 1;
}

uint32_t BigFloat::zomScanF64(double* target) {
  if (!target) return 0;
  *target = mpf_get_d(value);
  return 1;
}

void BigFloat::zomValueOfI(int32_t v) { mpf_set_si(value, v); }

// mpf_set_d traps on infinities and NaN; they leave the value as it was.
void BigFloat::zomValueOfF32(float f) { zomValueOfF64(static_cast<double>(f)); }

void BigFloat::zomValueOfF64(double d) {
  if (isFinite(d)) mpf_set_d(value, d);
}

void BigFloat::zomValueOfI64(int64_t v) { mpf_set_d(value, static_cast<double>(v)); }

// The text form: one digit, a point, the other digits, and unless the
// exponent is 0, "E" and the exponent in powers of the base, appended by the
// string itself. Zero is "0.", which "setString" reads back in every base.
uint32_t BigFloat::zomToString(ZOM_String* s) {
  if (!s || !canWrite(string_base) || value->_mp_exp < -max_text_exponent || value->_mp_exp > max_text_exponent)
    return 0;
  uint64_t wanted = digits > 0 ? static_cast<uint64_t>(digits) : 1;
  uint64_t cap = digitCap(value);
  uint64_t n = wanted < cap ? wanted : cap;
  uint64_t size = n + 17;
  if (size > ZOM_STRING_SIZE_MASK) return 0;
  if (!radixTextFits(n, string_base < 0 ? -string_base : string_base, max_float_text_bits)) return 0;
  // Many digits are made aside first, where GMP's temporaries (about the
  // size of the digits) may come from the heap and be refused; the string is
  // touched only once they are complete. A few are written in place.
  mp_exp_t exponent = 0;
  char* aside = nullptr;
  if (n > short_float_text &&
      !guarded([&] { aside = mpf_get_str(nullptr, &exponent, string_base, static_cast<size_t>(n), value); }))
    return 0;
  TextFill fill;
  char* text = openText(&fill, s, static_cast<uint32_t>(size));
  if (!text) {
    releaseText(aside);
    return 0;
  }
  if (!moveText(text + 1, aside)) mpf_get_str(text + 1, &exponent, string_base, static_cast<size_t>(n), value);
  if (text[1] == 0) {
    std::memcpy(text, "0.", 2);
    return closeText(&fill, 2);
  }
  if (text[1] == '-') {
    text[0] = '-';
    text[1] = text[2];
    text[2] = '.';
  } else {
    text[0] = text[1];
    text[1] = '.';
  }
  size_t end = std::strlen(text);
  if (exponent == 1) return closeText(&fill, static_cast<uint32_t>(end));
  text[end] = 'E';
  if (!closeText(&fill, static_cast<uint32_t>(end + 1))) return 0;
  // The exponent is the string's own to write (a host string appends the
  // int's decimal text).
  s->zomOperatorI(ZOM_OP_ADD, static_cast<int32_t>(exponent - 1), nullptr);
  return 1;
}
