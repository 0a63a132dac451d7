// Sizes of the shell's numbers, as cheap upper bounds: what an operand may
// hold and what an operator's result may hold, in bits. The runner keeps one
// per object (Value::bits) and checks an operation against the plug-in's
// bounds (refusals.cpp) only when its result may pass bounds::watch_bits;
// below that the estimate is all an operation costs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shell/tree.h"
#include "shell/values.h"

namespace shell {

// How a class's numbers grow: an integer, a fraction of two integers, a
// float whose size is its precision.
enum class Family : uint8_t { other, integer, fraction, floating };

// A double's exact fraction: 53 bits of mantissa, 1074 places below the point.
constexpr uint64_t double_bits = 1130;

#define SHELL_INLINE inline __attribute__((always_inline))

SHELL_INLINE uint64_t intBits(int32_t n) {
  uint32_t m = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  return m == 0 ? 0 : 32 - static_cast<uint64_t>(__builtin_clz(m));
}

// A string operand counts as its text read in the largest radix (62, under
// 6 bits a character).
__attribute__((cold)) uint64_t textBits(const Value& v);

constexpr uint64_t unknown_bits = uint64_t{unknown_words} * 64;

SHELL_INLINE uint64_t atMost(uint64_t bits) { return bits < unknown_bits ? bits : unknown_bits; }
SHELL_INLINE uint64_t larger(uint64_t x, uint64_t y) { return x > y ? x : y; }

// An object's size in words and in bits, and setting it (rounded up to
// whole words).
// What the fields hold is unknown_words less the size: an operation that
// adds k words counts the stored form down by k.
// On a little-endian machine the kind and the stored size are one 32-bit
// word, the size in its top 24 bits: one load reads both.
static_assert(offsetof(Value, size_low) == 1 && offsetof(Value, size_high) == 2, "the kind and the size share a word");
SHELL_INLINE uint32_t kindAndSize(const Value& v) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  uint32_t word;
  std::memcpy(&word, &v, sizeof word);
  return word;
#else
  return static_cast<uint32_t>(v.kind) | uint32_t{v.size_low} << 8 | uint32_t{v.size_high} << 16;
#endif
}
SHELL_INLINE uint32_t storedWords(const Value& v) { return kindAndSize(v) >> 8; }
// Makes v an object of the given stored size, in one store where it can.
SHELL_INLINE void setObjectStored(Value& v, uint32_t stored) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  uint32_t word = stored << 8 | static_cast<uint32_t>(Kind::object);
  std::memcpy(static_cast<void*>(&v), &word, sizeof word);
#else
  v.kind = Kind::object;
  v.size_low = static_cast<uint8_t>(stored);
  v.size_high = static_cast<uint16_t>(stored >> 8);
#endif
}
SHELL_INLINE void setStoredWords(Value& v, uint32_t stored) {
  v.size_low = static_cast<uint8_t>(stored);
  v.size_high = static_cast<uint16_t>(stored >> 8);
}
SHELL_INLINE uint32_t objectWords(const Value& v) { return unknown_words - storedWords(v); }
// An object's or an int's (a word) stored size; 0 for the rest, whose
// sizes take longer to work out.
SHELL_INLINE uint32_t storedOperand(const Value& v) {
  uint32_t word = kindAndSize(v);
  Kind kind = static_cast<Kind>(word & 0xFF);
  return kind == Kind::object ? word >> 8 : kind == Kind::integer ? unknown_words - 1 : 0;
}
SHELL_INLINE void setWords(Value& v, uint32_t words) { setStoredWords(v, unknown_words - words); }
SHELL_INLINE uint64_t bitsOf(const Value& v) { return uint64_t{objectWords(v)} * 64; }
SHELL_INLINE void setBits(Value& v, uint64_t bits) {
  setWords(v, bits >= unknown_bits ? unknown_words : static_cast<uint32_t>((bits + 63) / 64));
}

SHELL_INLINE uint64_t sizeOf(const Value& v) {
  if (v.kind == Kind::object) return bitsOf(v);
  if (v.kind == Kind::integer) return intBits(v.i);
  if (v.kind == Kind::real) return double_bits;
  return v.kind == Kind::string ? textBits(v) : 0;
}

// The most words `a op b` may give, whatever the class: a sum, a product,
// a quotient or a remainder no more than both operands and a word, a shift
// no more than its operand, the count and a word. Loose for some (a
// quotient), which only makes the runner measure again sooner. Cheap: this
// is all a small operation pays.
SHELL_INLINE uint32_t wordsOf(const Value& v) {
  if (v.kind == Kind::object) return objectWords(v);
  if (v.kind == Kind::integer) return 1;
  return static_cast<uint32_t>((sizeOf(v) + 63) / 64);
}
SHELL_INLINE uint32_t estimateWords(Op op, const Value& a, const Value& b) {
  uint32_t x = wordsOf(a);
  if (op == Op::negate) return x;
  uint32_t y = wordsOf(b);
  if (op == Op::assign) return y;
  if (op == Op::shl || op == Op::shr)
    y = b.kind != Kind::integer ? unknown_words : static_cast<uint32_t>((b.i < 0 ? -int64_t{b.i} : b.i) >> 6) + 1;
  uint32_t sum = x + y + 1;  // each at most 2^24: no overflow
  return sum < unknown_words ? sum : unknown_words;
}
SHELL_INLINE uint64_t estimate(Op op, const Value& a, const Value& b) { return uint64_t{estimateWords(op, a, b)} * 64; }
SHELL_INLINE bool comparing(Op op) { return op >= Op::lt && op <= Op::ne; }

}  // namespace shell
