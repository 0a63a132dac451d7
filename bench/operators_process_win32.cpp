// Windows: ravlo.dll links a GMP of its own, hidden, and the C runtime's
// heap is not ours to replace, so that its allocations cannot be counted
// from here; the Linux benchmark counts those of the same code.
#include <windows.h>

#include <cstdio>

#include "bench/operators_process.h"

namespace operators_process {

void pinToOneCpu() {
  DWORD cpu = GetCurrentProcessorNumber();
  if (SetThreadAffinityMask(GetCurrentThread(), DWORD_PTR{1} << cpu) != 0)
    std::printf("pinned to CPU %lu\n", static_cast<unsigned long>(cpu));
}

bool canCount() { return false; }
void countGmpAllocations() {}
void startCounting() {}
void stopCounting() {}
uint64_t heapAllocations() { return 0; }
uint64_t gmpAllocations() { return 0; }

}  // namespace operators_process
