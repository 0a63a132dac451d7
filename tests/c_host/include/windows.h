/* Stand-in for the Windows SDK's <windows.h>: the loader (KERNEL32.dll). */
#pragma once
typedef struct HINSTANCE__* HMODULE;
typedef int(__stdcall* FARPROC)(void);
__declspec(dllimport) HMODULE __stdcall LoadLibraryA(const char* name);
__declspec(dllimport) FARPROC __stdcall GetProcAddress(HMODULE module, const char* name);
__declspec(dllimport) int __stdcall FreeLibrary(HMODULE module);
