#include "host/plugin_loader.h"

#include <dlfcn.h>

PluginLoader::~PluginLoader() { close(); }

bool PluginLoader::open(const std::string& path) {
  close();
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = why ? why : "cannot open " + path;
    return false;
  }
  init_ = reinterpret_cast<InitFunction>(dlsym(handle_, "ZOM_Init"));
  exit_ = reinterpret_cast<ExitFunction>(dlsym(handle_, "ZOM_Exit"));
  if (!init_ || !exit_) {
    error_ = path + " does not export ZOM_Init and ZOM_Exit";
    dlclose(handle_);
    handle_ = nullptr;
    return false;
  }
  return true;
}

void PluginLoader::init(ZOM_Host* host) {
  if (!init_) return;
  init_(host);
  initialised_ = true;
}

void PluginLoader::exit() {
  if (!exit_ || !initialised_) return;
  exit_();
  initialised_ = false;
}

void PluginLoader::close() {
  exit();
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
  init_ = nullptr;
  exit_ = nullptr;
}

void* PluginLoader::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

const char* defaultPluginPath() {
#ifdef RAVLO_PLUGIN_PATH
  return RAVLO_PLUGIN_PATH;
#else
  return "build/ravlo.so";
#endif
}
