// Linux: the plug-in shares the process's libgmp and C library, so that
// GMP's memory functions set here and the C heap's entry points replaced here
// count its allocations too; glibc's own entry points are behind ours.
#include <gmp.h>
#include <sched.h>

#include <cstdio>
#include <cstdlib>

#include "bench/operators_process.h"

namespace {
bool counting = false;
uint64_t heap_allocations = 0;
uint64_t gmp_allocations = 0;
}  // namespace

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

extern "C" void* malloc(size_t n) {
  if (counting) ++heap_allocations;
  return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t size) {
  if (counting) ++heap_allocations;
  return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t n) {
  if (counting) ++heap_allocations;
  return __libc_realloc(p, n);
}

namespace {

void* gmpAllocate(size_t n) {
  if (counting) ++gmp_allocations;
  void* p = __libc_malloc(n);
  if (!p) std::abort();
  return p;
}
void* gmpReallocate(void* p, size_t, size_t n) {
  if (counting) ++gmp_allocations;
  void* q = __libc_realloc(p, n);
  if (!q) std::abort();
  return q;
}
void gmpFree(void* p, size_t) { __libc_free(p); }

}  // namespace

namespace operators_process {

void pinToOneCpu() {
  int cpu = sched_getcpu();
  if (cpu < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  if (sched_setaffinity(0, sizeof set, &set) == 0) std::printf("pinned to CPU %d\n", cpu);
}

bool canCount() { return true; }
void countGmpAllocations() { mp_set_memory_functions(gmpAllocate, gmpReallocate, gmpFree); }
void startCounting() {
  heap_allocations = gmp_allocations = 0;
  counting = true;
}
void stopCounting() { counting = false; }
uint64_t heapAllocations() { return heap_allocations; }
uint64_t gmpAllocations() { return gmp_allocations; }

}  // namespace operators_process
