/*
 * Lists a DLL's exported names by walking the headers of its mapped image; a module that cannot be
 * loaded gives an empty list.
 */
#include <windows.h>

#include "tests/support/plugin_symbols.h"

// The names in the DLL's export directory, read from its image in memory.
std::vector<std::string> exportedSymbols(const char* path) {
  std::vector<std::string> names;
  HMODULE module = LoadLibraryA(path);
  if (!module) return names;
  const unsigned char* base = reinterpret_cast<const unsigned char*>(module);
  auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  // An address of 0 means the image has no export directory.
  if (entry.VirtualAddress != 0) {
    auto exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    auto name_offsets = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
      names.push_back(reinterpret_cast<const char*>(base + name_offsets[i]));
  }
  // The names were copied into strings, so they outlive the mapping released here.
  FreeLibrary(module);
  return names;
}
