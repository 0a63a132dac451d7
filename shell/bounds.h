// The shell's copy of the plug-in's bounds (docs/reference.md, Bounds and
// Time bounds). The plug-in refuses an operation past a bound without a
// word; the shell uses these numbers to say which bound it was. They differ
// per build as the plug-in's do: keep both columns in step with
// numbers/limits.h.
#pragma once

#include <cstdint>

namespace shell {
namespace bounds {

#if UINTPTR_MAX > 0xFFFFFFFFu
// 64-bit builds.
constexpr uint64_t word_bits = 64;
constexpr uint64_t result_bits = uint64_t{1} << 29;    // products, left shifts, precision
constexpr uint64_t gcd_bits = uint64_t{1} << 25;       // a fraction's parts together, for its gcd
constexpr uint64_t part_bits = uint64_t{1} << 28;      // each part of a fraction
constexpr uint64_t division_bits = uint64_t{1} << 28;  // a BigFloat's precision for division
#else
// 32-bit builds (Linux i386, the DLL).
constexpr uint64_t word_bits = 32;
constexpr uint64_t result_bits = uint64_t{1} << 29;
constexpr uint64_t gcd_bits = uint64_t{1} << 25;
constexpr uint64_t part_bits = uint64_t{1} << 28;
constexpr uint64_t division_bits = uint64_t{1} << 28;
#endif

// The longest text a host string holds, its terminating zero included.
constexpr uint64_t text_bytes = 16777215;
// A BigFloat's exponent range is about 2^29 bits either way: a shift by
// more than this moves any value other than 0 out of it.
constexpr uint64_t shift_range_bits = uint64_t{1} << 30;

// Below this size no operation comes near a bound (the lowest is the gcd
// bound), nor is a refusal for memory a practical case: the shell checks
// an operation's result only when its operands may be larger.
constexpr uint64_t watch_bits = uint64_t{1} << 22;

}  // namespace bounds
}  // namespace shell
