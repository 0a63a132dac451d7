// What the test hosts of this directory take from the system: a few
// functions of kernel32.dll and of the C runtime they are linked against
// (declared here, since no headers are used), output, and checks.
#pragma once

#include "tests/msvc/ms_types.h"

#define MS_WINAPI __stdcall
#define MS_IMPORT __declspec(dllimport)

extern "C" {
MS_IMPORT void* MS_WINAPI LoadLibraryA(const char* path);
MS_IMPORT void* MS_WINAPI GetProcAddress(void* module, const char* name);
MS_IMPORT void* MS_WINAPI GetModuleHandleA(const char* name);
MS_IMPORT void* MS_WINAPI GetStdHandle(u32 which);
MS_IMPORT int MS_WINAPI WriteFile(void* file, const void* bytes, u32 count, u32* written, void* overlapped);
[[noreturn]] MS_IMPORT void MS_WINAPI ExitProcess(u32 code);
MS_IMPORT char* MS_WINAPI GetCommandLineA();
MS_IMPORT void* MS_WINAPI GetProcessHeap();
MS_IMPORT int MS_WINAPI HeapValidate(void* heap, u32 flags, const void* block);
MS_IMPORT int MS_WINAPI VirtualProtect(void* address, size_t size, u32 protection, u32* old_protection);

// The C runtime this program is linked against.
void* __cdecl malloc(size_t size);
void* __cdecl calloc(size_t count, size_t size);
void __cdecl free(void* block);
size_t __cdecl _msize(void* block);
}

// Microsoft's compiler wants these for floating-point code and for the
// deleting destructors of classes with virtual destructors.
extern "C" int _fltused;
void* operator new(size_t size);
void operator delete(void* block) noexcept;
void operator delete(void* block, size_t) noexcept;
inline void* operator new(size_t, void* place) noexcept { return place; }

// Output: %s, %d, %u, %x (and %p, %c) only.
void say(const char* format, ...);

// The argument after the program's name on its command line.
const char* commandArgument();

// Text helpers (no C library headers here).
size_t textLength(const char* text);
bool sameText(const char* a, const char* b);
bool startsWith(const char* text, const char* prefix);
// Decimal text of n into `out` (at least 12 bytes).
void decimal(i32 n, char* out);

// Checks: each failure prints its place and counts; the program's exit code
// is the number of failures.
extern int ms_failures;
#define MS_CHECK(cond)                                                          \
  do {                                                                          \
    if (!(cond)) {                                                              \
      ++ms_failures;                                                            \
      say("%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);              \
    }                                                                           \
  } while (0)
#define MS_CHECK_EQ(a, b)                                                                          \
  do {                                                                                             \
    u32 ms_a_ = (u32)(a), ms_b_ = (u32)(b);                                                        \
    if (ms_a_ != ms_b_) {                                                                          \
      ++ms_failures;                                                                               \
      say("%s:%d: check failed: %s == %s (0x%x against 0x%x)\n", __FILE__, __LINE__, #a, #b, ms_a_, \
          ms_b_);                                                                                  \
    }                                                                                              \
  } while (0)
#define MS_CHECK_TEXT(a, b)                                                                         \
  do {                                                                                              \
    const char* ms_a_ = (a);                                                                        \
    const char* ms_b_ = (b);                                                                        \
    if (!ms_a_ || !sameText(ms_a_, ms_b_)) {                                                        \
      ++ms_failures;                                                                                \
      say("%s:%d: check failed: %s is \"%s\", not \"%s\"\n", __FILE__, __LINE__, #a, ms_a_ ? ms_a_ : "(null)", \
          ms_b_);                                                                                   \
    }                                                                                               \
  } while (0)

// Ends the program: prints the verdict, exits with the failure count.
[[noreturn]] void finish(const char* name);
