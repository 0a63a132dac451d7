#include "shell/line_editor.h"

#include <cstdio>
#include <cstdlib>

#if RAVLO_HAVE_LIBEDIT
#include <editline/readline.h>
#endif

namespace shell {

#if RAVLO_HAVE_LIBEDIT

LineEditor::LineEditor() { using_history(); }

LineEditor::~LineEditor() { clear_history(); }

bool LineEditor::read(const char* prompt, std::string& line) {
  char* text = readline(prompt);
  if (!text) return false;
  line = text;
  std::free(text);
  return true;
}

void LineEditor::remember(const std::string& line) {
  if (line.find_first_not_of(" \t") != std::string::npos) add_history(line.c_str());
}

bool LineEditor::editing() { return true; }

#else

LineEditor::LineEditor() {}

LineEditor::~LineEditor() {}

bool LineEditor::read(const char* prompt, std::string& line) {
  std::fputs(prompt, stdout);
  std::fflush(stdout);
  line.clear();
  int c;
  while ((c = std::fgetc(stdin)) != EOF && c != '\n') line += static_cast<char>(c);
  return c != EOF || !line.empty();
}

void LineEditor::remember(const std::string&) {}

bool LineEditor::editing() { return false; }

#endif

}  // namespace shell
