// Loads a plug-in the way a host does: open the library, find ZOM_Init and
// ZOM_Exit by their plain names, and call them.
#pragma once

#include <string>

class ZOM_Host;

class PluginLoader {
 public:
  using InitFunction = void (*)(ZOM_Host*);
  using ExitFunction = void (*)();

  PluginLoader() = default;
  ~PluginLoader();
  PluginLoader(const PluginLoader&) = delete;
  PluginLoader& operator=(const PluginLoader&) = delete;

  // Opens the library and finds both entry points; false with error() set
  // when either is missing.
  bool open(const std::string& path);
  // ZOM_Init with the host; ZOM_Exit. Each does nothing when not open.
  void init(ZOM_Host* host);
  void exit();
  // ZOM_Exit if ZOM_Init ran, then closes the library.
  void close();

  // The address of an exported symbol, or null.
  void* symbol(const char* name) const;
  bool isOpen() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }

 private:
  void* handle_ = nullptr;
  InitFunction init_ = nullptr;
  ExitFunction exit_ = nullptr;
  bool initialised_ = false;
  std::string error_;
};

// Where the build put ravlo.so.
const char* defaultPluginPath();
