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
  for (;;) {
    if (!editor.read("ravlo> ", line)) break;
    std::string input = line + "\n";
    editor.remember(line);
    bool ended = false;
    while (needsMoreInput(input)) {
      if (!editor.read("   ... ", line)) {
        ended = true;
        break;
      }
      editor.remember(line);
      input += line + "\n";
    }
    shell.runLine(input);
    if (ended) break;
  }
  std::printf("\n");
  return 0;
}

}  // namespace shell
