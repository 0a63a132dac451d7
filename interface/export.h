// One macro marks everything that crosses the module boundary; all else stays
// hidden. The few things that differ between the targets' compilers at that
// boundary are here too.
#pragma once

#if defined(_WIN32)
#define ZOM_EXPORT __declspec(dllexport)
#else
#define ZOM_EXPORT __attribute__((visibility("default")))
#endif

#define ZOM_EXTERN_C extern "C" ZOM_EXPORT

// The convention of a plain function pointer that calls a non-variadic member
// or a table position as the target's compilers call members: thiscall on
// 32-bit Windows (the object in ECX, the arguments on the stack, popped by the
// callee), the ordinary one elsewhere. Variadic members are called as plain
// functions everywhere.
#if defined(_WIN32) && defined(__i386__)
#define ZOM_MEMBER_CALL __attribute__((thiscall))
#else
#define ZOM_MEMBER_CALL
#endif

// printf-style checking of format strings as the C library formats them:
// with MinGW, libstdc++ selects MinGW's own C99 printf, not Microsoft's.
#if defined(__MINGW32__)
#define ZOM_PRINTF_FORMAT(format_index, first_index) __attribute__((format(gnu_printf, format_index, first_index)))
#else
#define ZOM_PRINTF_FORMAT(format_index, first_index) __attribute__((format(printf, format_index, first_index)))
#endif
