// The fuzz input is a script for the shell: the lexer and the parser see any
// bytes, the runner every script that must end. Each input gets a shell of
// its own, which loads and unloads the plug-in, so that no input leaves
// state for the next.
//
// Scripts run in a scratch directory, and the harness runs only scripts that
// end by construction:
// - no loops or functions (`while`, `for`, `fn`), which could run forever;
//   those are parsed and checked only;
// - no file paths with a '/' in a script that saves or loads, so that files
//   stay in the scratch directory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "shell/shell.h"

namespace {

std::FILE* devNull() {
  static std::FILE* f = std::fopen("/dev/null", "w");
  return f;
}

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

bool mayRun(const std::string& source) {
  if (contains(source, "while") || contains(source, "for") || contains(source, "fn")) return false;
  if ((contains(source, "save") || contains(source, "load")) && contains(source, "/")) return false;
  return true;
}

int runShell(const std::string& source, bool check) {
  ShellOptions options;
  options.out = devNull();
  options.err = devNull();
  options.check = check;
  Shell shell(options);
  if (!shell.loaded()) {
    std::fprintf(stderr, "the shell cannot load the plug-in\n");
    std::abort();
  }
  return shell.run(source, "fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static char scratch[] = "/tmp/ravlo-fuzz-shell-XXXXXX";
  if (!mkdtemp(scratch) || chdir(scratch) != 0) {
    std::perror("scratch directory");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  runShell(source, true);
  if (mayRun(source)) runShell(source, false);
  return 0;
}
