/*
 * Runs scripts and REPL input on top of the loaded plug-in. One Impl holds the bridge to the
 * plug-in, the program that sources are compiled into and the runner that executes it, so what one
 * run defines is there for the next. run() and runLine() both go through runSource(), which
 * compiles, runs, flushes the output and turns a ScriptError into a printed message and a status.
 * The runner exists only between a successful load and finish(), which takes down the runner, the
 * constants and the plug-in in that order.
 */
#include "shell/shell.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "host/plugin_loader.h"
#include "shell/bridge.h"
#include "shell/diagnostics.h"
#include "shell/lexer.h"
#include "shell/parser.h"
#include "shell/platform.h"
#include "shell/runner.h"
#include "shell/tree.h"

using namespace shell;

struct Shell::Impl {
  explicit Impl(const ShellOptions& o) : options(o), bridge(o.err, o.trace) {}

  // What is still buffered goes out; an error of the source when it cannot.
  void flushOutput(const Source& src) {
    // Cleared first, so that a failure that sets no errno is reported as "a write failed" and not
    // with a stale code. ferror() also catches an earlier write that failed, even when this flush
    // succeeds.
    errno = 0;
    if (std::fflush(options.out) == 0 && !std::ferror(options.out)) return;
    int error = errno;
    throw ScriptError{Pos{&src, 0, 0},
                      std::string("cannot write the output: ") + (error ? std::strerror(error) : "a write failed")};
  }

  // Members are destroyed in reverse order, so the runner goes before the program and the bridge
  // it was built on.
  ShellOptions options;
  Bridge bridge;
  Program program;
  std::unique_ptr<Runner> runner;
  // Host objects that existed before this Shell; finish() subtracts them, so that they do not
  // count as its leaks.
  uint32_t host_objects_before = 0;
  // The line number at which the next REPL input starts, so that error positions count on through
  // the session.
  uint32_t repl_line = 1;
  bool finished = false;

  // The reference stays good after the move, since only the ownership passes to program.sources.
  // The source is kept there even after an error, because error positions point to it.
  int runSource(std::unique_ptr<Source> source, bool repl, bool more_may_follow = false) {
    const Source& src = *source;
    program.sources.push_back(std::move(source));
    std::unique_ptr<Unit> unit;
    try {
      unit = compile(program, bridge, src, repl);
    } catch (const ScriptError& error) {
      // The pop destroys src, and with it what error.pos.source points to, so nothing may use
      // either afterwards.
      if (more_may_follow && endsEarly(src, error)) {
        program.sources.pop_back();  // nothing of it was kept
        return Shell::incomplete;
      }
      return report(error);
    }
    // An error from here on is never answered with incomplete, since the text has already
    // compiled. The flush is inside the try so that lost output makes the run fail.
    try {
      runner->run(*unit);
      flushOutput(src);
      return 0;
    } catch (const ScriptError& error) {
      return report(error);
    }
  }

  // Output goes out first, so that what the script printed stands before its error message.
  // Without clearerr() one failed write would stick to the stream and make flushOutput() fail
  // every later run.
  int report(const ScriptError& error) {
    std::fflush(options.out);
    std::clearerr(options.out);
    printError(options.err, error);
    std::fflush(options.err);
    return 1;
  }

  // Whether a compile error comes from the text ending too soon: it stands
  // at the very end, or a string is still open there.
  static bool endsEarly(const Source& src, const ScriptError& error) {
    if (error.pos.source != &src) return false;
    if (error.message == "unterminated string") return true;
    const std::string& text = src.text;
    size_t last_line = text.rfind('\n');
    uint32_t line = src.first_line + static_cast<uint32_t>(src.line_starts.size() - 1);
    // Columns count from 1 and the end is one past the last character: "1 +" ends at column 4, and
    // "{\n" at column 1 of the line after it.
    uint32_t column = static_cast<uint32_t>(text.size() - (last_line == std::string::npos ? 0 : last_line + 1)) + 1;
    return error.pos.line == line && error.pos.column == column;
  }
};

// A failed load is not thrown: the runner stays null, and run() and runLine() then answer 1.
Shell::Shell(const ShellOptions& options) : impl_(std::make_unique<Impl>(options)) {
  Impl& s = *impl_;
  // Taken before the load, so that host objects made while loading are counted by the check too.
  s.host_objects_before = Bridge::hostObjects();
  const char* path = options.plugin_path ? options.plugin_path : defaultPluginPath();
  if (!s.bridge.load(path)) {
    std::fprintf(options.err, "ravlo-shell: cannot load the plug-in %s: %s\n", path, s.bridge.error().c_str());
    return;
  }
  s.runner = std::make_unique<Runner>(s.bridge, s.program, options.out, options.err, options.step_limit,
                                      options.size_limit);
  // The handler gets the address of a field inside the runner, so finish() has to release it
  // before the runner goes.
  if (options.catch_interrupts) platform::catchInterrupts(&s.runner->tick());
}

Shell::~Shell() { finish(); }

// False again after finish(), which resets the runner.
bool Shell::loaded() const { return impl_->runner != nullptr; }

int Shell::run(const std::string& source, const std::string& name) {
  if (!loaded() || impl_->finished) return 1;
  return impl_->runSource(std::make_unique<Source>(name, source), false);
}

// Tries the shell's own commands first, then a trailing backslash, and only then compiles the
// text. A command answers 0, even a help request for an unknown name.
int Shell::runLine(const std::string& line, bool more_may_follow) {
  if (!loaded() || impl_->finished) return 1;
  Impl& s = *impl_;
  // For blank input both searches give npos; the word is then empty and b goes unused.
  size_t a = line.find_first_not_of(" \t\r\n");
  size_t b = line.find_last_not_of(" \t\r\n");
  std::string word = a == std::string::npos ? "" : line.substr(a, b - a + 1);
  std::string text;
  bool command = true;
  if (word == "help" || word == "classes") {
    text = word == "help" ? help() : classes();
  } else if (word.compare(0, 5, "help ") == 0 && word.find_first_of(" \t", 5) == std::string::npos) {
    // Only a single name gets here: "help a b" has a blank after position 5 and is compiled as
    // script text.
    std::string name = word.substr(5);
    text = helpOn(name);
    if (text.empty()) text = "help: no built-in, keyword or class is called '" + name + "'; type help for the language\n";
  } else {
    command = false;
  }
  if (command) {
    std::fputs(text.c_str(), s.options.out);
    std::fflush(s.options.out);
    ++s.repl_line;
    return 0;
  }
  // A backslash at the end of the last line joins the next one.
  if (more_may_follow && line.size() >= 2 && line.compare(line.size() - 2, 2, "\\\n") == 0) return incomplete;
  // An incomplete text leaves repl_line alone, because the caller passes the whole text again and
  // its first line must keep its number.
  uint32_t first = s.repl_line;
  int status = s.runSource(std::make_unique<Source>("<stdin>", line, first), true, more_may_follow);
  if (status == incomplete) return status;
  // Counts the lines used, whether the run succeeded or not: "a\n" adds 1, "a\nb" adds 2 and an
  // empty line adds 1.
  for (char c : line) s.repl_line += c == '\n';
  if (line.empty() || line.back() != '\n') ++s.repl_line;
  return status;
}

std::vector<std::string> Shell::completions(const std::string& word) const {
  const Impl& s = *impl_;
  std::vector<std::string> found;
  auto offer = [&](const std::string& name) {
    if (name.compare(0, word.size(), word) == 0) found.push_back(name);
  };
  // The last dot splits the word. The receiver is looked up as a global's name and not evaluated,
  // so an expression before the dot finds no methods.
  size_t dot = word.rfind('.');
  if (dot != std::string::npos) {
    // `x.` and the start of a method of x's class.
    std::string receiver = word.substr(0, dot);
    auto g = s.program.globals.find(receiver);
    // The runner may be null here, after a failed load or after finish().
    const Value* v = g != s.program.globals.end() && s.runner ? s.runner->global(g->second) : nullptr;
    const ClassInfo* c = v && v->kind == Kind::object ? s.bridge.classOf(v->obj) : nullptr;
    if (c)
      for (const Method& m : c->methods) offer(receiver + "." + m.name);
  } else {
    for (const char* k : keywordNames()) offer(k);
    for (const char* command : {"help", "classes"}) offer(command);
    for (const NameHelp& f : builtinFunctions()) offer(f.name);
    for (const auto& c : s.bridge.classes()) offer(c->name);
    for (const auto& f : s.program.function_index) offer(f.first);
    for (const std::string& g : s.program.global_names) offer(g);
  }
  // unique() drops only neighbouring duplicates, so the sort must come first; a name may be
  // offered by more than one list.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

int Shell::liveObjects() const {
  const Bridge& b = impl_->bridge;
  if (!b.loaded()) return static_cast<int>(b.moduleObjects());
  // Subtracted as signed numbers: 9 objects over a baseline of 6 give 3, and a count below the
  // baseline comes out negative rather than wrapping.
  return static_cast<int>(b.moduleObjects()) - static_cast<int>(b.baseline());
}

int Shell::finish() {
  Impl& s = *impl_;
  // Set before the work, so the destructor's call after an explicit one does nothing. The check's
  // verdict comes from the first call alone; later calls answer 0.
  if (s.finished) return 0;
  s.finished = true;
  // Nothing was loaded, so there is nothing to release, but a requested check counts as failed.
  if (!s.runner) return s.options.check ? 1 : 0;
  if (s.options.catch_interrupts) platform::releaseInterrupts();
  // A deliberate leak for the tests of the check: made now, released only
  // once the check has counted them, while the module is still loaded.
  std::vector<ZOM_Object*> leaked;
  if (!s.bridge.classes().empty())
    for (int i = 0; i < s.options.leak_for_test; ++i)
      if (ZOM_Object* o = s.bridge.make(*s.bridge.classes().front())) leaked.push_back(o);
  // The order matters: the runner goes while the program and the bridge still stand, and the
  // constants are destroyed through the bridge before the module is unloaded.
  s.runner.reset();
  for (ZOM_Object* c : s.program.constants) s.bridge.destroy(c);
  s.program.constants.clear();
  s.program.functions.clear();
  s.bridge.unload(leaked);
  int status = 0;
  if (s.options.check) {
    uint32_t alive = s.bridge.moduleObjects();
    // The difference from the count at construction: 2 then and 5 now reports 3.
    uint32_t host_alive = Bridge::hostObjects() - s.host_objects_before;
    if (alive == 0 && host_alive == 0) {
      std::fprintf(s.options.err, "ravlo-shell: check: no objects alive at exit\n");
    } else {
      std::fprintf(s.options.err, "ravlo-shell: check: %u plug-in object%s and %u host object%s still alive at exit\n",
                   alive, alive == 1 ? "" : "s", host_alive, host_alive == 1 ? "" : "s");
      status = 1;
    }
  }
  std::fflush(s.options.err);
  return status;
}

// Written by hand and not built from builtinFunctions() or keyword_help, so a new built-in must be
// added here too.
std::string Shell::help() const {
  return "ravlo-shell: big numbers through the ravlo plug-in.\n"
         "  x = BigInt(2) << 100        values: ints, doubles, \"strings\", BigInt, BigRat, BigFloat\n"
         "  q = BigRat(\"1/3\") + BigRat(\"1/6\")\n"
         "  f = BigFloat(2, 1000)       a BigFloat of 1000 bits\n"
         "  x.setBase(16); print x      methods from each class's table (see 'classes')\n"
         "  print a, b                  operators: ** - ! * / % + - << >> < <= > >= == != & ^ | && ||\n"
         "  if c { } else { }   while c { }   for i in 0..10 { }   break   continue\n"
         "  fn name(a, b) { return a + b }\n"
         "  save(f, \"file\")  load(\"file\")  read(\"file\")  classname(x)  digits(x)  time()\n"
         "  abs min max sign gcd lcm powmod isqrt factorial binomial isprime floor ceil round trunc num den\n"
         "  sqrt(x[, bits]) exp log sin cos atan pi(bits) e(bits): BigFloats rounded to nearest\n"
         "  _ is the value shown last; a line that ends early (an open bracket, block or\n"
         "  string, an operator or a comma at its end) goes on at the next prompt.\n"
         "  Tab completes names, and x.<Tab> x's methods; earlier lines come back with the\n"
         "  arrow keys, from one session to the next (~/.ravlo_history).\n"
         "  help NAME explains a built-in function, keyword or class; classes lists them.\n"
         "  Ctrl-C stops a running line, between two calls into the plug-in: one call (a\n"
         "  big product) cannot be cut short, and the line stops when it returns.\n"
         "  End with Ctrl-D.\n";
}

namespace {

// What `help NAME` says of each keyword.
struct KeywordHelp {
  const char* word;
  const char* help;
};
// Nothing ties this table to keywordNames(): a keyword without an entry here is unknown to
// helpOn(), unless a built-in or class has its name. The texts carry no final newline, as helpOn()
// adds it.
const KeywordHelp keyword_help[] = {
    {"if", "if c { ... } else if d { ... } else { ... }: runs the first block whose condition is true\n"
           "(not 0, not an empty string)"},
    {"else", "else: the other branch of an if"},
    {"while", "while c { ... }: runs the block while c is true"},
    {"for", "for i in a..b { ... }: runs the block for the ints i = a, a + 1, ..., b - 1"},
    {"in", "in: for i in a..b, the range of a for loop"},
    {"fn", "fn name(a, b) { ... }: defines a function at the top level; it sees its parameters and\n"
           "its own variables only, and gives back what return gives"},
    {"return", "return v: leaves a function with the value v (or with none)"},
    {"break", "break: leaves the innermost loop"},
    {"continue", "continue: goes on with the next pass of the innermost loop"},
    {"print", "print a, b, ...: prints the values on one line, separated by spaces"},
    {"help", "help: the language in short; help NAME: one built-in function, keyword or class"},
    {"classes", "classes: the plug-in's classes with their methods"},
    {"_", "_: the value the REPL showed last"},
};

}  // namespace

// The first match wins: built-ins, then keywords, then classes. A built-in without a help text is
// answered with its bare name.
std::string Shell::helpOn(const std::string& name) const {
  for (const NameHelp& f : builtinFunctions())
    if (name == f.name) return std::string(f.help && *f.help ? f.help : f.name) + "\n";
  for (const KeywordHelp& k : keyword_help)
    if (name == k.word) return std::string(k.help) + "\n";
  if (const ClassInfo* c = impl_->bridge.classNamed(name)) {
    std::string out = name + "(x) makes a " + name + " from an int, a double, a string or another number";
    // A class with a setPrecision setting also takes the bits as a second argument, so that form
    // is listed, once.
    for (const auto& setting : c->settings)
      if (setting.set->name == "setPrecision") {
        out += ";\n" + name + "(x, bits) at a precision of that many bits";
        break;
      }
    out += ". Its methods:\n";
    for (const Method& m : c->methods) out += "  " + ClassInfo::signature(m) + "\n";
    return out;
  }
  // Empty means unknown, which runLine() turns into its "no built-in" message.
  return std::string();
}

std::string Shell::classes() const {
  std::string out;
  for (const auto& c : impl_->bridge.classes()) {
    // Holds just the two numbers; the name is appended outside it, so a long one is not cut. A
    // priority of 16 shows as 0x0010.
    char head[96];
    std::snprintf(head, sizeof head, " (class %u, priority 0x%04x)\n", c->id, c->priority);
    out += c->name + head;
    for (const Method& m : c->methods) out += "  " + ClassInfo::signature(m) + "\n";
  }
  return out;
}
