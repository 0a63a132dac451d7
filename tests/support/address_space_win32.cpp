#include <cstdlib>

#include "tests/support/address_space.h"

bool leaveAddressSpace(uint64_t room) {
  // Blocks of 16 MiB, taken until none is left, never touched; then enough
  // of them go back. They stay taken until the process ends.
  constexpr uint64_t block = uint64_t{16} << 20;
  static void* taken[512];
  int count = 0;
  while (count < 512 && (taken[count] = std::malloc(block)) != nullptr) ++count;
  for (uint64_t given = 0; given < room && count > 0; given += block) std::free(taken[--count]);
  return count > 0;
}
