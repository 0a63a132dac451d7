// What the shell adds to a statement. A script loop of in-place statements on
// small BigInts runs beside the same operator calls made by table position
// from C++; the difference is the shell's share. A second loop,
// x = (x * a + c) % m, shows that the temporaries of an expression are made
// once: the steady state allocates nothing, neither from GMP nor from the heap.
//
// The shell loads build/ravlo.so; the direct calls go to a copy of it in a
// temporary file, loaded into our own host, so that each has its own module.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

#include <gmp.h>
#include <unistd.h>

#include "bench/allocation_counter.h"
#include "host/host.h"
#include "host/host_string.h"
#include "host/plugin_loader.h"
#include "interface/object.h"
#include "shell/shell.h"
#include "tests/support/positions.h"

namespace {

enum : int {
  kDestroy = pos_zomDestroy,
  kNewObject = pos_zomNewObject,
  kOperator = pos_zomOperator,
  kOperatorI = pos_zomOperatorI,
};

template <class R, class... A>
R callAt(void* object, int pos, A... args) {
  using Fn = R (*)(void*, A...);
  return reinterpret_cast<Fn>((*reinterpret_cast<void***>(object))[pos])(object, args...);
}

std::FILE* devNull() {
  static std::FILE* f = std::fopen("/dev/null", "w");
  return f;
}

// The shell under test, printing nowhere.
Shell& theShell() {
  static Shell* s = [] {
    ShellOptions options;
    options.out = devNull();
    options.err = stderr;
    auto* made = new Shell(options);
    if (!made->loaded()) {
      std::fprintf(stderr, "the shell could not load the plug-in\n");
      std::exit(1);
    }
    return made;
  }();
  return *s;
}

// The reference: a second copy of the module in our host.
struct Direct {
  Host host;
  PluginLoader plugin;
  std::string path;
  Direct() {
    path = std::string("/tmp/ravlo-bench-") + std::to_string(getpid()) + ".so";
    {
      std::ifstream from(defaultPluginPath(), std::ios::binary);
      std::ofstream to(path, std::ios::binary);
      to << from.rdbuf();
    }
    if (!plugin.open(path)) {
      std::fprintf(stderr, "%s\n", plugin.error().c_str());
      std::exit(1);
    }
    plugin.init(&host);
  }
  ~Direct() { std::remove(path.c_str()); }
  ZOM_Object* bigInt(const char* digits) {
    ZOM_Object* object = bigInt(0);
    HostString text;
    text.copy(digits);
    ZOM_Value record;
    callAt<void>(object, kOperator, int32_t{ZOM_OP_ASSIGN}, static_cast<ZOM_Object*>(&text), &record);
    return object;
  }
  ZOM_Object* bigInt(int32_t v) {
    ZOM_Object* templ = host.zomGetClassTemplateByID(host.zomGetClassIDByName("BigInt"));
    ZOM_Object* object = callAt<ZOM_Object*>(templ, kNewObject);
    ZOM_Value record;
    callAt<void>(object, kOperatorI, int32_t{ZOM_OP_ASSIGN}, v, &record);
    return object;
  }
};

Direct& direct() {
  static Direct* d = new Direct();
  return *d;
}

// The loop body: eight in-place statements that leave x as it was, and the
// nine table calls the shell makes for them (see --trace).
constexpr int kStatementsPerPass = 8;
constexpr int kPasses = 10000;

std::string inPlaceScript(int passes) {
  return "x = BigInt(12345)\ny = BigInt(678)\nfor i in 0.." + std::to_string(passes) +
         " {\n"
         "  x += 7\n  x -= 7\n  x *= 3\n  x /= 3\n"
         "  x += y\n  x -= y\n  x *= y\n  x /= y\n"
         "}\n";
}

void directPass(ZOM_Object* x, ZOM_Object* y, ZOM_Value* record) {
  callAt<void>(x, kOperatorI, int32_t{ZOM_OP_ADD}, int32_t{7}, record);
  callAt<void>(x, kOperatorI, int32_t{ZOM_OP_SUB}, int32_t{7}, record);
  callAt<void>(x, kOperatorI, int32_t{ZOM_OP_MUL}, int32_t{3}, record);
  callAt<void>(x, kOperatorI, int32_t{ZOM_OP_DIV}, int32_t{3}, record);
  callAt<void>(x, kOperator, int32_t{ZOM_OP_ADD}, y, record);
  callAt<void>(x, kOperator, int32_t{ZOM_OP_SUB}, y, record);
  callAt<void>(x, kOperator, int32_t{ZOM_OP_MUL}, y, record);
  // The shell asks an object divisor whether it is zero before dividing.
  callAt<void>(y, kOperatorI, int32_t{ZOM_OP_CEQ}, int32_t{0}, record);
  if (record->value.i == 0) callAt<void>(x, kOperator, int32_t{ZOM_OP_DIV}, y, record);
}

void runScript(const std::string& source, benchmark::State& state) {
  if (theShell().run(source, "bench") != 0) state.SkipWithError("the script failed");
}

double perStatement(benchmark::State& state) {
  return static_cast<double>(state.iterations()) * kPasses * kStatementsPerPass;
}

// The shell alone: ns per statement (loop included).
void ShellInPlaceStatements(benchmark::State& state) {
  const std::string script = inPlaceScript(kPasses);
  for (auto _ : state) runScript(script, state);
  state.counters["ns_per_statement"] =
      benchmark::Counter(perStatement(state), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ShellInPlaceStatements)->Unit(benchmark::kMicrosecond);

// The same calls by table position.
void DirectInPlaceCalls(benchmark::State& state) {
  ZOM_Object* x = direct().bigInt(12345);
  ZOM_Object* y = direct().bigInt(678);
  ZOM_Value record;
  for (auto _ : state)
    for (int i = 0; i < kPasses; ++i) directPass(x, y, &record);
  state.counters["ns_per_statement"] =
      benchmark::Counter(perStatement(state), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  callAt<void>(x, kDestroy, 1u);
  callAt<void>(y, kDestroy, 1u);
}
BENCHMARK(DirectInPlaceCalls)->Unit(benchmark::kMicrosecond);

// Both in turn within each iteration, so that the two figures see the same
// machine: the shell's share is the difference per statement.
void ShellShareInterleaved(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string script = inPlaceScript(kPasses);
  ZOM_Object* x = direct().bigInt(12345);
  ZOM_Object* y = direct().bigInt(678);
  ZOM_Value record;
  Clock::duration in_shell{}, in_calls{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    runScript(script, state);
    auto t1 = Clock::now();
    for (int i = 0; i < kPasses; ++i) directPass(x, y, &record);
    auto t2 = Clock::now();
    in_shell += t1 - t0;
    in_calls += t2 - t1;
  }
  const double statements = perStatement(state);
  const double shell_ns = std::chrono::duration<double, std::nano>(in_shell).count() / statements;
  const double calls_ns = std::chrono::duration<double, std::nano>(in_calls).count() / statements;
  state.counters["shell_ns"] = shell_ns;
  state.counters["direct_ns"] = calls_ns;
  state.counters["share_ns"] = shell_ns - calls_ns;
  callAt<void>(x, kDestroy, 1u);
  callAt<void>(y, kDestroy, 1u);
}
BENCHMARK(ShellShareInterleaved)->Unit(benchmark::kMillisecond);

// x = (x * a + c) % m with 64-bit constants: every pass past the first few
// must allocate nothing. Runs of n and 2n passes are counted; their
// difference is what n steady passes allocate.
std::string lcgScript(int passes) {
  return "x = BigInt(1)\na = 6364136223846793005\nc = 1442695040888963407\nm = BigInt(1) << 64\n"
         "for i in 0.." +
         std::to_string(passes) + " {\n  x = (x * a + c) % m\n}\n";
}

AllocationCounts countRun(const std::string& source, benchmark::State& state) {
  AllocationCounts before = allocationCounts();
  runScript(source, state);
  AllocationCounts after = allocationCounts();
  return {after.heap - before.heap, after.gmp - before.gmp};
}

constexpr int kLcgPasses = 10000;

void TemporariesAllocateNothing(benchmark::State& state) {
  const std::string once = lcgScript(kLcgPasses);
  const std::string twice = lcgScript(2 * kLcgPasses);
  for (auto _ : state) runScript(once, state);
  state.counters["ns_per_statement"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kLcgPasses, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

  countRun(twice, state);  // whatever a longer run grows once
  AllocationCounts n = countRun(once, state);
  AllocationCounts n2 = countRun(twice, state);
  auto perPass = [](uint64_t more, uint64_t fewer) {
    return (static_cast<double>(more) - static_cast<double>(fewer)) / kLcgPasses;
  };
  state.counters["run_allocs"] = static_cast<double>(n.total());
  state.counters["steady_heap_allocs"] = perPass(n2.heap, n.heap);
  state.counters["steady_gmp_allocs"] = perPass(n2.gmp, n.gmp);
}
BENCHMARK(TemporariesAllocateNothing)->Unit(benchmark::kMillisecond);

// The same statement as the shell runs it in its steady state (see
// --trace): the first operator fills a temporary from x, the others work on
// it in place, the divisor is tested for zero, and x takes the temporary over
// by exchanging objects.
void directLcgPass(ZOM_Object*& x, ZOM_Object* a, ZOM_Object* c, ZOM_Object* m, ZOM_Object*& t,
                   ZOM_Value* record) {
  callAt<void>(t, kOperator, int32_t{ZOM_OP_ASSIGN}, x, record);
  callAt<void>(t, kOperator, int32_t{ZOM_OP_MUL}, a, record);
  callAt<void>(t, kOperator, int32_t{ZOM_OP_ADD}, c, record);
  callAt<void>(m, kOperatorI, int32_t{ZOM_OP_CEQ}, int32_t{0}, record);
  if (record->value.i != 0) return;
  callAt<void>(t, kOperator, int32_t{ZOM_OP_MOD}, m, record);
  std::swap(x, t);
}

// The statement through the shell and by direct calls, in turn.
void LcgShareInterleaved(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string script = lcgScript(kLcgPasses);
  Direct& d = direct();
  ZOM_Object* x = d.bigInt(1);
  ZOM_Object* a = d.bigInt("6364136223846793005");
  ZOM_Object* c = d.bigInt("1442695040888963407");
  ZOM_Object* m = d.bigInt("18446744073709551616");
  ZOM_Object* t = d.bigInt(0);
  ZOM_Value record;
  Clock::duration in_shell{}, in_calls{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    runScript(script, state);
    auto t1 = Clock::now();
    for (int i = 0; i < kLcgPasses; ++i) directLcgPass(x, a, c, m, t, &record);
    auto t2 = Clock::now();
    in_shell += t1 - t0;
    in_calls += t2 - t1;
  }
  const double statements = static_cast<double>(state.iterations()) * kLcgPasses;
  const double shell_ns = std::chrono::duration<double, std::nano>(in_shell).count() / statements;
  const double calls_ns = std::chrono::duration<double, std::nano>(in_calls).count() / statements;
  state.counters["shell_ns"] = shell_ns;
  state.counters["direct_ns"] = calls_ns;
  state.counters["share_ns"] = shell_ns - calls_ns;
  for (ZOM_Object* o : {x, a, c, m, t}) callAt<void>(o, kDestroy, 1u);
}
BENCHMARK(LcgShareInterleaved)->Unit(benchmark::kMillisecond);

// The math library's goals beside C calling GMP, in turn within each
// iteration: W1 prints 100000! (mpz_fac_ui and mpz_get_str), W5 prints the
// square root of 2 at 100,000 bits to its 30,103 digits (mpf_sqrt and
// mpf_get_str). Both print to /dev/null; the ratios are shell / GMP.
void gmpFactorialText() {
  mpz_t f;
  mpz_init(f);
  mpz_fac_ui(f, 100000);
  char* text = mpz_get_str(nullptr, 10, f);
  std::fputs(text, devNull());
  std::fputc('\n', devNull());
  void (*release)(void*, size_t) = nullptr;
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(text, std::strlen(text) + 1);
  mpz_clear(f);
}

void gmpSqrtText() {
  mpf_t x;
  mpf_init2(x, 100000);
  mpf_set_ui(x, 2);
  mpf_sqrt(x, x);
  mp_exp_t exponent = 0;
  char* text = mpf_get_str(nullptr, &exponent, 10, 30103, x);
  std::fputs(text, devNull());
  std::fputc('\n', devNull());
  void (*release)(void*, size_t) = nullptr;
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(text, std::strlen(text) + 1);
  mpf_clear(x);
}

void MathGoalsInterleaved(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string w1 = "print factorial(100000)\n";
  const std::string w5 = "x = sqrt(BigFloat(2, 100000))\nx.setDigits(30103)\nprint x\n";
  Clock::duration shell_w1{}, gmp_w1{}, shell_w5{}, gmp_w5{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    runScript(w1, state);
    auto t1 = Clock::now();
    gmpFactorialText();
    auto t2 = Clock::now();
    runScript(w5, state);
    auto t3 = Clock::now();
    gmpSqrtText();
    auto t4 = Clock::now();
    shell_w1 += t1 - t0;
    gmp_w1 += t2 - t1;
    shell_w5 += t3 - t2;
    gmp_w5 += t4 - t3;
  }
  auto ms = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
  };
  state.counters["w1_shell_ms"] = ms(shell_w1);
  state.counters["w1_gmp_ms"] = ms(gmp_w1);
  state.counters["w1_ratio"] = ms(shell_w1) / ms(gmp_w1);
  state.counters["w5_shell_ms"] = ms(shell_w5);
  state.counters["w5_gmp_ms"] = ms(gmp_w5);
  state.counters["w5_ratio"] = ms(shell_w5) / ms(gmp_w5);
}
BENCHMARK(MathGoalsInterleaved)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  countGmpAllocations();  // before any module is loaded
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
