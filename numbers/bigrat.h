// BigRat: an exact script fraction, one GMP rational per object.
//
// The denominator of `value` is never 0 and never negative: every door that
// takes a denominator from outside (the setters, the text, a String operand)
// refuses a zero and moves a minus sign onto the numerator. GMP's rational
// functions trap on a zero denominator and corrupt memory on a negative one,
// and BigFloat reads `value` directly. Neither part holds more than
// max_part_bits bits (limits.h). Common factors may stay until
// "canonicalize" or the text form removes them.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "numbers/number_frame.h"

class ZOM_String;
// A right-hand operand as the operators see it (bigrat_operators.cpp).
struct RatOperand;

// The class ID the host assigned to BigRat at registration.
extern uint32_t clid_BigRat;

class BigRat : public NumberObject<BigRat> {
 public:
  static constexpr const char* class_name = "BigRat";
  static constexpr uint32_t priority = 0x7002;
  static const MethodTableView& methodTable();

  // The radix of every text conversion of every BigRat, separate from
  // BigInt's; every construction resets it to 10. Text conversions work in
  // radixes 2 to 36 and refuse a larger one.
  static int32_t string_base;

  BigRat();
  ~BigRat();

  // Script methods; the entries in the method table call these.
  static void setBase(int32_t base);
  static int32_t getBase();
  // No class test of its own: the caller has made sure `text` is a string.
  // 0 when the text does not parse or names a zero denominator; the value
  // is then unchanged.
  uint32_t setString(ZOM_String* text);
  uint32_t setNumerator(ZOM_Object* argument);
  void getNumerator(ZOM_Value* result);
  uint32_t setDenumerator(ZOM_Object* argument);
  void getDenumerator(ZOM_Value* result);
  void canonicalize();
  // "canonicalize" and the text form: mpq_canonicalize unless the value is
  // known canonical already, which gives the same value without the gcd.
  // False, and the value as it was, when the gcd would pass max_gcd_bits.
  bool makeCanonical();

  // Conversions.
  uint32_t zomScanI(int32_t* target) override;
  uint32_t zomScanF32(float* target) override;
  uint32_t zomScanF64(double* target) override;
  uint32_t zomScanI64(int64_t* target) override;
  uint32_t zomToString(ZOM_String* text) override;
  void zomValueOfI(int32_t n) override;
  void zomValueOfF32(float f) override;
  void zomValueOfF64(double x) override;
  void zomValueOfI64(int64_t n) override;
  void zomSerialize(ZOM_Object* stream, uint32_t flags) override;
  uint32_t zomDeserialize(ZOM_Object* stream, uint32_t flags) override;

  // Operators (bigrat_operators.cpp).
  void zomOperator(int32_t code, ZOM_Object* operand, ZOM_Value* result) override;
  void zomOperatorI(int32_t code, int32_t n, ZOM_Value* result) override;
  // An object operand that is read as a 32-bit float.
  void applyFloat(int32_t code, float f, ZOM_Value* result);

  mpq_t value;    // the first field after the header: other classes read it
  mpq_t scratch;  // a converted right-hand operand, for one operator call
  // True while `value` is known to be in lowest terms, so that the text form
  // can skip its gcd. Every path that may store a value with common factors
  // clears it: the setters, a String, and an operator whose operand or
  // value was not known canonical. GMP keeps canonical operands canonical.
  bool canonical;

 private:
  void apply(int32_t code, const RatOperand& operand, ZOM_Value* result);
  // apply's rule under its guard: false when the code has no rule for the
  // operand, which then goes to the base default.
  bool applyRule(int32_t code, const RatOperand& operand, ZOM_Value* result);
  void operateWithInt(int32_t code, int32_t n, ZOM_Value* result);
  // The value as the nearest double; false when its memory is refused.
  bool nearestDouble(double* x);

  // The integer an argument of "setNumerator" or "setDenumerator" stands
  // for, left in the numerator of `scratch`: 1 when there is one, 0 when
  // the argument is refused, -1 for a String that does not parse.
  int32_t integerFrom(ZOM_Object* argument);
  // The same, refusing (0) an integer beyond max_part_bits.
  int32_t partFrom(ZOM_Object* argument);
};
