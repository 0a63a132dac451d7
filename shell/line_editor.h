// Reading lines at the prompt. With libedit (found at build time) the line
// can be edited and earlier lines come back with the arrow keys; without it,
// a plain prompt. The difference lives in line_editor.cpp alone.
#pragma once

#include <string>

namespace shell {

class LineEditor {
 public:
  LineEditor();
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  enum class Read { line, end, interrupted };
  // A line; the end of input; or Ctrl-C (with platform::catchInterrupts),
  // which drops what was typed.
  Read read(const char* prompt, std::string& line);
  void remember(const std::string& line);
  // Whether lines can be edited (libedit is in).
  static bool editing();
  // Whether standard input is a terminal (then the program starts a REPL).
  static bool interactive();
};

}  // namespace shell
