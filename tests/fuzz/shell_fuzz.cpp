// The fuzz input is a script for the shell. Each input gets a shell of its
// own, which initialises the plug-in and exits it again, so that no input
// leaves objects or variables for the next, and which checks at the end
// that the script's objects are all gone.
//
// The shell has no step budget, so the runner sees only scripts that must
// end soon, which the text alone shows:
// - no `while`;
// - at most two `for` loops, each over a range of two literals below 100
//   (`for i in 0..99 {`), so at most 99 * 99 passes of a loop body;
// - at most two functions, and then at most one loop, and only in a script
//   without conditions (`if`, `&&`, `||`): a function that calls itself then
//   always does, and the shell's limit on nested calls ends the script at
//   once.
// Every other input is compiled and stopped before it runs: it runs behind
// a first statement that fails, so that the lexer, the parser and the
// resolution of names see it all. Scripts run in a scratch directory, and a
// script that saves or loads may not name a path with a '/', so that its
// files stay there.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

#include "host/plugin_loader.h"
#include "shell/shell.h"

namespace {

std::FILE* devNull() {
  static std::FILE* f = std::fopen("/dev/null", "w");
  return f;
}

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Skips blanks (not newlines) from `at`; answers whether it moved.
bool skipBlanks(const std::string& s, size_t& at) {
  size_t from = at;
  while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
  return at > from;
}

// One or two decimal digits at `at` (whatever follows must be checked).
bool smallLiteral(const std::string& s, size_t& at) {
  size_t from = at;
  while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at;
  return at > from && at - from <= 2;
}

// `for NAME in A..B {` with A and B small literals, at `at`.
bool smallRange(const std::string& s, size_t at) {
  at += 3;
  if (!skipBlanks(s, at)) return false;
  size_t name = at;
  while (at < s.size() && isWordChar(s[at])) ++at;
  if (at == name || !skipBlanks(s, at) || s.compare(at, 2, "in") != 0) return false;
  at += 2;
  if (!skipBlanks(s, at)) return false;
  if (!smallLiteral(s, at)) return false;
  skipBlanks(s, at);
  if (s.compare(at, 2, "..") != 0) return false;
  at += 2;
  skipBlanks(s, at);
  if (!smallLiteral(s, at)) return false;
  skipBlanks(s, at);
  return at < s.size() && s[at] == '{';
}

int occurrences(const std::string& text, const char* word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

bool mayRun(const std::string& source) {
  if (contains(source, "while")) return false;
  int loops = 0;
  for (size_t at = source.find("for"); at != std::string::npos; at = source.find("for", at + 1)) {
    if (!smallRange(source, at)) return false;
    ++loops;
  }
  const int functions = occurrences(source, "fn");
  if (functions == 0) return loops <= 2;
  // Each function may call the other many times, inside one loop at most.
  if (contains(source, "if") || contains(source, "&&") || contains(source, "||")) return false;
  return functions <= 2 && loops <= 1;
}

bool mayTouchFiles(const std::string& source) {
  return !((contains(source, "save") || contains(source, "load")) && contains(source, "/"));
}

// Compiled before it runs, so a failing first line stops every script
// after its compilation.
const char* const kStop = "print 1 / BigInt(0)\n";

void runShell(const std::string& source) {
  ShellOptions options;
  options.out = devNull();
  options.err = devNull();
  options.check = true;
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
  runShell(mayRun(source) ? source : kStop + source);
  return 0;
}
