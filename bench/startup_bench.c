/* Start-up of the plug-in as a C host sees it: a process that loads
 * ravlo.so, calls ZOM_Init and ZOM_Exit and ends, beside a process of the
 * same program that only makes one GMP call. The parent runs the two
 * alternately, pinned to one CPU when it can, and prints the medians and
 * the median of the paired ratios.
 *
 *   ravlo-startup [rounds] [plugin]     measure (defaults: 400, RAVLO_PLUGIN_PATH)
 *   ravlo-startup --gmp                 one GMP-only start-up
 *   ravlo-startup --gmp-print           the same, printing the number (bench/startup.sh)
 *   ravlo-startup --plugin PATH         one plug-in start-up
 *
 * Written in C and linked with GMP and the C library only, so that nothing
 * the plug-in needs is loaded before it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <gmp.h>
#include <sched.h>
#include <spawn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

/* The host interface as the module reads it: the table pointer, then the
 * 256 x 256 is-a matrix. Position 2 registers a class, 18 prints; every
 * other position answers 0. */
enum { host_positions = 110, max_classes = 256 };
typedef struct {
  void** table;
  uint8_t isA[max_classes][max_classes];
} Host;

/* An object as the module lays it out: table pointer, class ID, validity. */
typedef struct {
  void** table;
  uint32_t classID;
  uint32_t validity;
} ObjectHeader;

static uint32_t next_class_id = 64;

static uintptr_t answerZero(void) { return 0; }

static uint32_t registerClass(Host* host, ObjectHeader* templ, uint32_t flags) {
  (void)flags;
  uint32_t id = next_class_id++;
  templ->classID = id;
  host->isA[id][id] = 1;
  return id;
}

static void print(Host* host, const char* text) {
  (void)host;
  (void)text;
}

static int runPlugin(const char* path) {
  static void* table[host_positions];
  static Host host;
  for (int i = 0; i < host_positions; ++i) table[i] = (void*)answerZero;
  table[2] = (void*)registerClass;
  table[18] = (void*)print;
  host.table = table;
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  void (*init)(Host*) = (void (*)(Host*))dlsym(module, "ZOM_Init");
  void (*exit_)(void) = (void (*)(void))dlsym(module, "ZOM_Exit");
  if (!init || !exit_) return 1;
  init(&host);
  exit_();
  dlclose(module);
  return next_class_id == 67 ? 0 : 1;
}

static int runGmp(void) {
  mpz_t x;
  mpz_init_set_ui(x, 7);
  int ok = mpz_cmp_ui(x, 7) == 0;
  mpz_clear(x);
  return ok ? 0 : 1;
}

static int printGmp(void) {
  mpz_t x;
  mpz_init_set_ui(x, 1);
  int ok = gmp_printf("%Zd\n", x) > 0 && fflush(stdout) == 0;
  mpz_clear(x);
  return ok ? 0 : 1;
}

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/* Seconds for one child running `argv`; negative when it failed. */
static double timeChild(char** argv) {
  double start = now();
  pid_t child;
  if (posix_spawn(&child, "/proc/self/exe", NULL, NULL, argv, environ) != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return now() - start;
}

static int byValue(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

static double median(double* v, int n) {
  qsort(v, (size_t)n, sizeof *v, byValue);
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/* Stays on the CPU it runs on, so that parent and children share one. */
static void pinToOneCpu(void) {
  int cpu = sched_getcpu();
  if (cpu < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  sched_setaffinity(0, sizeof set, &set);
}

int main(int argc, char** argv) {
  if (argc >= 2 && strcmp(argv[1], "--gmp") == 0) return runGmp();
  if (argc >= 2 && strcmp(argv[1], "--gmp-print") == 0) return printGmp();
  if (argc >= 3 && strcmp(argv[1], "--plugin") == 0) return runPlugin(argv[2]);

  int rounds = argc >= 2 ? atoi(argv[1]) : 400;
  const char* path = argc >= 3 ? argv[2] : RAVLO_PLUGIN_PATH;
  if (rounds < 5) rounds = 5;
  pinToOneCpu();
  char* gmp_argv[] = {argv[0], "--gmp", NULL};
  char* plugin_argv[] = {argv[0], "--plugin", (char*)path, NULL};
  double* gmp = malloc(sizeof(double) * (size_t)rounds);
  double* ours = malloc(sizeof(double) * (size_t)rounds);
  double* ratio = malloc(sizeof(double) * (size_t)rounds);
  if (!gmp || !ours || !ratio) return 1;
  for (int warm = 0; warm < 10; ++warm) {
    timeChild(gmp_argv);
    timeChild(plugin_argv);
  }
  for (int r = 0; r < rounds; ++r) {
    /* The order alternates, so that neither always runs second. */
    double a, b;
    if (r % 2) {
      a = timeChild(gmp_argv);
      b = timeChild(plugin_argv);
    } else {
      b = timeChild(plugin_argv);
      a = timeChild(gmp_argv);
    }
    if (a < 0 || b < 0) {
      fprintf(stderr, "a start-up failed (round %d)\n", r);
      return 1;
    }
    gmp[r] = a;
    ours[r] = b;
    ratio[r] = b / a;
  }
  double r_med = median(ratio, rounds);
  double q1 = ratio[rounds / 4], q3 = ratio[(3 * rounds) / 4];
  printf("start-up, %d rounds, pinned: GMP alone %.3f ms, with the plug-in %.3f ms\n", rounds,
         median(gmp, rounds) * 1e3, median(ours, rounds) * 1e3);
  printf("ratio %.3f (quartiles %.3f to %.3f); goal at most 1.3\n", r_med, q1, q3);
  free(gmp);
  free(ours);
  free(ratio);
  return 0;
}
