// Sources and their errors: every token and tree node carries its place, and
// an error prints as compilers print theirs: file:line:column, the message,
// the line itself and a caret under the place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace shell {

struct Source {
  Source(std::string source_name, std::string source_text, uint32_t first = 1);
  std::string name;
  std::string text;
  uint32_t first_line;  // the number of the text's first line (REPL lines count on)
  std::vector<size_t> line_starts;
  // Line n (counted from first_line) without its newline.
  std::string line(uint32_t n) const;
};

struct Pos {
  const Source* source = nullptr;
  uint32_t line = 0;
  uint32_t column = 0;
};

// An error of a script: thrown by the parser and the runner, caught where a
// unit is run. It never leaves the shell.
struct ScriptError {
  Pos pos;
  std::string message;
};

void printError(std::FILE* to, const ScriptError& error);

}  // namespace shell
