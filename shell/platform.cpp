#include "shell/platform.h"

#include <cstdint>
#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace shell {
namespace platform {

namespace {

// Set by the handler, which may run at any moment (on Windows in a thread
// of its own): lock-free atomics only.
std::atomic<int> interrupted{0};
std::atomic<std::atomic<int32_t>*> watched_tick{nullptr};

void noteInterrupt() {
  interrupted.store(1);
  if (std::atomic<int32_t>* tick = watched_tick.load()) tick->store(0, std::memory_order_relaxed);
}

}  // namespace

bool interruptPending() { return interrupted.load() != 0; }

bool takeInterrupt() { return interrupted.exchange(0) != 0; }

#if defined(_WIN32)

bool interactive() { return _isatty(0) != 0; }

size_t stackRoom(const void* here) {
  // The stack's reservation begins at the allocation base of any address in it.
  MEMORY_BASIC_INFORMATION info;
  if (!VirtualQuery(here, &info, sizeof info)) return 0;
  uintptr_t low = reinterpret_cast<uintptr_t>(info.AllocationBase);
  uintptr_t at = reinterpret_cast<uintptr_t>(here);
  return at > low ? at - low : 0;
}

void* openLibrary(const char*) { return nullptr; }

void* findSymbol(void*, const char*) { return nullptr; }

namespace {

BOOL WINAPI onConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT) return FALSE;
  noteInterrupt();
  return TRUE;
}

}  // namespace

void catchInterrupts(std::atomic<int32_t>* tick) {
  watched_tick.store(tick);
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void releaseInterrupts() {
  SetConsoleCtrlHandler(onConsoleEvent, FALSE);
  watched_tick.store(nullptr);
}

int readByte() {
  int c = std::fgetc(stdin);
  return c == EOF ? -1 : c;
}

#else

bool interactive() { return isatty(0) != 0; }

size_t stackRoom(const void* here) {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* low = nullptr;
  size_t size = 0;
  int got = pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  if (got != 0 || !low) return 0;
  uintptr_t bottom = reinterpret_cast<uintptr_t>(low);
  uintptr_t at = reinterpret_cast<uintptr_t>(here);
  return at > bottom && at - bottom <= size ? at - bottom : 0;
}

void* openLibrary(const char* name) { return dlopen(name, RTLD_NOW | RTLD_LOCAL); }

void* findSymbol(void* library, const char* name) { return library ? dlsym(library, name) : nullptr; }

namespace {

struct sigaction previous_action;
bool caught = false;

void onInterrupt(int) {
  int saved = errno;
  noteInterrupt();
  errno = saved;
}

}  // namespace

void catchInterrupts(std::atomic<int32_t>* tick) {
  watched_tick.store(tick);
  struct sigaction action = {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read that Ctrl-C breaks ends with EINTR
  if (sigaction(SIGINT, &action, caught ? nullptr : &previous_action) == 0) caught = true;
}

void releaseInterrupts() {
  if (caught) sigaction(SIGINT, &previous_action, nullptr);
  caught = false;
  watched_tick.store(nullptr);
}

int readByte() {
  for (;;) {
    unsigned char c;
    ssize_t n = read(0, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR && !interruptPending()) continue;
    return -1;
  }
}

#endif

}  // namespace platform
}  // namespace shell
