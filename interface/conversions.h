// The narrowing conversions that the operator defaults apply to plain numbers.
#pragma once

#include <cmath>
#include <cstdint>

// Toward zero to 64 bits, then the low 32 bits. NaN, infinities and values
// outside the signed 64-bit range, which have no integer part to keep,
// become 0.
inline int32_t zomTruncateToInt(double x) {
  if (!(x > -9223372036854775808.0 && x < 9223372036854775808.0)) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(x))));
}

// The low 32 bits of a 64-bit integer, read as signed.
inline int32_t zomLow32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// The magnitude of a 32-bit int as an unsigned number: 2^31 for INT32_MIN.
inline uint32_t zomMagnitude(int32_t n) { return n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n); }
