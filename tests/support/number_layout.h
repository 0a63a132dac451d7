// The field layout of the number objects as a host sees it, so that tests
// can set and read a value with GMP directly, whatever class's operators are
// under test. The plug-in and the tests share the process's one GMP library.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "interface/object.h"

struct BigIntLayout {
  void* table;
  uint32_t classID;
  uint32_t validity;
  mpz_t value;
};

struct BigRatLayout {
  void* table;
  uint32_t classID;
  uint32_t validity;
  mpq_t value;
  mpq_t scratch;
};

struct BigFloatLayout {
  void* table;
  uint32_t classID;
  uint32_t validity;
  mpf_t value;
  mpf_t scratch;
  int32_t digits;
};

static_assert(sizeof(BigIntLayout) - sizeof(mpz_t) == sizeof(ZOM_Object), "value follows the header");

inline mpz_ptr bigIntValue(ZOM_Object* o) { return reinterpret_cast<BigIntLayout*>(o)->value; }
inline mpq_ptr bigRatValue(ZOM_Object* o) { return reinterpret_cast<BigRatLayout*>(o)->value; }
inline mpq_ptr bigRatScratch(ZOM_Object* o) { return reinterpret_cast<BigRatLayout*>(o)->scratch; }
inline mpf_ptr bigFloatValue(ZOM_Object* o) { return reinterpret_cast<BigFloatLayout*>(o)->value; }
inline mpf_ptr bigFloatScratch(ZOM_Object* o) { return reinterpret_cast<BigFloatLayout*>(o)->scratch; }
inline int32_t& bigFloatDigits(ZOM_Object* o) { return reinterpret_cast<BigFloatLayout*>(o)->digits; }
