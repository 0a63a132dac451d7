#include "shell/repl.h"

#include <cstdio>
#include <string>

#include "shell/lexer.h"
#include "shell/line_editor.h"
#include "shell/shell.h"

namespace shell {

int runRepl(Shell& shell) {
  std::printf("ravlo-shell: type help for the language, classes for the plug-in's classes, Ctrl-D to leave.\n");
  LineEditor editor;
  std::string line;
  using Read = LineEditor::Read;
  for (;;) {
    Read got = editor.read("ravlo> ", line);
    if (got == Read::end) break;
    if (got == Read::interrupted) {
      // Ctrl-C at the prompt: what was typed is dropped, a fresh prompt.
      std::printf("\n");
      continue;
    }
    std::string input = line + "\n";
    editor.remember(line);
    bool ended = false;
    while (got == Read::line && needsMoreInput(input)) {
      got = editor.read("   ... ", line);
      if (got != Read::line) break;
      editor.remember(line);
      input += line + "\n";
    }
    if (got == Read::interrupted) {
      std::printf("\n");
      continue;
    }
    ended = got == Read::end;
    shell.runLine(input);
    if (ended) break;
  }
  std::printf("\n");
  return 0;
}

}  // namespace shell
