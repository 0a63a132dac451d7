// The counting allocator: glibc's own entry points behind ours.
#include "bench/allocation_counter.h"

#include <gmp.h>

#include <atomic>
#include <cstddef>

extern "C" {
// malloc below must call these names, because calling malloc from itself would recurse without
// end.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {
// Constant-initialized, so an allocation made before any constructor has run is already counted.
// Relaxed order is enough for plain tallies.
std::atomic<uint64_t> heap_count{0};
std::atomic<uint64_t> gmp_count{0};

// Going straight to glibc keeps a GMP block out of heap_count; through malloc it would count twice
// in total().
void* gmpAllocate(size_t n) {
  gmp_count.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* gmpReallocate(void* p, size_t, size_t n) {
  gmp_count.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
void gmpFree(void* p, size_t) { __libc_free(p); }
}  // namespace

extern "C" {
void* malloc(size_t n) {
  heap_count.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) {
  heap_count.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, n);
}
void* realloc(void* p, size_t n) {
  heap_count.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
}

AllocationCounts allocationCounts() {
  AllocationCounts counts;
  counts.heap = heap_count.load(std::memory_order_relaxed);
  counts.gmp = gmp_count.load(std::memory_order_relaxed);
  return counts;
}

// Blocks GMP took earlier came from the same glibc heap, so gmpFree can release them.
void countGmpAllocations() { mp_set_memory_functions(gmpAllocate, gmpReallocate, gmpFree); }
