// Bounds that keep GMP from aborting on what a script or a stream asks for.
#pragma once

#include <gmp.h>

#include <cmath>
#include <cstdint>

// The largest number of bits an operation may give a result when it grows a
// value by a count the caller chose (a shift, a precision): 2^29 bits, a
// 64 MiB number. Beyond it the value stays as it was.
constexpr uint64_t max_result_bits = uint64_t{1} << 29;

// The bits a GMP integer's limbs hold: a bound on its size that, unlike
// mpz_sizeinbase, costs no more than a load. Checks on hot paths use it.
inline uint64_t limbBits(mpz_srcptr z) { return uint64_t{mpz_size(z)} * GMP_NUMB_BITS; }

// A GMP integer's exact bit count, mpz_sizeinbase(z, 2) for every z but 0
// (which has 0 bits here): read from its top limb in line, where
// mpz_sizeinbase is a call into the library.
inline uint64_t bitLength(mpz_srcptr z) {
  size_t limbs = mpz_size(z);
  if (limbs == 0) return 0;
  mp_limb_t top = z->_mp_d[limbs - 1];
  static_assert(sizeof(mp_limb_t) == sizeof(unsigned long), "GMP limbs are unsigned long");
  return uint64_t{limbs} * GMP_NUMB_BITS - static_cast<uint64_t>(__builtin_clzl(top));
}

// GMP's set-from-double functions trap on infinities and NaN.
inline bool isFinite(double x) { return std::isfinite(x); }
