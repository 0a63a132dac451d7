#include <windows.h>

#include "host/library.h"

namespace library {

void* open(const std::string& path, std::string& error) {
  // No error dialog box when the DLL or one it needs is missing.
  UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE handle = LoadLibraryA(path.c_str());
  DWORD code = GetLastError();
  SetErrorMode(previous);
  if (!handle) error = "cannot open " + path + " (error " + std::to_string(code) + ")";
  return reinterpret_cast<void*>(handle);
}

void* symbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void close(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }

}  // namespace library
