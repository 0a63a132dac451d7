// The fuzz input is a script for the shell. Each input gets a shell of its
// own, which initialises the plug-in and exits it again, so that no input
// leaves objects or variables for the next, and which checks at the end
// that the script's objects are all gone.
//
// Every input runs, under a step budget and a size limit
// (shell_fuzz_limits.h), so that a script that would not end, or would work
// on huge numbers, stops with an error like any other. Scripts run in a scratch
// directory, and a script that saves or loads may not name a path with a
// '/', so that its files stay there.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

#include "host/plugin_loader.h"
#include "shell/shell.h"
#include "tests/fuzz/shell_fuzz_limits.h"

namespace {

std::FILE* devNull() {
  static std::FILE* f = std::fopen("/dev/null", "w");
  return f;
}

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

bool mayTouchFiles(const std::string& source) {
  return !((contains(source, "save") || contains(source, "load")) && contains(source, "/"));
}

void runShell(const std::string& source) {
  ShellOptions options;
  options.out = devNull();
  options.err = devNull();
  options.check = true;
  fuzz_shell::limit(options);
  Shell shell(options);
  if (!shell.loaded()) {
    std::fprintf(stderr, "the shell cannot load the plug-in\n");
    std::abort();
  }
  shell.run(source, "fuzz");
  if (shell.finish() != 0) {
    std::fprintf(stderr, "objects of the script are still alive after finish()\n");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The plug-in's coverage counters must stay mapped while each shell opens
  // and closes the module: one handle of our own keeps it loaded.
  if (!dlopen(defaultPluginPath(), RTLD_NOW | RTLD_NODELETE)) {
    std::fprintf(stderr, "cannot load the plug-in: %s\n", dlerror());
    std::abort();
  }
  static char scratch[] = "/tmp/ravlo-fuzz-shell-XXXXXX";
  if (!mkdtemp(scratch) || chdir(scratch) != 0) {
    std::perror("scratch directory");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  if (!mayTouchFiles(source)) return 0;
  runShell(source);
  return 0;
}
