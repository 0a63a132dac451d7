// The limits fuzz-shell runs each input under, shared with the shell's
// regression test of its slow inputs: every input must end well within the
// fuzzer's -timeout (10 s in .ci/run) on the instrumented 64-bit build.
#pragma once

#include <cstdint>

#include "shell/shell.h"

namespace fuzz_shell {

// Enough steps for every seed to run to its end.
constexpr uint64_t steps = 20000;
// Numbers of at most 2^16 bits. Under it an operation on objects pays a
// step, and one more for each 256 bits, a text one for each 256
// characters, so that the step budget bounds the work as well.
constexpr uint64_t size_bits = uint64_t{1} << 16;

inline void limit(ShellOptions& options) {
  options.step_limit = steps;
  options.size_limit = size_bits;
}

}  // namespace fuzz_shell
