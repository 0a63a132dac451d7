// What differs between the systems the shell runs on, in one place: the
// terminal test, the room on the machine stack, and opening a library.
#pragma once

#include <cstddef>

namespace shell {
namespace platform {

// Whether standard input is a terminal.
bool interactive();
// Bytes of this thread's stack below `here` (an address in the caller's
// frame), or 0 when the system does not say.
size_t stackRoom(const void* here);
// A shared library by name and a symbol in it; null when there is none.
void* openLibrary(const char* name);
void* findSymbol(void* library, const char* name);

}  // namespace platform
}  // namespace shell
