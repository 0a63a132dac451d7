// The bounds of the module's numbers: what an operation may ask of GMP in
// size, time and memory. Beyond a bound the operation is refused and the
// value stays as it was. Plain numbers, so that the plug-in (numbers/limits.h,
// which checks them) and a host that names them in its messages (the shell,
// shell/bounds.h) read the same ones.
#pragma once

#include <cstdint>

// GMP's limbs are the machine's words on every build we make (the 32-bit
// builds, the DLL among them, use 32-bit limbs): numbers/limits.h checks it.
#if UINTPTR_MAX > 0xFFFFFFFFu
constexpr uint64_t number_word_bits = 64;
#else
constexpr uint64_t number_word_bits = 32;
#endif

// The largest number of bits an operation may give a result when it grows a
// value by a count the caller chose (a shift, a precision): 2^29 bits, a
// 64 MiB number.
constexpr uint64_t max_result_bits = uint64_t{1} << 29;

// The memory budget: the most bytes GMP may hold at once for the module's
// numbers (numbers/memory.cpp counts them). An operation that would pass it
// is refused, as one whose memory the C heap cannot give. A 32-bit host has
// 2 GiB of address space (a Windows process) to 4 GiB, its own data and
// code included: 1 GiB leaves it the rest, and is still room for the
// largest single operation at the bounds (a division at 2^28 bits of
// precision takes about half a gigabyte). On 64 bits the address space is
// no limit; 16 GiB stands for the memory of the machines we build on.
constexpr uint64_t max_number_memory = number_word_bits == 32 ? uint64_t{1} << 30 : uint64_t{1} << 34;

// Time bounds: no single operation may hold the host for long (well within
// 10 s at the bound on our build machine class; bench/time_bounds_bench.cpp
// measures each, make bench-time and bench-time32). GMP on 32-bit limbs
// multiplies and divides about two to three times slower than on 64-bit
// limbs, so the bounds depend on the limb size of the build.
#define RAVLO_TIME_BOUND(for64, for32) (number_word_bits == 64 ? (for64) : (for32))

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
