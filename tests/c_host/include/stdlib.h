/* Stand-in for the Windows SDK's <stdlib.h> (msvcrt.dll). */
#pragma once
#include <stddef.h>
__declspec(dllimport) void* __cdecl malloc(size_t size);
__declspec(dllimport) void __cdecl free(void* block);
__declspec(dllimport) __declspec(noreturn) void __cdecl exit(int status);
