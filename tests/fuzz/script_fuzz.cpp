// The fuzz input is a script: every byte is a choice of the driver that the
// stress test runs on random choices.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_plugin.h"
#include "tests/support/script_driver.h"

namespace {
void onFailure(const std::string& message, void*) { fuzz::broken(message); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::start();
  fuzz::CountGuard counts;
  Choices choices(data, size);
  ScriptDriver driver(fuzz::host(), fuzz::plugin(), choices, onFailure, nullptr);
  // Steps on small values take microseconds; one that goes to a bound up
  // to about 1.5 s (a BigInt of 2^28 bits divided by one of 2^16, the
  // largest division of a value the driver keeps small by another): eight
  // of them keep an input well within the run's -timeout=60.
  driver.limitBoundarySteps(8);
  driver.run(2000);
  return 0;
}
