#include "shell/shell.h"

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

  ShellOptions options;
  Bridge bridge;
  Program program;
  std::unique_ptr<Runner> runner;
  uint32_t host_objects_before = 0;
  uint32_t repl_line = 1;
  bool finished = false;

  int runSource(std::unique_ptr<Source> source, bool repl) {
    const Source& src = *source;
    program.sources.push_back(std::move(source));
    try {
      std::unique_ptr<Unit> unit = compile(program, bridge, src, repl);
      runner->run(*unit);
      std::fflush(options.out);
      return 0;
    } catch (const ScriptError& error) {
      std::fflush(options.out);
      printError(options.err, error);
      return 1;
    }
  }
};

Shell::Shell(const ShellOptions& options) : impl_(std::make_unique<Impl>(options)) {
  Impl& s = *impl_;
  s.host_objects_before = Bridge::hostObjects();
  const char* path = options.plugin_path ? options.plugin_path : defaultPluginPath();
  if (!s.bridge.load(path)) {
    std::fprintf(options.err, "ravlo-shell: cannot load the plug-in %s: %s\n", path, s.bridge.error().c_str());
    return;
  }
  s.runner = std::make_unique<Runner>(s.bridge, s.program, options.out, options.err, options.step_limit,
                                      options.size_limit);
  if (options.catch_interrupts) platform::catchInterrupts(&s.runner->tick());
}

Shell::~Shell() { finish(); }

bool Shell::loaded() const { return impl_->runner != nullptr; }

int Shell::run(const std::string& source, const std::string& name) {
  if (!loaded() || impl_->finished) return 1;
  return impl_->runSource(std::make_unique<Source>(name, source), false);
}

int Shell::runLine(const std::string& line) {
  if (!loaded() || impl_->finished) return 1;
  Impl& s = *impl_;
  size_t a = line.find_first_not_of(" \t\r\n");
  size_t b = line.find_last_not_of(" \t\r\n");
  std::string word = a == std::string::npos ? "" : line.substr(a, b - a + 1);
  if (word == "help" || word == "classes") {
    std::string text = word == "help" ? help() : classes();
    std::fputs(text.c_str(), s.options.out);
    std::fflush(s.options.out);
    ++s.repl_line;
    return 0;
  }
  uint32_t first = s.repl_line;
  for (char c : line) s.repl_line += c == '\n';
  if (line.empty() || line.back() != '\n') ++s.repl_line;
  return s.runSource(std::make_unique<Source>("<stdin>", line, first), true);
}

int Shell::liveObjects() const {
  const Bridge& b = impl_->bridge;
  if (!b.loaded()) return static_cast<int>(b.moduleObjects());
  return static_cast<int>(b.moduleObjects()) - static_cast<int>(b.baseline());
}

int Shell::finish() {
  Impl& s = *impl_;
  if (s.finished) return 0;
  s.finished = true;
  if (!s.runner) return s.options.check ? 1 : 0;
  if (s.options.catch_interrupts) platform::releaseInterrupts();
  // A deliberate leak for the tests of the check: made now, released only
  // once the check has counted them, while the module is still loaded.
  std::vector<ZOM_Object*> leaked;
  if (!s.bridge.classes().empty())
    for (int i = 0; i < s.options.leak_for_test; ++i)
      if (ZOM_Object* o = s.bridge.make(*s.bridge.classes().front())) leaked.push_back(o);
  s.runner.reset();
  for (ZOM_Object* c : s.program.constants) s.bridge.destroy(c);
  s.program.constants.clear();
  s.program.functions.clear();
  s.bridge.unload(leaked);
  int status = 0;
  if (s.options.check) {
    uint32_t alive = s.bridge.moduleObjects();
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

std::string Shell::help() const {
  return "ravlo-shell: big numbers through the ravlo plug-in.\n"
         "  x = BigInt(2) << 100        values: ints, doubles, \"strings\", BigInt, BigRat, BigFloat\n"
         "  q = BigRat(\"1/3\") + BigRat(\"1/6\")\n"
         "  f = BigFloat(2, 1000)       a BigFloat of 1000 bits\n"
         "  x.setBase(16); print x      methods from each class's table (see 'classes')\n"
         "  print a, b                  operators: ** - ! * / % + - << >> < <= > >= == != & ^ | && ||\n"
         "  if c { } else { }   while c { }   for i in 0..10 { }   break   continue\n"
         "  fn name(a, b) { return a + b }\n"
         "  save(f, \"file\")  load(\"file\")  classname(x)  digits(x)  time()\n"
         "  help, classes; Ctrl-C stops a running line; end with Ctrl-D.\n";
}

std::string Shell::classes() const {
  std::string out;
  for (const auto& c : impl_->bridge.classes()) {
    char head[96];
    std::snprintf(head, sizeof head, " (class %u, priority 0x%04x)\n", c->id, c->priority);
    out += c->name + head;
    for (const Method& m : c->methods) out += "  " + ClassInfo::signature(m) + "\n";
  }
  return out;
}
