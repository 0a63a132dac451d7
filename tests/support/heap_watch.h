// Watches the C heap calls the plug-in makes, and fails one on request. On
// Linux a shared object's malloc, calloc, realloc and free bind to the
// program's own when it defines them and exports them (ENABLE_EXPORTS):
// this header defines them, so it is included by exactly one file of a test
// program, and only there. A call counts when it comes from inside
// ravlo.so (its return address lies in the plug-in's code); every other
// caller goes straight through. Under AddressSanitizer the calls go on to
// its allocator (whose own definitions are weak), else to glibc's.
#pragma once

#include <link.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __interceptor_malloc(size_t) __attribute__((weak));
void* __interceptor_calloc(size_t, size_t) __attribute__((weak));
void* __interceptor_realloc(void*, size_t) __attribute__((weak));
void __interceptor_free(void*) __attribute__((weak));
}

namespace heap_watch {

struct State {
  uintptr_t code_low = 0, code_high = 0;  // the plug-in's executable segments
  bool on = false;
  uint64_t allocations = 0;  // the plug-in's malloc, calloc, realloc since start
  uint64_t fail_at = 0;      // the allocation that gets null; 0: none
  bool failed = false;
  int64_t live_blocks = 0;   // blocks the plug-in took that are not given back
  void (*on_free)(void*) = nullptr;
  // Those blocks, by address: open addressing, no allocation of its own.
  static constexpr size_t slots = size_t{1} << 18;
  void* blocks[slots] = {};
};

// Zero-initialised before anything runs: the C heap is called before
// constructors run (by the dynamic loader, by AddressSanitizer's start-up).
inline State watch_state;
inline State& state() { return watch_state; }

inline State& state();

// Nothing here is checked by AddressSanitizer: its start-up calls the C heap
// before its shadow memory exists.
#define HEAP_WATCH_UNCHECKED __attribute__((no_sanitize("address")))

// The plug-in's blocks: taken (`p` from the plug-in) and given back (by
// anyone); a block the plug-in did not take is not counted.
HEAP_WATCH_UNCHECKED inline size_t slotOf(void* p) { return (reinterpret_cast<uintptr_t>(p) >> 4) * 2654435761u % State::slots; }
HEAP_WATCH_UNCHECKED inline void taken(void* p) {
  State& s = state();
  for (size_t i = slotOf(p);; i = (i + 1) % State::slots) {
    if (!s.blocks[i] || s.blocks[i] == reinterpret_cast<void*>(1)) {
      s.blocks[i] = p;
      ++s.live_blocks;
      return;
    }
  }
}
HEAP_WATCH_UNCHECKED inline bool givenBack(void* p) {
  State& s = state();
  if (s.live_blocks == 0 && s.code_high == 0) return false;
  for (size_t i = slotOf(p); s.blocks[i]; i = (i + 1) % State::slots) {
    if (s.blocks[i] == p) {
      s.blocks[i] = reinterpret_cast<void*>(1);  // a tombstone
      --s.live_blocks;
      return true;
    }
  }
  return false;
}

HEAP_WATCH_UNCHECKED inline bool fromPlugin(void* caller) {
  uintptr_t a = reinterpret_cast<uintptr_t>(caller);
  return a >= state().code_low && a < state().code_high;
}

// The next allocation from the plug-in: false when it is the one to fail.
HEAP_WATCH_UNCHECKED inline bool allocationAllowed(void* caller) {
  State& s = state();
  if (!s.on || !fromPlugin(caller)) return true;
  ++s.allocations;
  if (s.fail_at != 0 && s.allocations == s.fail_at) {
    s.failed = true;
    return false;
  }
  return true;
}

inline int findPlugin(dl_phdr_info* info, size_t, void*) {
  const char* name = info->dlpi_name;
  if (!name || !std::strstr(name, "ravlo.so")) return 0;
  uintptr_t low = UINTPTR_MAX, high = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
    uintptr_t start = info->dlpi_addr + ph.p_vaddr;
    if (start < low) low = start;
    if (start + ph.p_memsz > high) high = start + ph.p_memsz;
  }
  state().code_low = low;
  state().code_high = high;
  return 1;
}

// Starts counting the plug-in's allocations (the plug-in is loaded); the
// `fail_at`-th from now on gets null (0: none does).
inline void start(uint64_t fail_at = 0) {
  if (state().code_high == 0) dl_iterate_phdr(findPlugin, nullptr);
  State& s = state();
  s.allocations = 0;
  s.fail_at = fail_at;
  s.failed = false;
  s.on = true;
}

// Stops; the number of allocations seen.
inline uint64_t stop() {
  state().on = false;
  return state().allocations;
}

inline bool failed() { return state().failed; }

// The plug-in's blocks it has not given back: taken while watching or not.
inline int64_t liveBlocks() { return state().live_blocks; }

HEAP_WATCH_UNCHECKED inline void* forwardMalloc(size_t n) { return __interceptor_malloc ? __interceptor_malloc(n) : __libc_malloc(n); }

}  // namespace heap_watch

extern "C" {
HEAP_WATCH_UNCHECKED void* malloc(size_t n) noexcept {
  void* caller = __builtin_return_address(0);
  if (!heap_watch::allocationAllowed(caller)) return nullptr;
  void* p = heap_watch::forwardMalloc(n);
  if (p && heap_watch::fromPlugin(caller)) heap_watch::taken(p);
  return p;
}
HEAP_WATCH_UNCHECKED void* calloc(size_t count, size_t n) noexcept {
  void* caller = __builtin_return_address(0);
  if (!heap_watch::allocationAllowed(caller)) return nullptr;
  void* p = __interceptor_calloc ? __interceptor_calloc(count, n) : __libc_calloc(count, n);
  if (p && heap_watch::fromPlugin(caller)) heap_watch::taken(p);
  return p;
}
HEAP_WATCH_UNCHECKED void* realloc(void* p, size_t n) noexcept {
  void* caller = __builtin_return_address(0);
  if (!heap_watch::allocationAllowed(caller)) return nullptr;
  void* q = __interceptor_realloc ? __interceptor_realloc(p, n) : __libc_realloc(p, n);
  if (q) {
    bool ours = p && heap_watch::givenBack(p);
    if (ours || heap_watch::fromPlugin(caller)) heap_watch::taken(q);
  }
  return q;
}
HEAP_WATCH_UNCHECKED void free(void* p) noexcept {
  void* caller = __builtin_return_address(0);
  bool ours = p && heap_watch::givenBack(p);
  if (p && heap_watch::state().on_free && (ours || heap_watch::fromPlugin(caller))) heap_watch::state().on_free(p);
  if (__interceptor_free)
    __interceptor_free(p);
  else
    __libc_free(p);
}
}
