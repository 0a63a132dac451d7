// What the plug-in costs beside raw GMP, measured side by side. Every row
// runs the same work three ways on equal operands, interleaved in short
// batches on one CPU:
//   ours   the plug-in's object, called by table position as a host does
//          (a method entry for "setString");
//   floor  an object of build/ravlo-floor.so, or ravlo-floor.dll
//          (bench/floor_object.cpp): the same header and position, one
//          switch, the same GMP calls: the cost of any call by position into
//          a shared object;
//   gmp    the GMP calls themselves.
// Each round times one batch of each, in rotating order; a row reports the
// medians per operation and the medians of the paired ratios, so that the
// load of a shared machine falls on all three alike.
//
// Allocations (on Linux; bench/operators_process.h): the system GMP's
// memory functions (raw GMP's) and the C heap (malloc, calloc, realloc,
// replaced in this program, through which the plug-in's own GMP allocates)
// are counted per operation. An in-place operator with an int operand may
// allocate nothing beyond what GMP itself does; if one does, the program
// fails.
//
// The same program runs on Windows against ravlo.dll (make bench-win32),
// where raw GMP is the static GMP linked into this program, and the floor a
// DLL of its own with another.
//
// After Google Benchmark's own table comes the summary (docs/performance.md
// holds one) with the goals checked.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/operators_process.h"
#include "host/host.h"
#include "host/host_string.h"
#include "host/library.h"
#include "host/memory_stream.h"
#include "host/plugin_loader.h"
#include "interface/object.h"
#include "tests/support/positions.h"

namespace {

// --- the three contestants ---

// A table position, called as members are (ZOM_MEMBER_CALL: thiscall on
// 32-bit Windows); method entries are plain functions.
template <class R, class... A>
R callAt(void* object, int pos, A... args) {
  using Fn = R(ZOM_MEMBER_CALL*)(void*, A...);
  return reinterpret_cast<Fn>((*reinterpret_cast<void***>(object))[pos])(object, args...);
}

struct Plugins {
  Host host;
  PluginLoader plugin;
  void* floor = nullptr;
  void* (*floorInt)() = nullptr;
  void* (*floorRat)() = nullptr;
  void* (*floorFloat)() = nullptr;
  void* floorSetString[3] = {};

  Plugins() {
    if (!plugin.open(defaultPluginPath())) {
      std::fprintf(stderr, "%s\n", plugin.error().c_str());
      std::exit(1);
    }
    plugin.init(&host);
    std::string error;
    floor = library::open(RAVLO_FLOOR_PATH, error);
    if (!floor) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    floorInt = reinterpret_cast<void* (*)()>(library::symbol(floor, "floor_new_int"));
    floorRat = reinterpret_cast<void* (*)()>(library::symbol(floor, "floor_new_rat"));
    floorFloat = reinterpret_cast<void* (*)()>(library::symbol(floor, "floor_new_float"));
    floorSetString[0] = library::symbol(floor, "floor_int_set_string");
    floorSetString[1] = library::symbol(floor, "floor_rat_set_string");
    floorSetString[2] = library::symbol(floor, "floor_float_set_string");
    if (!floorInt || !floorRat || !floorFloat || !floorSetString[0] || !floorSetString[1] || !floorSetString[2]) {
      std::fprintf(stderr, "%s lacks its entry points\n", RAVLO_FLOOR_PATH);
      std::exit(1);
    }
  }
  ZOM_Object* make(const char* name) {
    ZOM_Object* templ = host.zomGetClassTemplateByID(host.zomGetClassIDByName(name));
    ZOM_Object* made = templ ? callAt<ZOM_Object*>(templ, pos_zomNewObject) : nullptr;
    if (!made) std::exit(1);
    return made;
  }
};

Plugins& plugins() {
  static Plugins* instance = new Plugins();
  return *instance;
}

// Both the plug-in's objects and the floor's begin with the header and then
// the GMP value (the floor's BigFloat keeps `digits` after two mpf_t too).
struct Header {
  void* table;
  uint32_t classID;
  uint32_t validity;
};
mpz_ptr zOf(void* o) { return reinterpret_cast<__mpz_struct*>(static_cast<char*>(o) + sizeof(Header)); }
mpq_ptr qOf(void* o) { return reinterpret_cast<__mpq_struct*>(static_cast<char*>(o) + sizeof(Header)); }
mpf_ptr fOf(void* o) { return reinterpret_cast<__mpf_struct*>(static_cast<char*>(o) + sizeof(Header)); }
int32_t& digitsOf(void* o) {
  return *reinterpret_cast<int32_t*>(static_cast<char*>(o) + sizeof(Header) + 2 * sizeof(__mpf_struct));
}

void* methodEntry(ZOM_Object* o, const char* name) {
  uint32_t count = callAt<uint32_t>(o, pos_zomMethodGetNum);
  const char** names = callAt<const char**>(o, pos_zomMethodGetNames);
  void** entries = callAt<void**>(o, pos_zomMethodGetAdr);
  for (uint32_t i = 0; i < count; ++i)
    if (std::strcmp(names[i], name) == 0) return entries[i];
  std::exit(1);
}

// --- operands ---

gmp_randstate_t& random() {
  static gmp_randstate_t state;
  static bool ready = false;
  if (!ready) {
    gmp_randinit_default(state);
    gmp_randseed_ui(state, 20261222);
    ready = true;
  }
  return state;
}

// A random integer of exactly `limbs` limbs, odd, positive.
void randomInteger(mpz_ptr z, int limbs) {
  mpz_urandomb(z, random(), static_cast<mp_bitcnt_t>(limbs) * GMP_NUMB_BITS);
  mpz_setbit(z, static_cast<mp_bitcnt_t>(limbs) * GMP_NUMB_BITS - 1);
  mpz_setbit(z, 0);
}

// A canonical fraction with both parts of `limbs` limbs. From 100,000 limbs
// the denominator is a power of two over the odd numerator, which is
// canonical without a gcd: a random one would take seconds to build and to
// add, for no more light on the plug-in.
void randomFraction(mpq_ptr q, int limbs) {
  randomInteger(mpq_numref(q), limbs);
  if (limbs >= 100000) {
    mpz_set_ui(mpq_denref(q), 0);
    mpz_setbit(mpq_denref(q), static_cast<mp_bitcnt_t>(limbs) * GMP_NUMB_BITS - 1);
    return;
  }
  randomInteger(mpq_denref(q), limbs);
  mpq_canonicalize(q);
}

// A value of `limbs` limbs of mantissa at a precision of as many limbs,
// around 1.
void randomFloat(mpf_ptr f, int limbs) {
  mpf_set_prec(f, static_cast<mp_bitcnt_t>(limbs) * GMP_NUMB_BITS);
  mpz_t m;
  mpz_init(m);
  randomInteger(m, limbs);
  mpf_set_z(f, m);
  mpf_div_2exp(f, f, static_cast<mp_bitcnt_t>(limbs) * GMP_NUMB_BITS - 1);
  mpz_clear(m);
}

// Three of each, equal value by value: [0] the left operand, [1] the right
// one, [2] a copy of the left to restore it.
struct Ints {
  ZOM_Object* ours[3];
  void* floor[3];
  mpz_t gmp[3];
  explicit Ints(int limbs) {
    for (int i = 0; i < 3; ++i) {
      ours[i] = plugins().make("BigInt");
      floor[i] = plugins().floorInt();
      mpz_init(gmp[i]);
    }
    randomInteger(gmp[0], limbs);
    randomInteger(gmp[1], limbs);
    mpz_set(gmp[2], gmp[0]);
    for (int i = 0; i < 3; ++i) {
      mpz_set(zOf(ours[i]), gmp[i]);
      mpz_set(zOf(floor[i]), gmp[i]);
    }
  }
  ~Ints() {
    for (int i = 0; i < 3; ++i) {
      callAt<void>(ours[i], pos_zomDestroy, 1u);
      callAt<void>(floor[i], pos_zomDestroy, 1u);
      mpz_clear(gmp[i]);
    }
  }
};

struct Rats {
  ZOM_Object* ours[3];
  void* floor[3];
  mpq_t gmp[3];
  mpq_t scratch;
  explicit Rats(int limbs) {
    for (int i = 0; i < 3; ++i) {
      ours[i] = plugins().make("BigRat");
      floor[i] = plugins().floorRat();
      mpq_init(gmp[i]);
    }
    mpq_init(scratch);
    randomFraction(gmp[0], limbs);
    randomFraction(gmp[1], limbs);
    mpq_set(gmp[2], gmp[0]);
    // Canonical values written in place, as the operators leave them.
    for (int i = 0; i < 3; ++i) {
      mpq_set(qOf(ours[i]), gmp[i]);
      mpq_set(qOf(floor[i]), gmp[i]);
    }
  }
  ~Rats() {
    for (int i = 0; i < 3; ++i) {
      callAt<void>(ours[i], pos_zomDestroy, 1u);
      callAt<void>(floor[i], pos_zomDestroy, 1u);
      mpq_clear(gmp[i]);
    }
    mpq_clear(scratch);
  }
};

struct Floats {
  ZOM_Object* ours[3];
  void* floor[3];
  mpf_t gmp[3];
  explicit Floats(int limbs) {
    for (int i = 0; i < 3; ++i) {
      ours[i] = plugins().make("BigFloat");
      floor[i] = plugins().floorFloat();
      mpf_init(gmp[i]);
    }
    randomFloat(gmp[0], limbs);
    randomFloat(gmp[1], limbs);
    mpf_set_prec(gmp[2], mpf_get_prec(gmp[0]));
    mpf_set(gmp[2], gmp[0]);
    for (int i = 0; i < 3; ++i) {
      for (void* o : {static_cast<void*>(ours[i]), floor[i]}) {
        mpf_set_prec(fOf(o), mpf_get_prec(gmp[i]));
        mpf_set(fOf(o), gmp[i]);
      }
    }
  }
  void setDigits(int32_t digits) {
    for (int i = 0; i < 3; ++i) {
      digitsOf(ours[i]) = digits;
      digitsOf(floor[i]) = digits;
    }
  }
  ~Floats() {
    for (int i = 0; i < 3; ++i) {
      callAt<void>(ours[i], pos_zomDestroy, 1u);
      callAt<void>(floor[i], pos_zomDestroy, 1u);
      mpf_clear(gmp[i]);
    }
  }
};

// An int operand the compiler cannot see, so that GMP's macros take the
// same paths for the raw calls as for the plug-in's.
volatile int32_t opaque_small = 12345;
volatile int32_t opaque_shift = 7;

// --- measuring ---

// with_int: an in-place operator with an int operand, which may allocate
// nothing beyond GMP's own; compare_int: a comparison with an int.
enum Kind { with_int, compare_int, with_object, other };

struct Result {
  std::string name;
  int limbs;
  Kind kind;
  bool linear;  // GMP's work grows at least linearly with the size
  double ours, floor, gmp;          // ns per operation, medians
  double ours_gmp, ours_floor, floor_gmp;  // medians of paired ratios
  double ours_minus_floor;          // ns, median of paired differences
  double spread;                    // interquartile range of ours/gmp
  double extra_gmp, extra_heap;     // allocations per operation beyond GMP's own
  int rounds;
};

std::vector<Result>& results() {
  static std::vector<Result> all;
  return all;
}
bool allocation_failure = false;

double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double quantileOf(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

// GMP declares its comparisons and scans pure: without a barrier after each
// call the compiler may hoist one out of the loop, or keep the allocation
// counters in registers across it.
template <class F>
double timeBatch(F& f, uint64_t batch) {
  auto start = std::chrono::steady_clock::now();
  for (uint64_t i = 0; i < batch; ++i) {
    f();
    benchmark::ClobberMemory();
  }
  auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(end - start).count() / static_cast<double>(batch);
}

// Allocations per operation over `n` operations.
template <class F>
void countAllocations(F& f, int n, double* gmp_per_op, double* heap_per_op) {
  operators_process::startCounting();
  benchmark::ClobberMemory();
  for (int i = 0; i < n; ++i) {
    f();
    benchmark::ClobberMemory();
  }
  operators_process::stopCounting();
  *gmp_per_op = static_cast<double>(operators_process::gmpAllocations()) / n;
  *heap_per_op = static_cast<double>(operators_process::heapAllocations()) / n;
}

struct Row {
  std::string name;
  Kind kind;
  bool linear;
  int calls;  // table calls (and GMP operations) per timed step: figures are per call
};

template <class Ours, class Floor, class Gmp>
void measure(benchmark::State& state, const Row& row, int limbs, Ours ours, Floor floor, Gmp gmp) {
  ours();
  floor();
  gmp();
  // A batch long enough for the clock (20 us), found by doubling, since one
  // call may take less than the clock's step (100 ns under wine); a row of
  // about 0.25 s, at least 3 rounds.
  uint64_t batch = 1;
  while (batch < (uint64_t{1} << 30) &&
         std::max(timeBatch(gmp, batch), timeBatch(ours, batch)) * static_cast<double>(batch) < 20000.0)
    batch *= 2;
  double once = timeBatch(gmp, batch) * static_cast<double>(batch);
  int rounds = static_cast<int>(std::clamp(300e6 / (3.0 * std::max(once, 1.0)), 5.0, 61.0));

  std::vector<double> o, f, g, og, of, fg, diff;
  for (auto _ : state) {
    for (int r = 0; r < rounds; ++r) {
      double t[3];
      for (int k = 0; k < 3; ++k) {
        switch ((r + k) % 3) {
          case 0: t[0] = timeBatch(ours, batch) / row.calls; break;
          case 1: t[1] = timeBatch(floor, batch) / row.calls; break;
          default: t[2] = timeBatch(gmp, batch) / row.calls; break;
        }
      }
      o.push_back(t[0]);
      f.push_back(t[1]);
      g.push_back(t[2]);
      og.push_back(t[0] / t[2]);
      of.push_back(t[0] / t[1]);
      fg.push_back(t[1] / t[2]);
      diff.push_back(t[0] - t[1]);
    }
  }

  Result res;
  res.name = row.name;
  res.limbs = limbs;
  res.kind = row.kind;
  res.linear = row.linear;
  res.ours = medianOf(o);
  res.floor = medianOf(f);
  res.gmp = medianOf(g);
  res.ours_gmp = medianOf(og);
  res.ours_floor = medianOf(of);
  res.floor_gmp = medianOf(fg);
  res.ours_minus_floor = medianOf(diff);
  res.spread = quantileOf(og, 0.75) - quantileOf(og, 0.25);
  res.rounds = rounds;

  const int n = limbs >= 100000 ? 2 : 16;
  double ours_gmp_allocs, ours_heap, gmp_gmp_allocs, gmp_heap;
  countAllocations(ours, n, &ours_gmp_allocs, &ours_heap);
  countAllocations(gmp, n, &gmp_gmp_allocs, &gmp_heap);
  // The plug-in's GMP is its own and allocates through the C heap, so its
  // allocations count there; raw GMP's count through its memory functions.
  // Beyond GMP's own is what ours takes more than raw GMP in all.
  res.extra_gmp = (ours_gmp_allocs - gmp_gmp_allocs) / row.calls;
  res.extra_heap = (ours_heap - gmp_heap) / row.calls;
  if (row.kind == with_int && operators_process::canCount() && res.extra_gmp + res.extra_heap > 0) {
    allocation_failure = true;
    std::fprintf(stderr, "%s/%d: allocations %g (GMP alone %g) per step\n", row.name.c_str(), limbs,
                 ours_gmp_allocs + ours_heap, gmp_gmp_allocs + gmp_heap);
    state.SkipWithError("an in-place operator with an int operand allocated");
  }

  state.counters["ours_ns"] = res.ours;
  state.counters["floor_ns"] = res.floor;
  state.counters["gmp_ns"] = res.gmp;
  state.counters["ours/gmp"] = res.ours_gmp;
  state.counters["ours/floor"] = res.ours_floor;
  state.counters["floor/gmp"] = res.floor_gmp;
  state.counters["ours-floor_ns"] = res.ours_minus_floor;
  if (operators_process::canCount()) state.counters["allocs+"] = res.extra_gmp + res.extra_heap;
  results().push_back(res);
}

// --- the rows ---

ZOM_Value record;

void opI(void* o, int32_t code, int32_t n) { callAt<void>(o, pos_zomOperatorI, code, n, &record); }
void opO(void* o, int32_t code, void* operand) {
  callAt<void>(o, pos_zomOperator, code, static_cast<ZOM_Object*>(operand), &record);
}

using RowFunction = void (*)(benchmark::State&, const Row&, int);
struct RowSpec {
  Row row;
  RowFunction run;
};

// Operator rows: the same codes through position 50 (an int) or 36 (the
// operand [1]), and a raw body.
#define INT_ROW(name, calls, cls, linear, body_ours, body_gmp) \
  INT_ROW_KIND(name, calls, cls, with_int, linear, body_ours, body_gmp)
#define INT_ROW_KIND(name, calls, cls, kind, linear, body_ours, body_gmp)                     \
  RowSpec{{name, kind, linear, calls}, [](benchmark::State& st, const Row& row, int limbs) {     \
            cls s(limbs);                                                                     \
            const int32_t n = opaque_small, k = opaque_shift;                                 \
            (void)n;                                                                          \
            (void)k;                                                                          \
            void* a = s.ours[0];                                                              \
            void* fa = s.floor[0];                                                            \
            auto& v = s.gmp[0];                                                               \
            (void)v;                                                                          \
            measure(                                                                          \
                st, row, limbs, [&] { body_ours(a); }, [&] { body_ours(fa); }, [&] { body_gmp; }); \
          }}

#define OBJECT_ROW(name, calls, cls, kind, linear, body_ours, body_gmp)                       \
  RowSpec{{name, kind, linear, calls}, [](benchmark::State& st, const Row& row, int limbs) {         \
            cls s(limbs);                                                                     \
            void* a = s.ours[0];                                                              \
            void* b = s.ours[1];                                                              \
            void* keep = s.ours[2];                                                           \
            void* fa = s.floor[0];                                                            \
            void* fb = s.floor[1];                                                            \
            void* fkeep = s.floor[2];                                                         \
            auto& v = s.gmp[0];                                                               \
            auto& w = s.gmp[1];                                                               \
            auto& saved = s.gmp[2];                                                           \
            (void)w;                                                                          \
            (void)saved;                                                                      \
            (void)keep;                                                                       \
            (void)fkeep;                                                                      \
            measure(                                                                          \
                st, row, limbs, [&] { body_ours(a, b, keep); }, [&] { body_ours(fa, fb, fkeep); }, \
                [&] { body_gmp; });                                                           \
          }}

#define AS_OPERATION(...) [&](void* x) { __VA_ARGS__; }
#define AS_OPERATION3(...) [&](void* x, void* y, void* z) { (void)y; (void)z; __VA_ARGS__; }

int32_t sinkInt = 0;
double sinkDouble = 0;

void (*gmpRelease())(void*, size_t) {
  void (*release)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &release);
  return release;
}

// Text rows: zomToString into a host string, the floor's text, GMP's own
// allocated text.
template <class Set, class GmpText>
void textOut(benchmark::State& st, const Row& row, int limbs, Set& s, GmpText gmpText) {
  HostString ours_text, floor_text;
  void* a = s.ours[0];
  void* fa = s.floor[0];
  measure(
      st, row, limbs, [&] { callAt<uint32_t>(a, pos_zomToString, static_cast<ZOM_String*>(&ours_text)); },
      [&] { callAt<uint32_t>(fa, pos_zomToString, static_cast<ZOM_String*>(&floor_text)); }, gmpText);
}

// Text in: "setString" by its method entry with a host string, the floor's
// entry, GMP's parse.
template <class Set, class GmpParse>
void textIn(benchmark::State& st, const Row& row, int limbs, Set& s, const char* text, void* floor_entry,
            GmpParse gmpParse) {
  HostString argument;
  argument.copy(text);
  ZOM_Cell cell;
  cell.object = &argument;
  _zommemptr cells;
  cells.cells = &cell;
  using Entry = int32_t (*)(void*, _zommemptr);
  Entry ours_entry = reinterpret_cast<Entry>(methodEntry(s.ours[0], "setString"));
  Entry floor_set = reinterpret_cast<Entry>(floor_entry);
  void* a = s.ours[0];
  void* fa = s.floor[0];
  measure(
      st, row, limbs, [&] { sinkInt += ours_entry(a, cells); }, [&] { sinkInt += floor_set(fa, cells); },
      [&] { gmpParse(text); });
}

std::string decimal(mpz_srcptr z) {
  char* t = mpz_get_str(nullptr, 10, z);
  std::string s = t;
  gmpRelease()(t, 0);
  return s;
}

// The raw record: what floor_object.cpp's writer and reader do, from here.
void rawWrite(mpf_srcptr v, ZOM_Object* stream) {
  int32_t limbs = v->_mp_size < 0 ? -v->_mp_size : v->_mp_size;
  const int halves = GMP_NUMB_BITS / 32;
  callAt<void>(stream, pos_zomStreamWriteI32, static_cast<int32_t>(mpf_get_prec(v) / 32 + 1));
  callAt<void>(stream, pos_zomStreamWriteI32, (v->_mp_size < 0 ? -1 : 1) * limbs * halves);
  callAt<void>(stream, pos_zomStreamWriteI8, uint8_t{4});
  callAt<void>(stream, pos_zomStreamWriteI8, uint8_t{4});
  callAt<void>(stream, pos_zomStreamWriteI32, static_cast<int32_t>(v->_mp_exp * halves));
  for (int32_t i = 0; i < limbs; ++i)
    for (int h = 0; h < halves; ++h)
      callAt<void>(stream, pos_zomStreamWriteI32, static_cast<int32_t>(v->_mp_d[i] >> (32 * h)));
}

void rawRead(mpf_ptr v, ZOM_Object* stream) {
  const int halves = GMP_NUMB_BITS / 32;
  int32_t precision = static_cast<int32_t>(callAt<uint32_t>(stream, pos_zomStreamReadI32));
  int32_t size = static_cast<int32_t>(callAt<uint32_t>(stream, pos_zomStreamReadI32));
  callAt<uint8_t>(stream, pos_zomStreamReadI8);
  callAt<uint8_t>(stream, pos_zomStreamReadI8);
  int32_t exponent = static_cast<int32_t>(callAt<uint32_t>(stream, pos_zomStreamReadI32));
  mpf_set_prec(v, static_cast<mp_bitcnt_t>(32 * (precision - 1)));
  int32_t limbs = (size < 0 ? -size : size) / halves;
  for (int32_t i = 0; i < limbs; ++i) {
    mp_limb_t limb = 0;
    for (int h = 0; h < halves; ++h) limb |= mp_limb_t{callAt<uint32_t>(stream, pos_zomStreamReadI32)} << (32 * h);
    v->_mp_d[i] = limb;
  }
  v->_mp_size = size < 0 ? -limbs : limbs;
  v->_mp_exp = exponent / halves;
}

const RowSpec row_specs[] = {
    // BigInt
    INT_ROW("BigInt add/sub int", 2, Ints, false,
            AS_OPERATION(opI(x, ZOM_OP_ADD, n); opI(x, ZOM_OP_SUB, n)),
            (mpz_add_ui(v, v, static_cast<uint32_t>(n)), mpz_sub_ui(v, v, static_cast<uint32_t>(n)))),
    INT_ROW("BigInt mul/div int", 2, Ints, true,
            AS_OPERATION(opI(x, ZOM_OP_MUL, n); opI(x, ZOM_OP_DIV, n)),
            (mpz_mul_si(v, v, n), mpz_fdiv_q_ui(v, v, static_cast<uint32_t>(n)))),
    INT_ROW("BigInt shl/shr int", 2, Ints, true,
            AS_OPERATION(opI(x, ZOM_OP_SHL, k); opI(x, ZOM_OP_SHR, k)),
            (mpz_mul_2exp(v, v, static_cast<uint32_t>(k)), mpz_fdiv_q_2exp(v, v, static_cast<uint32_t>(k)))),
    INT_ROW_KIND("BigInt compare int", 1, Ints, compare_int, false, AS_OPERATION(opI(x, ZOM_OP_CLT, n)),
            (sinkInt += mpz_cmp_si(v, n) < 0)),
    OBJECT_ROW("BigInt add/sub BigInt", 2, Ints, with_object, true,
               AS_OPERATION3(opO(x, ZOM_OP_ADD, y); opO(x, ZOM_OP_SUB, y)), (mpz_add(v, v, w), mpz_sub(v, v, w))),
    OBJECT_ROW("BigInt mul BigInt", 2, Ints, with_object, true,
               AS_OPERATION3(opO(x, ZOM_OP_ASSIGN, z); opO(x, ZOM_OP_MUL, y)), (mpz_set(v, saved), mpz_mul(v, v, w))),
    OBJECT_ROW("BigInt compare BigInt", 1, Ints, with_object, true, AS_OPERATION3(opO(x, ZOM_OP_CEQ, z)),
               (sinkInt += mpz_cmp(v, saved) == 0)),
    OBJECT_ROW("BigInt scan float", 1, Ints, other, false,
               AS_OPERATION3(callAt<uint32_t>(x, pos_zomScanF64, &sinkDouble)), (sinkDouble += mpz_get_d(v))),
    RowSpec{{"BigInt text out", other, true, 1},
            [](benchmark::State& st, const Row& row, int limbs) {
              Ints s(limbs);
              textOut(st, row, limbs, s, [&] { gmpRelease()(mpz_get_str(nullptr, 10, s.gmp[0]), 0); });
            }},
    RowSpec{{"BigInt text in", other, true, 1},
            [](benchmark::State& st, const Row& row, int limbs) {
              Ints s(limbs);
              std::string text = decimal(s.gmp[0]);
              textIn(st, row, limbs, s, text.c_str(), plugins().floorSetString[0],
                     [&](const char* t) { sinkInt += mpz_set_str(s.gmp[0], t, 10); });
            }},

    // BigRat
    INT_ROW("BigRat add/sub int", 2, Rats, true, AS_OPERATION(opI(x, ZOM_OP_ADD, n); opI(x, ZOM_OP_SUB, n)),
            (mpq_set_si(s.scratch, n, 1), mpq_add(v, v, s.scratch), mpq_set_si(s.scratch, n, 1),
             mpq_sub(v, v, s.scratch))),
    INT_ROW("BigRat mul/div int", 2, Rats, true, AS_OPERATION(opI(x, ZOM_OP_MUL, n); opI(x, ZOM_OP_DIV, n)),
            (mpq_set_si(s.scratch, n, 1), mpq_mul(v, v, s.scratch), mpq_set_si(s.scratch, n, 1),
             mpq_div(v, v, s.scratch))),
    INT_ROW("BigRat shl/shr int", 2, Rats, true, AS_OPERATION(opI(x, ZOM_OP_SHL, k); opI(x, ZOM_OP_SHR, k)),
            (mpq_mul_2exp(v, v, static_cast<uint32_t>(k)), mpq_div_2exp(v, v, static_cast<uint32_t>(k)))),
    INT_ROW_KIND("BigRat compare int", 1, Rats, compare_int, false, AS_OPERATION(opI(x, ZOM_OP_CLT, n)),
            (sinkInt += mpq_cmp_si(v, n, 1) < 0)),
    OBJECT_ROW("BigRat add/sub BigRat", 2, Rats, with_object, true,
               AS_OPERATION3(opO(x, ZOM_OP_ADD, y); opO(x, ZOM_OP_SUB, y)), (mpq_add(v, v, w), mpq_sub(v, v, w))),
    OBJECT_ROW("BigRat mul BigRat", 2, Rats, with_object, true,
               AS_OPERATION3(opO(x, ZOM_OP_ASSIGN, z); opO(x, ZOM_OP_MUL, y)), (mpq_set(v, saved), mpq_mul(v, v, w))),
    OBJECT_ROW("BigRat compare BigRat", 1, Rats, with_object, true, AS_OPERATION3(opO(x, ZOM_OP_CEQ, z)),
               (sinkInt += mpq_equal(v, saved))),
    OBJECT_ROW("BigRat scan float", 1, Rats, other, false,
               AS_OPERATION3(callAt<uint32_t>(x, pos_zomScanF64, &sinkDouble)), (sinkDouble += mpq_get_d(v))),
    RowSpec{{"BigRat text out", other, true, 1},
            [](benchmark::State& st, const Row& row, int limbs) {
              Rats s(limbs);
              textOut(st, row, limbs, s, [&] { gmpRelease()(mpq_get_str(nullptr, 10, s.gmp[0]), 0); });
            }},
    RowSpec{{"BigRat text in", other, true, 1},
            [](benchmark::State& st, const Row& row, int limbs) {
              Rats s(limbs);
              std::string text = decimal(mpq_numref(s.gmp[0])) + "/" + decimal(mpq_denref(s.gmp[0]));
              textIn(st, row, limbs, s, text.c_str(), plugins().floorSetString[1],
                     [&](const char* t) { sinkInt += mpq_set_str(s.gmp[0], t, 10); });
            }},

    // BigFloat
    INT_ROW("BigFloat add/sub int", 2, Floats, true, AS_OPERATION(opI(x, ZOM_OP_ADD, n); opI(x, ZOM_OP_SUB, n)),
            (mpf_add_ui(v, v, static_cast<uint32_t>(n)), mpf_sub_ui(v, v, static_cast<uint32_t>(n)))),
    INT_ROW("BigFloat mul/div int", 2, Floats, true, AS_OPERATION(opI(x, ZOM_OP_MUL, n); opI(x, ZOM_OP_DIV, n)),
            (mpf_mul_ui(v, v, static_cast<uint32_t>(n)), mpf_div_ui(v, v, static_cast<uint32_t>(n)))),
    INT_ROW("BigFloat shl/shr int", 2, Floats, true, AS_OPERATION(opI(x, ZOM_OP_SHL, k); opI(x, ZOM_OP_SHR, k)),
            (mpf_mul_2exp(v, v, static_cast<uint32_t>(k)), mpf_div_2exp(v, v, static_cast<uint32_t>(k)))),
    INT_ROW_KIND("BigFloat compare int", 1, Floats, compare_int, false, AS_OPERATION(opI(x, ZOM_OP_CLT, n)),
            (sinkInt += mpf_cmp_si(v, n) < 0)),
    OBJECT_ROW("BigFloat add/sub BigFloat", 2, Floats, with_object, true,
               AS_OPERATION3(opO(x, ZOM_OP_ADD, y); opO(x, ZOM_OP_SUB, y)), (mpf_add(v, v, w), mpf_sub(v, v, w))),
    OBJECT_ROW("BigFloat mul BigFloat", 2, Floats, with_object, true,
               AS_OPERATION3(opO(x, ZOM_OP_ASSIGN, z); opO(x, ZOM_OP_MUL, y)), (mpf_set(v, saved), mpf_mul(v, v, w))),
    OBJECT_ROW("BigFloat compare BigFloat", 1, Floats, with_object, true, AS_OPERATION3(opO(x, ZOM_OP_CEQ, z)),
               (sinkInt += mpf_cmp(v, saved) == 0)),
    OBJECT_ROW("BigFloat scan float", 1, Floats, other, false,
               AS_OPERATION3(callAt<uint32_t>(x, pos_zomScanF64, &sinkDouble)), (sinkDouble += mpf_get_d(v))),
    RowSpec{{"BigFloat text out 20 digits", other, false, 1},
            [](benchmark::State& st, const Row& row, int limbs) {
              Floats s(limbs);
              mp_exp_t e;
              textOut(st, row, limbs, s, [&] { gmpRelease()(mpf_get_str(nullptr, &e, 10, 20, s.gmp[0]), 0); });
            }},
    RowSpec{{"BigFloat text out all digits", other, true, 1},
            [](benchmark::State& st, const Row& row, int limbs) {
              Floats s(limbs);
              // What the precision holds in decimal.
              const int32_t digits = static_cast<int32_t>(std::ceil(limbs * GMP_NUMB_BITS * std::log10(2.0))) + 1;
              s.setDigits(digits);
              mp_exp_t e;
              textOut(st, row, limbs, s,
                      [&] { gmpRelease()(mpf_get_str(nullptr, &e, 10, static_cast<size_t>(digits), s.gmp[0]), 0); });
            }},
    RowSpec{{"BigFloat text in", other, true, 1},
            [](benchmark::State& st, const Row& row, int limbs) {
              Floats s(limbs);
              mp_exp_t e;
              char* digits = mpf_get_str(nullptr, &e, 10, 0, s.gmp[0]);
              std::string text = std::string("0.") + digits + "e" + std::to_string(e);
              gmpRelease()(digits, 0);
              textIn(st, row, limbs, s, text.c_str(), plugins().floorSetString[2],
                     [&](const char* t) { sinkInt += mpf_set_str(s.gmp[0], t, 10); });
            }},
    RowSpec{{"BigFloat record write", other, true, 1},
            [](benchmark::State& st, const Row& row, int limbs) {
              Floats s(limbs);
              MemoryStream ours_stream, floor_stream, gmp_stream;
              void* a = s.ours[0];
              void* fa = s.floor[0];
              measure(
                  st, row, limbs,
                  [&] {
                    ours_stream.zomStreamSetOffset(0);
                    callAt<void>(a, pos_zomSerialize, static_cast<ZOM_Object*>(&ours_stream), 0u);
                  },
                  [&] {
                    floor_stream.zomStreamSetOffset(0);
                    callAt<void>(fa, pos_zomSerialize, static_cast<ZOM_Object*>(&floor_stream), 0u);
                  },
                  [&] {
                    gmp_stream.zomStreamSetOffset(0);
                    rawWrite(s.gmp[0], &gmp_stream);
                  });
            }},
    RowSpec{{"BigFloat record read", other, true, 1},
            [](benchmark::State& st, const Row& row, int limbs) {
              Floats s(limbs);
              MemoryStream stream;
              callAt<void>(s.ours[1], pos_zomSerialize, static_cast<ZOM_Object*>(&stream), 0u);
              MemoryStream floor_stream(stream.data(), stream.dataSize());
              MemoryStream gmp_stream(stream.data(), stream.dataSize());
              void* a = s.ours[0];
              void* fa = s.floor[0];
              measure(
                  st, row, limbs,
                  [&] {
                    stream.zomStreamSetOffset(0);
                    sinkInt += callAt<uint32_t>(a, pos_zomDeserialize, static_cast<ZOM_Object*>(&stream), 0u);
                  },
                  [&] {
                    floor_stream.zomStreamSetOffset(0);
                    sinkInt += callAt<uint32_t>(fa, pos_zomDeserialize, static_cast<ZOM_Object*>(&floor_stream), 0u);
                  },
                  [&] {
                    gmp_stream.zomStreamSetOffset(0);
                    rawRead(s.gmp[0], &gmp_stream);
                  });
            }},
};

const int sizes[] = {1, 10, 1000, 100000};

// --- the summary ---

const char* goalOf(const Result& r) {
  if (r.name == "BigRat text out" && r.limbs >= 10) return r.ours_gmp <= 1.05 ? "met (<= 1.05 x gmp)" : "MISSED (1.05 x gmp)";
  if (r.limbs >= 1000 && r.linear) return r.ours_gmp <= 1.01 ? "met (<= 1.01 x gmp)" : "MISSED (1.01 x gmp)";
  if (r.limbs == 1 && (r.kind == with_int || r.kind == compare_int))
    return r.ours_minus_floor <= 0.5 ? "met (<= floor + 0.5 ns)" : "MISSED (floor + 0.5 ns)";
  if (r.limbs == 1 && r.kind == with_object)
    return r.ours_minus_floor <= 1.0 ? "met (<= floor + 1 ns)" : "MISSED (floor + 1 ns)";
  return "";
}

std::string nanoseconds(double ns) {
  char text[32];
  if (ns >= 1e6)
    std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
  else if (ns >= 1e3)
    std::snprintf(text, sizeof text, "%.2f us", ns / 1e3);
  else
    std::snprintf(text, sizeof text, "%.1f ns", ns);
  return text;
}

void printSummary() {
  std::printf("\n| row | limbs | ours | floor | gmp | ours/gmp | ours/floor | floor/gmp | ours-floor | spread | allocs+ | goal |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n");
  for (const Result& r : results()) {
    char allocations[32] = "n/a";
    if (operators_process::canCount()) std::snprintf(allocations, sizeof allocations, "%g", r.extra_gmp + r.extra_heap);
    std::printf("| %s | %d | %s | %s | %s | %.3f | %.3f | %.3f | %+.1f ns | %.3f | %s | %s |\n", r.name.c_str(),
                r.limbs, nanoseconds(r.ours).c_str(), nanoseconds(r.floor).c_str(), nanoseconds(r.gmp).c_str(),
                r.ours_gmp, r.ours_floor, r.floor_gmp, r.ours_minus_floor, r.spread, allocations, goalOf(r));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Raw GMP's allocations, the system GMP's (the plug-in's own GMP
  // allocates through the C heap, counted by malloc and realloc).
  operators_process::countGmpAllocations();
  operators_process::pinToOneCpu();
  plugins();
  for (int limbs : sizes)
    for (const RowSpec& planned : row_specs) {
      std::string name = planned.row.name + "/" + std::to_string(limbs);
      RowSpec copy = planned;
      benchmark::RegisterBenchmark(name.c_str(), [copy, limbs](benchmark::State& st) {
        copy.run(st, copy.row, limbs);
      })->Iterations(1)->Unit(benchmark::kMillisecond);
    }
  std::vector<char*> args(argv, argv + argc);
  char tabular[] = "--benchmark_counters_tabular=true";
  args.push_back(tabular);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  if (allocation_failure) {
    std::printf("\nFAILED: an in-place operator with an int operand allocated beyond GMP's own\n");
    return 1;
  }
  return 0;
}
