// The plug-in's bounds as the shell names them (docs/reference.md, Bounds
// and Time bounds). The plug-in refuses an operation past a bound without a
// word; the shell uses these numbers to say which bound it was. They are the
// plug-in's own (interface/number_bounds.h), per build.
#pragma once

#include <cstdint>

#include "interface/number_bounds.h"

namespace shell {
namespace bounds {

constexpr uint64_t word_bits = number_word_bits;
constexpr uint64_t result_bits = max_result_bits;                // products, left shifts, precision
constexpr uint64_t gcd_bits = max_gcd_bits;                      // a fraction's parts together, for its gcd
constexpr uint64_t part_bits = max_part_bits;                    // each part of a fraction
constexpr uint64_t division_bits = max_division_bits;            // a BigFloat's precision for division
constexpr uint64_t float_product_bits = max_float_product_bits;  // a BigFloat's precision for a product
constexpr uint64_t int_division_bits = max_int_division_bits;    // a BigInt divided by a BigInt
constexpr uint64_t radix_text_bits = max_radix_text_bits;        // a text in a radix not a power of two
constexpr uint64_t float_text_bits = max_float_text_bits;        // a BigFloat's text form
constexpr uint64_t text_power_bits = max_text_power_bits;        // a BigFloat text with an exponent
constexpr uint64_t memory_bytes = max_number_memory;             // the numbers' memory budget

// The longest text a host string holds, its terminating zero included.
constexpr uint64_t text_bytes = 16777215;
// A BigFloat's exponent range is about 2^29 bits either way: a shift by
// more than this moves any value other than 0 out of it.
constexpr uint64_t shift_range_bits = uint64_t{1} << 30;

// Below this size no operation comes near a bound (the lowest is the gcd
// bound), nor is a refusal for memory a practical case: the shell checks
// an operation's result only when its operands may be larger.
constexpr uint64_t watch_bits = uint64_t{1} << 22;
static_assert(watch_bits < gcd_bits && watch_bits < radix_text_bits, "the watched size lies below every bound");

}  // namespace bounds
}  // namespace shell
