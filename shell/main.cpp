// ravlo-shell: run a script, a one-liner (-e), a script on standard input,
// or a REPL at a terminal, over the ravlo plug-in.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/line_editor.h"
#include "shell/platform.h"
#include "shell/repl.h"
#include "shell/shell.h"
#include "shell/text_file.h"

namespace {

const char* const usage =
    "usage: ravlo-shell [--trace] [--check] [--steps N] [--plugin PATH] [FILE | -e CODE]\n"
    "  FILE          run a script (.rv); without FILE or -e: the script on standard\n"
    "                input, or a REPL when standard input is a terminal\n"
    "  -e CODE       run CODE\n"
    "  --trace       print every call into the plug-in (to standard error)\n"
    "  --check       at exit, report the plug-in's objects still alive; fail if any\n"
    "  --steps N     stop a run after N steps (statements, loop passes, calls)\n"
    "  --plugin PATH load the plug-in from PATH\n"
    "In the REPL, Ctrl-C stops the running line; one long call into the plug-in\n"
    "(a big product) cannot be cut short, and the line stops when it returns.\n";

// A count of steps: decimal digits only, at least 1.
bool stepCount(const char* text, uint64_t& n) {
  // Without this an empty text would pass through the loop and be refused only as a count of 0.
  if (!*text) return false;
  n = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return false;
    uint64_t d = static_cast<uint64_t>(*c - '0');
    // Tested before multiplying, since unsigned arithmetic would wrap silently.
    // 18446744073709551615 passes: at its last digit, 5, n equals the quotient
    // 1844674407370955161. With a last digit of 6 the quotient is one less and the text is
    // refused.
    if (n > (UINT64_MAX - d) / 10) return false;
    n = n * 10 + d;
  }
  return n > 0;
}

// Whatever could not be written to standard output or standard error makes
// the status non-zero; the message goes to standard error while it works.
int checkOutput(int status) {
  // Cleared so that an old error is not named as the cause. If a write failed earlier and this
  // flush succeeds, errno can stay 0 and the general wording is used.
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    // A failure the run did not report yet.
    if (!status)
      std::fprintf(stderr, "ravlo-shell: cannot write to standard output: %s\n",
                   errno ? std::strerror(errno) : "a write failed");
    if (!status) status = 1;
  }
  // Comes after standard output, because the message about that stream goes here and may itself
  // fail to be written.
  if (std::fflush(stderr) != 0 || std::ferror(stderr)) {
    if (!status) status = 1;
  }
  return status;
}

}  // namespace

// Returns 2 for a bad command line, 1 when the input cannot be read or the shell does not load,
// and otherwise the status of the run or of finish().
int main(int argc, char** argv) {
  ShellOptions options;
#ifdef RAVLO_INSTALLED_PLUGIN_PATH
  // The installed shell loads the installed plug-in unless told otherwise.
  options.plugin_path = RAVLO_INSTALLED_PLUGIN_PATH;
#endif
  const char* file = nullptr;
  const char* code = nullptr;
  // An option that takes a value is recognised only when an argument follows, so a trailing
  // "--steps" ends in the last branch as unexpected. FILE and -e exclude each other, and each may
  // come once.
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!std::strcmp(a, "--trace")) {
      options.trace = true;
    } else if (!std::strcmp(a, "--check")) {
      options.check = true;
    } else if (!std::strcmp(a, "--steps") && i + 1 < argc) {
      if (!stepCount(argv[++i], options.step_limit)) {
        std::fprintf(stderr, "ravlo-shell: --steps takes a number of steps (at least 1), not '%s'\n", argv[i]);
        return 2;
      }
    } else if (!std::strcmp(a, "--plugin") && i + 1 < argc) {
      options.plugin_path = argv[++i];
    } else if (!std::strcmp(a, "--leak-for-test") && i + 1 < argc) {
      // atoi gives 0 for a text that does not start with a number.
      options.leak_for_test = std::atoi(argv[++i]);
    } else if (!std::strcmp(a, "-e") && i + 1 < argc && !code && !file) {
      code = argv[++i];
    } else if (!std::strcmp(a, "-h") || !std::strcmp(a, "--help")) {
      std::fputs(usage, stdout);
      return 0;
    } else if (a[0] != '-' && !file && !code) {
      file = a;
    } else {
      std::fprintf(stderr, "ravlo-shell: unexpected argument '%s'\n%s", a, usage);
      return 2;
    }
  }

  shell::platform::prepareWrites();
  std::string source, name;
  bool repl = false;
  if (code) {
    source = code;
    name = "-e";
  } else if (file) {
    // The script is read before the Shell is made, so an unreadable one is reported without
    // setting up a shell. An empty string means success.
    std::string failed = shell::readFile(file, source);
    if (!failed.empty()) {
      std::fprintf(stderr, "ravlo-shell: %s\n", failed.c_str());
      return checkOutput(1);
    }
    name = file;
  } else if (shell::LineEditor::interactive()) {
    repl = true;
  } else {
    std::string failed = shell::readText(stdin, source);
    if (!failed.empty()) {
      std::fprintf(stderr, "ravlo-shell: standard input %s\n", failed.c_str());
      return checkOutput(1);
    }
    name = "<stdin>";
  }

  // Must be set before the Shell is constructed from the options.
  options.catch_interrupts = repl;
  Shell shell(options);
  if (!shell.loaded()) return checkOutput(1);
  int status = repl ? shell::runRepl(shell) : shell.run(source, name);
  // Called after a failed run too, but its result counts only when the run itself gave 0.
  // checkOutput() comes last, to cover whatever both of them printed.
  int checked = shell.finish();
  return checkOutput(status ? status : checked);
}
