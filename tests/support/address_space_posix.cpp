#include <sys/resource.h>

#include <cstdio>

#include "tests/support/address_space.h"

bool leaveAddressSpace(uint64_t room) {
  // What the process maps now, in pages (the first field of statm).
  unsigned long pages = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return false;
  bool read = std::fscanf(statm, "%lu", &pages) == 1;
  std::fclose(statm);
  if (!read) return false;
  rlimit limit;
  limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages * 4096 + room);
  return setrlimit(RLIMIT_AS, &limit) == 0;
}
