// BigFloat: a binary floating-point script number of selectable precision.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "numbers/limits.h"
#include "numbers/number_frame.h"

class ZOM_String;

// The class ID the host assigned to BigFloat at registration.
extern uint32_t clid_BigFloat;

class BigFloat : public NumberObject<BigFloat> {
 public:
  static constexpr const char* class_name = "BigFloat";
  static constexpr uint32_t priority = 0x7003;
  static const MethodTableView& methodTable();

  // The base of every text conversion of every BigFloat; every construction
  // resets it to 10. Negative bases select upper-case digits.
  static int32_t string_base;

  // The largest precision "setPrecision" grants, in bits; a larger request
  // is ignored.
  static constexpr int32_t max_precision = static_cast<int32_t>(max_result_bits);

  // The binary exponent of every value stays within +-2^29 bits (in limbs
  // below): GMP's float exponent wraps without notice, its text conversion
  // aborts on a 32-bit build from about 2^31 bits, and a BigInt or BigRat
  // made from a BigFloat then stays within max_result_bits. An operation
  // whose result lies within the range is carried out; one whose result
  // would leave it, a cancellation included, leaves the value as it was.
  static constexpr long max_exponent = static_cast<long>(max_result_bits / GMP_NUMB_BITS);

  BigFloat();
  ~BigFloat();

  // Script methods; the entries of the method table call these.
  void setBase(int32_t base);
  int32_t getBase();
  void setDigits(int32_t n);
  int32_t getDigits();
  void setPrecision(int32_t bits);
  // The value at a precision of `bits`: false, and the value as it was, when
  // its memory is refused.
  bool changePrecision(mp_bitcnt_t bits);
  int32_t getPrecision();
  // Parses `text` in string_base into value: 1 when the whole text is a
  // number, else 0. Null text, a base GMP cannot read, a value beyond the
  // range, a text beyond max_radix_text_bits and one that needs a power of
  // the base at a precision beyond max_text_power_bits answer 0 and leave
  // the value as it was.
  uint32_t setString(const char* text);

  // Conversions.
  uint32_t zomScanI(int32_t* target) override;
  uint32_t zomScanF32(float* target) override;
  uint32_t zomScanF64(double* target) override;
  uint32_t zomScanI64(int64_t* target) override;
  uint32_t zomToString(ZOM_String* s) override;
  void zomValueOfI(int32_t v) override;
  void zomValueOfF32(float f) override;
  void zomValueOfF64(double d) override;
  void zomValueOfI64(int64_t v) override;

  // Operators (bigfloat_operators.cpp).
  void zomOperatorI(int32_t code, int32_t n, ZOM_Value* result) override;
  void zomOperator(int32_t code, ZOM_Object* operand, ZOM_Value* result) override;
  // An operand that arrives as a float keeps its fraction here.
  void applyFloat(int32_t code, float x, ZOM_Value* result);

  // The stream record (bigfloat_stream.cpp).
  void zomSerialize(ZOM_Object* stream, uint32_t flags) override;
  uint32_t zomDeserialize(ZOM_Object* stream, uint32_t flags) override;

  mpf_t value;     // the first field after the header: other classes read it
  mpf_t scratch;   // a converted right-hand operand; GMP's default precision
  int32_t digits;  // significant digits of the text form; at least 1

 private:
  // The operators' shared steps (bigfloat_operators.cpp).
  void applyOperand(int32_t code, mpf_srcptr operand, ZOM_Value* result);
  void applyInteger(int32_t code, mpz_srcptr z, ZOM_Value* result);
  void applyRational(int32_t code, mpq_srcptr q, ZOM_Value* result);
  void applyFloatOperand(int32_t code, float x, ZOM_Value* result);
  __attribute__((always_inline)) inline void operateI(int32_t code, int32_t n, ZOM_Value* result);
};

// True when an exponent (in limbs) lies within the range.
inline bool exponentInRange(int64_t e) { return e >= -BigFloat::max_exponent && e <= BigFloat::max_exponent; }
