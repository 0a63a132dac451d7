// What the operator benchmark does with its process that differs between
// platforms (operators_process_posix.cpp, operators_process_win32.cpp):
// keeping to one CPU, and counting heap allocations.
#pragma once

#include <cstdint>

namespace operators_process {

// Keeps the process on the CPU it runs on; says so on standard output.
void pinToOneCpu();

// Counts GMP's allocations through its memory functions and the C heap's
// (malloc, calloc, realloc) while counting is on. Where the plug-in's own
// allocations cannot be seen from here, canCount() is false and the counts
// stay 0.
bool canCount();
void countGmpAllocations();  // before the plug-in is loaded
void startCounting();
void stopCounting();
uint64_t heapAllocations();
uint64_t gmpAllocations();

}  // namespace operators_process
