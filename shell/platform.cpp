#include "shell/platform.h"

#include <cstdint>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>
#endif

namespace shell {
namespace platform {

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

#endif

}  // namespace platform
}  // namespace shell
