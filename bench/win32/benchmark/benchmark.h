// What the operator benchmark uses of Google Benchmark, for the Windows
// build, which has no Google Benchmark: rows registered by name, run once
// each in order (Iterations(1)), chosen with --benchmark_filter=REGEX, and
// a line per row with its counters. The summary table is the benchmark's own.
#pragma once

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace benchmark {

enum TimeUnit { kMillisecond };

class State {
 public:
  // What the loop variable holds: nothing, and nothing to warn about.
  struct __attribute__((unused)) Value {};
  struct Iterator {
    bool more;
    bool operator!=(const Iterator& other) const { return more != other.more; }
    void operator++() { more = false; }
    Value operator*() const { return Value(); }
  };
  Iterator begin() { return {true}; }
  Iterator end() { return {false}; }
  void SkipWithError(const char* message) { error = message; }

  std::map<std::string, double> counters;
  std::string error;
};

class Benchmark {
 public:
  Benchmark(std::string name, std::function<void(State&)> run) : name_(std::move(name)), run_(std::move(run)) {}
  Benchmark* Iterations(int) { return this; }
  Benchmark* Unit(TimeUnit) { return this; }
  const std::string& name() const { return name_; }
  void run(State& state) const { run_(state); }

 private:
  std::string name_;
  std::function<void(State&)> run_;
};

inline std::vector<Benchmark>& registered() {
  static std::vector<Benchmark> all;
  return all;
}
inline std::string& filter() {
  static std::string pattern = ".";
  return pattern;
}

template <class F>
Benchmark* RegisterBenchmark(const char* name, F run) {
  registered().emplace_back(name, std::function<void(State&)>(run));
  return &registered().back();
}

// Takes --benchmark_filter=REGEX out of the arguments; ignores other
// --benchmark_ options.
inline void Initialize(int* argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    const char* prefix = "--benchmark_filter=";
    if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
      filter() = argv[i] + std::strlen(prefix);
    else if (std::strncmp(argv[i], "--benchmark_", 12) != 0)
      argv[kept++] = argv[i];
  }
  *argc = kept;
}

inline void RunSpecifiedBenchmarks() {
  const std::regex pattern(filter());
  for (const Benchmark& b : registered()) {
    if (!std::regex_search(b.name(), pattern)) continue;
    State state;
    b.run(state);
    std::printf("%-40s", b.name().c_str());
    if (!state.error.empty()) std::printf(" ERROR: %s", state.error.c_str());
    for (const auto& [name, value] : state.counters) std::printf(" %s=%.4g", name.c_str(), value);
    std::printf("\n");
    std::fflush(stdout);
  }
}

inline void Shutdown() {}

// Memory as the compiler sees it is written here: no load or store moves
// across it.
inline void ClobberMemory() { asm volatile("" : : : "memory"); }

}  // namespace benchmark
