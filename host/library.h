// Opening a shared library and finding its exports: the one place where our
// host differs between platforms (library_posix.cpp, library_win32.cpp).
#pragma once

#include <string>

namespace library {

// The opened library, or null with `error` set.
void* open(const std::string& path, std::string& error);
// The address of an export, or null.
void* symbol(void* handle, const char* name);
void close(void* handle);

}  // namespace library
