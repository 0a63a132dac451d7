// Bounds that keep GMP from aborting on what a script or a stream asks for.
#pragma once

#include <gmp.h>

#include <cmath>
#include <cstdint>

// The largest number of bits an operation may give a result when it grows a
// value by a count the caller chose (a shift, a precision): 2^29 bits, a
// 64 MiB number. Beyond it the value stays as it was.
constexpr uint64_t max_result_bits = uint64_t{1} << 29;

// The memory budget: the most bytes GMP may hold at once for the module's
// numbers (numbers/memory.cpp counts them). An operation that would pass it
// is refused, as one whose memory the C heap cannot give. A 32-bit host has
// 2 GiB of address space (a Windows process) to 4 GiB, its own data and
// code included: 1 GiB leaves it the rest, and is still room for the
// largest single operation at the bounds (a division at 2^28 bits of
// precision takes about half a gigabyte). On 64 bits the address space is
// no limit; 16 GiB stands for the memory of the machines we build on.
constexpr uint64_t max_number_memory = sizeof(void*) == 4 ? uint64_t{1} << 30 : uint64_t{1} << 34;

// Time bounds: no single operation may hold the host for long (about 10 s
// at the bound on our build machine; bench/time_bounds_bench.cpp measures
// each). Beyond a bound the operation is refused and the value stays as it
// was.
//
// The most bits the parts of fractions may hold together where an
// operation runs GMP's gcd on them: the four parts of a fraction's
// arithmetic, numerator and denominator for "canonicalize" and the text
// form. The gcd is the slowest step GMP takes (about 8 s for two numbers of
// 2^25 bits, 100 s at 2^28), 2^25 bits is ten million decimal digits.
constexpr uint64_t max_gcd_bits = uint64_t{1} << 25;

// The most bits a BigRat's numerator or its denominator may hold: an
// ordering comparison cross-multiplies the parts, about 7 s at 2^28 bits
// (16 s at 2^29). The doors that take a part (the setters, assigning a
// BigInt, the shifts) refuse a larger one.
constexpr uint64_t max_part_bits = uint64_t{1} << 28;

// The largest precision at which a BigFloat divides (by a BigFloat, a
// converted operand, or when it takes a fraction's quotient): about 7 s and
// half a gigabyte at 2^28 bits; multiplication takes as long at 2^29.
constexpr uint64_t max_division_bits = uint64_t{1} << 28;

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
