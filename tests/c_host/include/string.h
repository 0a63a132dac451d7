/* Stand-in for the Windows SDK's <string.h> (msvcrt.dll). */
#pragma once
#include <stddef.h>
__declspec(dllimport) void* __cdecl memcpy(void* to, const void* from, size_t size);
__declspec(dllimport) void* __cdecl memset(void* to, int byte, size_t size);
__declspec(dllimport) int __cdecl strcmp(const char* a, const char* b);
__declspec(dllimport) size_t __cdecl strlen(const char* text);
