// What the systems share: the interrupt flag that Ctrl-C sets.
#include "shell/platform.h"

namespace shell {
namespace platform {

namespace {

// Set by the handler, which may run at any moment (on Windows in a thread
// of its own): lock-free atomics only.
std::atomic<int> interrupted{0};
std::atomic<std::atomic<int32_t>*> watched_tick{nullptr};

}  // namespace

void noteInterrupt() {
  interrupted.store(1);
  if (std::atomic<int32_t>* tick = watched_tick.load()) tick->store(0, std::memory_order_relaxed);
}

void watchTick(std::atomic<int32_t>* tick) { watched_tick.store(tick); }

bool interruptPending() { return interrupted.load() != 0; }

bool takeInterrupt() { return interrupted.exchange(0) != 0; }

}  // namespace platform
}  // namespace shell
