#include "shell/repl.h"

#include <cstdio>
#include <string>

#include "shell/line_editor.h"
#include "shell/platform.h"
#include "shell/shell.h"

namespace shell {

int runRepl(Shell& shell) {
  std::printf("ravlo-shell: type help for the language, classes for the plug-in's classes, Ctrl-D to leave.\n");
  LineEditor editor(LineEditor::historyFile(), [&shell](const std::string& word) { return shell.completions(word); });
  std::string line;
  using Read = LineEditor::Read;
  for (;;) {
    // A Ctrl-C that came after the last line had ended is not the next
    // line's: it would drop what is typed now.
    platform::takeInterrupt();
    Read got = editor.read("ravlo> ", line);
    if (got == Read::end) break;
    if (got == Read::interrupted) {
      // Ctrl-C at the prompt: what was typed is dropped, a fresh prompt.
      std::printf("\n");
      continue;
    }
    editor.remember(line);
    std::string input = line + "\n";
    bool ended = false;
    // A line that ends early goes on at the continuation prompt.
    while (shell.runLine(input, true) == Shell::incomplete) {
      got = editor.read("   ... ", line);
      if (got == Read::interrupted) {
        std::printf("\n");
        break;
      }
      if (got == Read::end) {
        shell.runLine(input);  // what it lacks is the error
        ended = true;
        break;
      }
      editor.remember(line);
      input += line + "\n";
    }
    if (ended) break;
  }
  std::printf("\n");
  return 0;
}

}  // namespace shell
