// Counts every heap allocation of the process: malloc, calloc and realloc
// (operator new comes through malloc, and so do the allocations of the
// plug-in's own GMP), and the system GMP's allocations through its memory
// functions, installed by countGmpAllocations().
#pragma once

#include <cstdint>

struct AllocationCounts {
  uint64_t heap = 0;  // malloc, calloc, realloc
  uint64_t gmp = 0;   // GMP's allocate and reallocate functions
  uint64_t total() const { return heap + gmp; }
};

AllocationCounts allocationCounts();
void countGmpAllocations();
