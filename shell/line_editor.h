// Reading lines at the prompt. With libedit (found at build time) the line
// can be edited, earlier lines come back with the arrow keys (kept in a file
// under the user's home from one session to the next), and Tab completes a
// name; without it, a plain prompt. The difference lives in line_editor.cpp
// alone.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace shell {

class LineEditor {
 public:
  // The words that may complete the word before the cursor (each the whole
  // word, not only what it adds).
  using Completer = std::function<std::vector<std::string>(const std::string& word)>;
  // The lines of history kept in the file.
  static constexpr int history_lines = 1000;

  // `history_file`: where earlier lines are read from and each new one is
  // written to; none when empty.
  LineEditor(const std::string& history_file, Completer completer);
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  enum class Read { line, end, interrupted };
  // A line; the end of input; or Ctrl-C (with platform::catchInterrupts),
  // which drops what was typed.
  Read read(const char* prompt, std::string& line);
  // A line into the history, and the history into its file.
  void remember(const std::string& line);
  // Whether lines can be edited (libedit is in).
  static bool editing();
  // Whether standard input is a terminal (then the program starts a REPL).
  static bool interactive();
  // The history file in the user's home; empty when HOME is not set.
  static std::string historyFile();

 private:
  std::string history_file_;
};

}  // namespace shell
