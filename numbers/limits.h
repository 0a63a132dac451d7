// Bounds that keep GMP from aborting on what a script or a stream asks for.
#pragma once

#include <gmp.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "interface/number_bounds.h"

// The bounds themselves are plain numbers the shell names too: they depend
// on the word size of the build, which must be GMP's limb size.
static_assert(GMP_NUMB_BITS == number_word_bits, "GMP's limbs are the words the bounds were chosen for");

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
