// BigInt: a script integer of unlimited size, one GMP integer per object.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "numbers/number_frame.h"

class ZOM_String;

// The class ID the host assigned to BigInt at registration.
extern uint32_t clid_BigInt;

class BigInt : public NumberObject<BigInt> {
 public:
  static constexpr const char* class_name = "BigInt";
  static constexpr uint32_t priority = 0x7001;
  static const MethodTableView& methodTable();

  // The radix of every text conversion of every BigInt; every construction
  // resets it to 10.
  static int32_t string_base;

  BigInt();
  ~BigInt();

  // The script methods; their entries in the method table unpack the cells.
  void setInt(int32_t n);
  int32_t getInt();
  static void setBase(int32_t n);
  static int32_t getBase();
  // No class test here: the entry and zomOperator make their own.
  uint32_t setString(ZOM_String* s);
  void swap(ZOM_Object* other);

  // Conversions.
  uint32_t zomScanI(int32_t* target) override;
  uint32_t zomScanF32(float* target) override;
  uint32_t zomScanF64(double* target) override;
  uint32_t zomScanI64(int64_t* target) override;
  void zomValueOfI(int32_t n) override;
  void zomValueOfF32(float x) override;
  void zomValueOfF64(double x) override;
  void zomValueOfI64(int64_t n) override;
  uint32_t zomToString(ZOM_String* s) override;
  void zomSerialize(ZOM_Object* stream, uint32_t flags) override;
  uint32_t zomDeserialize(ZOM_Object* stream, uint32_t flags) override;

  // Operators (bigint_operators.cpp).
  void zomOperatorI(int32_t code, int32_t n, ZOM_Value* result) override;
  void zomOperator(int32_t code, ZOM_Object* operand, ZOM_Value* result) override;

  mpz_t value;  // the first field after the header: other classes read it
};
