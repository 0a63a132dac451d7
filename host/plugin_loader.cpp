/*
 * Ties a plug-in's stay in memory to the loader object: open, init, exit and close run in that
 * order, and the destructor ends what is still active. The cleared handle and flag make a second
 * close do nothing.
 */
#include "host/plugin_loader.h"

#include "host/library.h"

PluginLoader::~PluginLoader() { close(); }

bool PluginLoader::open(const std::string& path) {
  close();
  handle_ = library::open(path, error_);
  if (!handle_) return false;
  init_ = reinterpret_cast<InitFunction>(library::symbol(handle_, "ZOM_Init"));
  exit_ = reinterpret_cast<ExitFunction>(library::symbol(handle_, "ZOM_Exit"));
  if (!init_ || !exit_) {
    error_ = path + " does not export ZOM_Init and ZOM_Exit";
    library::close(handle_);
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
  // ZOM_Exit has to run before the library is closed, because its code is unloaded with it.
  exit();
  if (handle_) library::close(handle_);
  handle_ = nullptr;
  init_ = nullptr;
  exit_ = nullptr;
}

void* PluginLoader::symbol(const char* name) const { return handle_ ? library::symbol(handle_, name) : nullptr; }

const char* defaultPluginPath() {
#ifdef RAVLO_PLUGIN_PATH
  return RAVLO_PLUGIN_PATH;
#else
  return "build/ravlo.so";
#endif
}
