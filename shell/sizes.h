// Sizes of the shell's numbers, as cheap upper bounds: what an operand may
// hold and what an operator's result may hold, in bits. The runner keeps one
// per object (Value::bits) and checks an operation against the plug-in's
// bounds (refusals.cpp) only when its result may pass bounds::watch_bits;
// below that the estimate is all an operation costs.
#pragma once

#include <cstdint>

#include "shell/tree.h"
#include "shell/values.h"

namespace shell {

// How a class's numbers grow: an integer, a fraction of two integers, a
// float whose size is its precision.
enum class Family : uint8_t { other, integer, fraction, floating };

// A double's exact fraction: 53 bits of mantissa, 1074 places below the point.
constexpr uint64_t double_bits = 1130;

inline uint64_t intBits(int32_t n) {
  uint32_t m = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  return m == 0 ? 0 : 32 - static_cast<uint64_t>(__builtin_clz(m));
}

// A string operand counts as its text read in the largest radix (62, under
// 6 bits a character).
uint64_t textBits(const Value& v);

inline uint64_t sizeOf(const Value& v) {
  switch (v.kind) {
    case Kind::integer: return intBits(v.i);
    case Kind::object: return v.bits;
    case Kind::real: return double_bits;
    case Kind::string: return textBits(v);
    case Kind::none: break;
  }
  return 0;
}

inline uint64_t atMost(uint64_t bits) { return bits < unknown_bits ? bits : unknown_bits; }
inline uint64_t larger(uint64_t x, uint64_t y) { return x > y ? x : y; }

// The most bits `a op b` may give in a class of family f.
inline uint64_t estimate(Family f, Op op, const Value& a, const Value& b) {
  uint64_t x = sizeOf(a), y = sizeOf(b);
  uint64_t count = b.kind != Kind::integer ? unknown_bits : static_cast<uint64_t>(b.i < 0 ? -int64_t{b.i} : b.i);
  if (f == Family::floating) {
    // The size is the precision; a long shift counts as large, for its exponent.
    if (op == Op::shl || op == Op::shr) return larger(x, b.kind == Kind::integer ? count : 0);
    return op == Op::assign ? y : larger(x, y);
  }
  bool fraction = f == Family::fraction;
  switch (op) {
    case Op::add:
    case Op::sub: return atMost(fraction ? x + y + 1 : larger(x, y) + 1);
    case Op::mul: return atMost(x + y);
    case Op::div: return fraction ? atMost(x + y) : x;
    case Op::mod: return fraction ? x : b.kind == Kind::object ? y : 32;  // below the divisor
    case Op::shl: return atMost(x + count);
    case Op::shr: return fraction ? atMost(x + count) : x;
    case Op::band:
    case Op::bxor:
    case Op::bor: return fraction ? x : larger(x, y);
    case Op::assign: return y;
    case Op::negate: return x;
    default: return 0;
  }
}

}  // namespace shell
