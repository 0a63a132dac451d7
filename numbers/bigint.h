// BigInt: a script integer of unlimited size, one GMP integer per object.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "numbers/number_frame.h"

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

  mpz_t value;  // the first field after the header: other classes read it
};
