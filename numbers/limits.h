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

// GMP's set-from-double functions trap on infinities and NaN.
inline bool isFinite(double x) { return std::isfinite(x); }
