#include "shell/line_editor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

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
  decltype(&::read_history) read_file = nullptr;
  decltype(&::write_history) write_file = nullptr;
  decltype(&::stifle_history) stifle = nullptr;
  decltype(&::rl_getc_function) getc_function = nullptr;
  decltype(&::rl_completion_entry_function) completion_function = nullptr;
  decltype(&::rl_completion_append_character) append_character = nullptr;
  void* handle = nullptr;

  template <class T>
  void find(T& to, const char* name) {
    to = reinterpret_cast<T>(platform::findSymbol(handle, name));
  }

  Editline() {
    for (const char* name : {"libedit.so.2", "libedit.so"}) {
      handle = platform::openLibrary(name);
      if (handle) break;
    }
    if (!handle) return;
    find(read, "readline");
    find(add, "add_history");
    find(start, "using_history");
    find(clear, "clear_history");
    find(read_file, "read_history");
    find(write_file, "write_history");
    find(stifle, "stifle_history");
    find(getc_function, "rl_getc_function");
    find(completion_function, "rl_completion_entry_function");
    find(append_character, "rl_completion_append_character");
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

// The completer of the editor that is open, and the words it gave for the
// word being completed; libedit asks for them one at a time.
LineEditor::Completer completion;
std::vector<std::string> candidates;

char* nextCandidate(const char* word, int state) {
  if (state == 0) candidates = completion ? completion(word) : std::vector<std::string>();
  size_t k = static_cast<size_t>(state);
  if (k >= candidates.size()) return nullptr;
  // libedit releases each with free().
  char* copy = static_cast<char*>(std::malloc(candidates[k].size() + 1));
  if (copy) std::memcpy(copy, candidates[k].c_str(), candidates[k].size() + 1);
  return copy;
}
#endif

}  // namespace

bool LineEditor::interactive() { return platform::interactive(); }

std::string LineEditor::historyFile() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return std::string();
  std::string path = home;
  if (path.back() != '/') path += '/';
  return path + ".ravlo_history";
}

#if RAVLO_HAVE_LIBEDIT

LineEditor::LineEditor(const std::string& history_file, Completer complete) : history_file_(history_file) {
  Editline& e = editline();
  if (!e.ok()) return;
  if (e.start) e.start();
  if (e.stifle) e.stifle(history_lines);
  if (!history_file_.empty() && e.read_file) e.read_file(history_file_.c_str());
  completion = std::move(complete);
  if (e.completion_function) *e.completion_function = nextCandidate;
  // A completed name is taken as it stands, without a space after it.
  if (e.append_character) *e.append_character = 0;
}

LineEditor::~LineEditor() {
  Editline& e = editline();
  if (!e.ok()) return;
  if (!history_file_.empty() && e.write_file) e.write_file(history_file_.c_str());
  if (e.completion_function) *e.completion_function = nullptr;
  completion = nullptr;
  if (e.clear) e.clear();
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
  Editline& e = editline();
  if (!e.ok() || line.find_first_not_of(" \t") == std::string::npos) return;
  e.add(line.c_str());
  // Written on every line, so that a session that ends without Ctrl-D (a
  // closed terminal) keeps what it had.
  if (!history_file_.empty() && e.write_file) e.write_file(history_file_.c_str());
}

bool LineEditor::editing() { return editline().ok(); }

#else

LineEditor::LineEditor(const std::string& history_file, Completer) : history_file_(history_file) {}

LineEditor::~LineEditor() {}

Read LineEditor::read(const char* prompt, std::string& line) { return plainRead(prompt, line); }

void LineEditor::remember(const std::string&) {}

bool LineEditor::editing() { return false; }

#endif

}  // namespace shell
