// What an operator costs through the table of the loaded plug-in, beside the
// GMP call it makes. Each pair runs the same arithmetic once by raw GMP and
// once as a host calls it: position 50 (zomOperatorI) or 36 (zomOperator).
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdio>
#include <cstdlib>

#include "host/host.h"
#include "host/host_string.h"
#include "host/plugin_loader.h"
#include "interface/object.h"

namespace {

template <class R, class... A>
R callAt(void* object, int pos, A... args) {
  using Fn = R (*)(void*, A...);
  return reinterpret_cast<Fn>((*reinterpret_cast<void***>(object))[pos])(object, args...);
}

struct Loaded {
  Host host;
  PluginLoader plugin;
  Loaded() {
    if (!plugin.open(defaultPluginPath())) {
      std::fprintf(stderr, "%s\n", plugin.error().c_str());
      std::exit(1);
    }
    plugin.init(&host);
  }
  ZOM_Object* make(const char* name) {
    ZOM_Object* templ = host.zomGetClassTemplateByID(host.zomGetClassIDByName(name));
    return templ ? callAt<ZOM_Object*>(templ, 3) : nullptr;
  }
};

Loaded& loaded() {
  static Loaded* instance = new Loaded();
  return *instance;
}

// Sets an object from decimal text through ZOM_OP_ASSIGN with a string.
void assignText(ZOM_Object* object, const char* text) {
  HostString s;
  s.copy(text);
  ZOM_Value record;
  callAt<void>(object, 36, int32_t{ZOM_OP_ASSIGN}, static_cast<ZOM_Object*>(&s), &record);
}

const char* kDigits = "123456789012345678901234567890123456789012345678901234567890";

void RawMpzAddUi(benchmark::State& state) {
  mpz_t v;
  mpz_init_set_str(v, kDigits, 10);
  for (auto _ : state) {
    mpz_add_ui(v, v, 5);
    benchmark::DoNotOptimize(v->_mp_d);
  }
  mpz_clear(v);
}
BENCHMARK(RawMpzAddUi);

void BigIntAddIntByTable(benchmark::State& state) {
  ZOM_Object* a = loaded().make("BigInt");
  assignText(a, kDigits);
  ZOM_Value record;
  for (auto _ : state) callAt<void>(a, 50, int32_t{ZOM_OP_ADD}, int32_t{5}, &record);
  callAt<void>(a, 0, 1u);
}
BENCHMARK(BigIntAddIntByTable);

void RawMpzMul(benchmark::State& state) {
  mpz_t v, w;
  mpz_init_set_str(v, kDigits, 10);
  mpz_init_set_str(w, kDigits, 10);
  mpz_t keep;
  mpz_init_set(keep, v);
  for (auto _ : state) {
    mpz_mul(v, v, w);
    mpz_set(v, keep);
  }
  mpz_clears(v, w, keep, nullptr);
}
BENCHMARK(RawMpzMul);

void BigIntMulBigIntByTable(benchmark::State& state) {
  ZOM_Object* a = loaded().make("BigInt");
  ZOM_Object* b = loaded().make("BigInt");
  ZOM_Object* keep = loaded().make("BigInt");
  assignText(a, kDigits);
  assignText(b, kDigits);
  assignText(keep, kDigits);
  ZOM_Value record;
  for (auto _ : state) {
    callAt<void>(a, 36, int32_t{ZOM_OP_MUL}, b, &record);
    callAt<void>(a, 36, int32_t{ZOM_OP_ASSIGN}, keep, &record);
  }
  for (ZOM_Object* o : {a, b, keep}) callAt<void>(o, 0, 1u);
}
BENCHMARK(BigIntMulBigIntByTable);

void RawMpzCmpSi(benchmark::State& state) {
  mpz_t v;
  mpz_init_set_str(v, kDigits, 10);
  for (auto _ : state) benchmark::DoNotOptimize(mpz_cmp_si(v, 7));
  mpz_clear(v);
}
BENCHMARK(RawMpzCmpSi);

void BigIntCompareIntByTable(benchmark::State& state) {
  ZOM_Object* a = loaded().make("BigInt");
  assignText(a, kDigits);
  ZOM_Value record;
  for (auto _ : state) {
    callAt<void>(a, 50, int32_t{ZOM_OP_CLT}, int32_t{7}, &record);
    benchmark::DoNotOptimize(record.value.i);
  }
  callAt<void>(a, 0, 1u);
}
BENCHMARK(BigIntCompareIntByTable);

void RawMpqAdd(benchmark::State& state) {
  mpq_t v, w;
  mpq_inits(v, w, nullptr);
  mpq_set_ui(w, 1, 3);
  for (auto _ : state) {
    mpq_add(v, v, w);
    mpq_sub(v, v, w);
  }
  mpq_clears(v, w, nullptr);
}
BENCHMARK(RawMpqAdd);

void BigRatAddBigRatByTable(benchmark::State& state) {
  ZOM_Object* a = loaded().make("BigRat");
  ZOM_Object* b = loaded().make("BigRat");
  assignText(b, "1/3");
  ZOM_Value record;
  for (auto _ : state) {
    callAt<void>(a, 36, int32_t{ZOM_OP_ADD}, b, &record);
    callAt<void>(a, 36, int32_t{ZOM_OP_SUB}, b, &record);
  }
  for (ZOM_Object* o : {a, b}) callAt<void>(o, 0, 1u);
}
BENCHMARK(BigRatAddBigRatByTable);

void RawMpfMulUi(benchmark::State& state) {
  mpf_t v;
  mpf_init_set_d(v, 1.5);
  for (auto _ : state) {
    mpf_mul_ui(v, v, 3);
    mpf_div_ui(v, v, 3);
  }
  mpf_clear(v);
}
BENCHMARK(RawMpfMulUi);

void BigFloatMulIntByTable(benchmark::State& state) {
  ZOM_Object* a = loaded().make("BigFloat");
  assignText(a, "1.5");
  ZOM_Value record;
  for (auto _ : state) {
    callAt<void>(a, 50, int32_t{ZOM_OP_MUL}, int32_t{3}, &record);
    callAt<void>(a, 50, int32_t{ZOM_OP_DIV}, int32_t{3}, &record);
  }
  callAt<void>(a, 0, 1u);
}
BENCHMARK(BigFloatMulIntByTable);

void BigIntToString(benchmark::State& state) {
  ZOM_Object* a = loaded().make("BigInt");
  assignText(a, kDigits);
  HostString s;
  for (auto _ : state) benchmark::DoNotOptimize(callAt<uint32_t>(a, 48, static_cast<ZOM_String*>(&s)));
  callAt<void>(a, 0, 1u);
}
BENCHMARK(BigIntToString);

}  // namespace

BENCHMARK_MAIN();
