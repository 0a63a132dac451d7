// Bounds that keep GMP from aborting on what a script or a stream asks for.
#pragma once

#include <gmp.h>

#include <cmath>
#include <cstdint>
#include <cstring>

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

// Time bounds: no single operation may hold the host for long (well within
// 10 s at the bound on our build machine class; bench/time_bounds_bench.cpp
// measures each, make bench-time and bench-time32). Beyond a bound the
// operation is refused and the value stays as it was. GMP on 32-bit limbs
// (the 32-bit builds, the DLL among them) multiplies and divides about
// two to three times slower than on 64-bit limbs, so the bounds depend on the
// limb size of the build.
#if GMP_NUMB_BITS == 64
#define RAVLO_TIME_BOUND(for64, for32) (for64)
#else
#define RAVLO_TIME_BOUND(for64, for32) (for32)
#endif

// The most bits the parts of fractions may hold together where an
// operation runs GMP's gcd on them: the four parts of a fraction's
// arithmetic, numerator and denominator for "canonicalize" and the text
// form. The gcd is the slowest step GMP takes (on 64-bit limbs about 8 s
// for two numbers of 2^25 bits, 100 s at 2^28).
constexpr uint64_t max_gcd_bits = RAVLO_TIME_BOUND(uint64_t{1} << 25, uint64_t{1} << 24);

// The most bits a BigRat's numerator or its denominator may hold: an
// ordering comparison cross-multiplies the parts. The doors that take a
// part (the setters, assigning a BigInt, the shifts) refuse a larger one.
constexpr uint64_t max_part_bits = RAVLO_TIME_BOUND(uint64_t{1} << 28, uint64_t{1} << 27);

// The largest precision at which a BigFloat divides, and the largest
// precision of a BigFloat divisor (a division by a BigFloat, a converted
// operand, a fraction's quotient).
constexpr uint64_t max_division_bits = RAVLO_TIME_BOUND(uint64_t{1} << 28, uint64_t{3} << 25);

// The largest precision at which a BigFloat multiplies by an object or a
// float (by an int at any precision).
constexpr uint64_t max_float_product_bits = RAVLO_TIME_BOUND(max_result_bits, uint64_t{3} << 26);

// The most bits a BigInt may hold to be divided by a BigInt of more than
// one limb (quotient and remainder): GMP's division takes nearly as long
// by a small divisor as by one of half the size.
constexpr uint64_t max_int_division_bits = RAVLO_TIME_BOUND(uint64_t{3} << 27, uint64_t{3} << 26);

// The most bits a text in a radix that is not a power of two may stand for,
// written or read (a BigInt's bits; a text's length times log2 of the
// radix): converting between such a radix and binary is a division-like
// step of its own. Radixes that are powers of two convert in linear time
// and are bounded by a string's size alone.
constexpr uint64_t max_radix_text_bits = RAVLO_TIME_BOUND(max_result_bits, uint64_t{3} << 23);

// The same for a BigFloat's text form, its digits times log2 of the base:
// it also scales the value by a power of the base first.
constexpr uint64_t max_float_text_bits = RAVLO_TIME_BOUND(uint64_t{3} << 24, uint64_t{1} << 24);

// The largest precision at which a BigFloat reads a text that multiplies or
// divides by a power of its base (an exponent other than the count of
// digits after the point): GMP first raises the base to that power at the
// precision, which for an exponent near an edge of the range takes as long
// as the product or the division that follows, and reads the digits too.
constexpr uint64_t max_text_power_bits = RAVLO_TIME_BOUND(uint64_t{1} << 27, uint64_t{3} << 24);

#undef RAVLO_TIME_BOUND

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

// Whether a radix converts in linear time (a power of two), and whether a
// text of `digits` digits in `radix` stands for at most `bound` bits.
inline bool isPowerOfTwo(int radix) { return radix > 0 && (radix & (radix - 1)) == 0; }
inline bool radixTextFits(uint64_t digits, int radix, uint64_t bound) {
  return isPowerOfTwo(radix) || static_cast<double>(digits) * std::log2(static_cast<double>(radix)) <=
                                    static_cast<double>(bound);
}
// The same for a text to be read, counting every byte of it.
inline bool radixTextFits(const char* text, int radix) {
  return isPowerOfTwo(radix) || radixTextFits(std::strlen(text), radix, max_radix_text_bits);
}

// GMP's set-from-double functions trap on infinities and NaN.
inline bool isFinite(double x) { return std::isfinite(x); }
