// What differs between the systems the shell runs on, in one place: the
// terminal test, the room on the machine stack, opening a library, and
// Ctrl-C.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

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

// Ctrl-C, for the REPL. While caught, Ctrl-C marks an interrupt, which
// takeInterrupt() answers and clears, and zeroes *tick (the runner's count
// of steps before it next looks), so that the running script stops at its
// next step; a read of standard input that it breaks ends. releaseInterrupts() gives
// Ctrl-C its default effect again. A process has one Ctrl-C: one catcher at
// a time.
void catchInterrupts(std::atomic<int32_t>* tick);
void releaseInterrupts();
bool interruptPending();
bool takeInterrupt();
// A byte of standard input, or -1 at its end, on an error, or when Ctrl-C
// broke the read.
int readByte();

}  // namespace platform
}  // namespace shell
