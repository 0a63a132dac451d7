// BigRat: an exact script fraction, one GMP rational per object.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "numbers/number_frame.h"

// The class ID the host assigned to BigRat at registration.
extern uint32_t clid_BigRat;

class BigRat : public NumberObject<BigRat> {
 public:
  static constexpr const char* class_name = "BigRat";
  static constexpr uint32_t priority = 0x7002;
  static const MethodTableView& methodTable();

  // The radix of every text conversion of every BigRat, separate from
  // BigInt's; every construction resets it to 10.
  static int32_t string_base;

  BigRat();
  ~BigRat();

  mpq_t value;    // the first field after the header: other classes read it
  mpq_t scratch;  // a converted right-hand operand, for one operator call
};
