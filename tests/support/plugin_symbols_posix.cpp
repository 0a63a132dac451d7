/*
 * Lists a library's exported names by running nm and reading its output through a pipe; if the
 * pipe cannot be opened, the list is empty.
 */
#include <cstdio>

#include "tests/support/plugin_symbols.h"

std::vector<std::string> exportedSymbols(const char* path) {
  std::vector<std::string> names;
  std::string command = std::string(RAVLO_NM) + " -D --defined-only '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return names;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    // "address type name": the name is the last field.
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // From "0000 T abc" this keeps "abc".
    size_t space = text.rfind(' ');
    if (space != std::string::npos) names.push_back(text.substr(space + 1));
  }
  pclose(pipe);
  return names;
}
