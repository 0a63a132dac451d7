// BigFloat: a binary floating-point script number of selectable precision.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "numbers/number_frame.h"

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

  BigFloat();
  ~BigFloat();

  // The stream record (bigfloat_stream.cpp).
  void zomSerialize(ZOM_Object* stream, uint32_t flags) override;
  uint32_t zomDeserialize(ZOM_Object* stream, uint32_t flags) override;

  mpf_t value;     // the first field after the header: other classes read it
  mpf_t scratch;   // a converted right-hand operand; GMP's default precision
  int32_t digits;  // significant digits of the text form; at least 1
};
