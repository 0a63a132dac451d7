// What the fuzz targets share: one host with the plug-in loaded and
// initialised for the whole run, as a host keeps it, and the checks that
// every input leaves the object counts where they were.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/host.h"
#include "host/plugin_loader.h"
#include "interface/object.h"

namespace fuzz {

inline Host*& host() {
  static Host* h = nullptr;
  return h;
}

inline PluginLoader& plugin() {
  static PluginLoader* p = new PluginLoader();
  return *p;
}

// Loads the plug-in once; a target that cannot is no use at all.
inline void start() {
  if (host()) return;
  host() = new Host();
  if (!plugin().open(defaultPluginPath())) {
    std::fprintf(stderr, "cannot load the plug-in: %s\n", plugin().error().c_str());
    std::abort();
  }
  plugin().init(host());
}

inline uint32_t moduleObjects() {
  void* counter = plugin().symbol("_ZN10ZOM_Object14object_counterE");
  return counter ? *static_cast<uint32_t*>(counter) : 0;
}

// A broken rule is a crash to the fuzzer.
[[noreturn]] inline void broken(const std::string& message) {
  std::fprintf(stderr, "broken rule: %s\n", message.c_str());
  std::abort();
}

// Every object an input made is gone again, in the plug-in and in the host.
class CountGuard {
 public:
  CountGuard() : module_(moduleObjects()), host_(ZOM_Object::object_counter) {}
  ~CountGuard() {
    if (moduleObjects() != module_) broken("the plug-in's object count changed");
    if (ZOM_Object::object_counter != host_) broken("the host's object count changed");
    host()->output.clear();
  }

 private:
  uint32_t module_;
  uint32_t host_;
};

}  // namespace fuzz
