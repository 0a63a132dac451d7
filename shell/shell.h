// ravlo-shell as a library: a small script language over the loaded plug-in.
// The program (main.cpp), the tests, the benchmarks and the fuzz target all
// drive it through this class. One Shell at a time per copy of the module:
// the module keeps the one host that initialised it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct ShellOptions {
  bool trace = false;  // print every call into the plug-in (to err)
  bool check = false;  // at finish(), report the plug-in's objects still alive; fail if any
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  const char* plugin_path = nullptr;  // default: RAVLO_PLUGIN_PATH
  // The steps one run (a script, a REPL line) may take: statements, passes
  // of a loop and calls. One more is the error "step limit reached". 0: no
  // limit.
  uint64_t step_limit = 0;
  // The most bits an operation may give a number (a product, a shift, a
  // precision, a text read), below the plug-in's bounds; past it the
  // operation is an error. For harnesses that must bound each step's time.
  // 0: the plug-in's bounds alone.
  uint64_t size_limit = 0;
  // Ctrl-C stops the running script with the error "interrupted" instead of
  // ending the process (the REPL's way), from construction to finish().
  bool catch_interrupts = false;
  // Test hook: objects made through a factory and not released before the
  // check (released only after it), so that a test can watch --check fail.
  int leak_for_test = 0;
};

class Shell {
 public:
  explicit Shell(const ShellOptions& options);
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Whether the plug-in was loaded; when not, the error was printed to err.
  bool loaded() const;
  // Compiles and runs a whole source: 0 ok, 1 error (printed to err). A
  // compile error stops it before it runs. Globals and functions stay for
  // the next run.
  int run(const std::string& source, const std::string& name);
  // One REPL line (or a block of lines): keeps variables and functions,
  // prints a bare expression's value (which `_` then holds), and knows
  // "help", "help NAME" and "classes". With `more_may_follow`, a text that
  // ends before it is complete (an open parenthesis, block or string, a
  // trailing operator or comma) runs nothing and answers `incomplete`: the
  // REPL reads another line and calls again with both.
  static constexpr int incomplete = 2;
  int runLine(const std::string& line, bool more_may_follow = false);
  // The names that complete `word` in the REPL: keywords, built-in
  // functions, classes, the variables and functions defined so far, and
  // after `x.` the methods of x's class.
  std::vector<std::string> completions(const std::string& word) const;
  // The plug-in's objects alive now, its class templates not counted (after
  // finish(): all that are still alive).
  int liveObjects() const;
  // Releases every object, calls ZOM_Exit and, with `check`, reports the
  // objects still alive: 0 ok, 1 leaked. The destructor calls it if needed.
  int finish();

  // The REPL's help text and class listing; and what `help NAME` says of a
  // built-in function, keyword or class (empty when it knows no such name).
  std::string help() const;
  std::string classes() const;
  std::string helpOn(const std::string& name) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
