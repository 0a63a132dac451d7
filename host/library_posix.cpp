#include <dlfcn.h>

#include "host/library.h"

namespace library {

void* open(const std::string& path, std::string& error) {
  // Bound lazily, as a program binds the libraries it is linked with: with
  // RTLD_NOW the loader would resolve every call GMP makes within itself
  // (several hundred) before the first one runs.
  void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : "cannot open " + path;
  }
  return handle;
}

void* symbol(void* handle, const char* name) { return dlsym(handle, name); }

void close(void* handle) { dlclose(handle); }

}  // namespace library
