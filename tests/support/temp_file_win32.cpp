#include <windows.h>

#include "tests/support/temp_file.h"

std::string newTempFile(const char* stem) {
  char directory[MAX_PATH + 1];
  DWORD n = GetTempPathA(sizeof directory, directory);
  if (n == 0 || n > MAX_PATH) return std::string();
  char path[MAX_PATH + 1];
  // Creates the file, under a name of its own.
  if (GetTempFileNameA(directory, stem, 0, path) == 0) return std::string();
  return path;
}
