#include "shell/line_editor.h"

#include <cstdio>
#include <cstdlib>

#include "shell/platform.h"

#if RAVLO_HAVE_LIBEDIT
#include <editline/readline.h>
#endif

namespace shell {

namespace {

using Read = LineEditor::Read;

Read plainRead(const char* prompt, std::string& line) {
  std::fputs(prompt, stdout);
  std::fflush(stdout);
  line.clear();
  int c;
  while ((c = std::fgetc(stdin)) != EOF && c != '\n') line += static_cast<char>(c);
  if (platform::takeInterrupt()) {
    std::clearerr(stdin);
    return Read::interrupted;
  }
  return c != EOF || !line.empty() ? Read::line : Read::end;
}

#if RAVLO_HAVE_LIBEDIT
// libedit is opened when a prompt is first needed, so that running a script
// does not pay for loading it; without it the prompt is a plain one.
struct Editline {
  decltype(&::readline) read = nullptr;
  decltype(&::add_history) add = nullptr;
  decltype(&::using_history) start = nullptr;
  decltype(&::clear_history) clear = nullptr;
  decltype(&::rl_getc_function) getc_function = nullptr;
  void* handle = nullptr;

  Editline() {
    for (const char* name : {"libedit.so.2", "libedit.so"}) {
      handle = platform::openLibrary(name);
      if (handle) break;
    }
    if (!handle) return;
    read = reinterpret_cast<decltype(read)>(platform::findSymbol(handle, "readline"));
    add = reinterpret_cast<decltype(add)>(platform::findSymbol(handle, "add_history"));
    start = reinterpret_cast<decltype(start)>(platform::findSymbol(handle, "using_history"));
    clear = reinterpret_cast<decltype(clear)>(platform::findSymbol(handle, "clear_history"));
    getc_function = reinterpret_cast<decltype(getc_function)>(platform::findSymbol(handle, "rl_getc_function"));
    if (!read || !add) read = nullptr;
    // Our own reading of keys, which ends the line when Ctrl-C breaks it
    // (libedit's own tries the read again). Set before libedit starts.
    if (getc_function) *getc_function = [](FILE*) { return platform::readByte(); };
  }
  bool ok() const { return read != nullptr; }
};

Editline& editline() {
  static Editline e;
  return e;
}
#endif

}  // namespace

bool LineEditor::interactive() { return platform::interactive(); }

#if RAVLO_HAVE_LIBEDIT

LineEditor::LineEditor() {
  if (editline().ok() && editline().start) editline().start();
}

LineEditor::~LineEditor() {
  if (editline().ok() && editline().clear) editline().clear();
}

Read LineEditor::read(const char* prompt, std::string& line) {
  if (!editline().ok()) return plainRead(prompt, line);
  char* text = editline().read(prompt);
  if (platform::takeInterrupt()) {
    std::free(text);
    return Read::interrupted;
  }
  if (!text) return Read::end;
  line = text;
  std::free(text);
  return Read::line;
}

void LineEditor::remember(const std::string& line) {
  if (editline().ok() && line.find_first_not_of(" \t") != std::string::npos) editline().add(line.c_str());
}

bool LineEditor::editing() { return editline().ok(); }

#else

LineEditor::LineEditor() {}

LineEditor::~LineEditor() {}

Read LineEditor::read(const char* prompt, std::string& line) { return plainRead(prompt, line); }

void LineEditor::remember(const std::string&) {}

bool LineEditor::editing() { return false; }

#endif

}  // namespace shell
