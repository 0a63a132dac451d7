/* Stand-in for the Windows SDK's <stdio.h>: what examples/c_host uses of
 * msvcrt.dll, declared as Microsoft's headers declare it. */
#pragma once
#include <stddef.h>
typedef struct {
  char* _ptr;
  int _cnt;
  char* _base;
  int _flag;
  int _file;
  int _charbuf;
  int _bufsiz;
  char* _tmpfname;
} FILE;
__declspec(dllimport) FILE* __cdecl __iob_func(void);
#define stdout (&__iob_func()[1])
#define stderr (&__iob_func()[2])
__declspec(dllimport) int __cdecl printf(const char* format, ...);
__declspec(dllimport) int __cdecl fprintf(FILE* file, const char* format, ...);
__declspec(dllimport) int __cdecl fputs(const char* text, FILE* file);
__declspec(dllimport) int __cdecl _snprintf(char* buffer, size_t size, const char* format, ...);
#define snprintf _snprintf
