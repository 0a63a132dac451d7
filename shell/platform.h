// What differs between the systems the shell runs on, behind one header:
// the terminal test, the room on the machine stack, opening a library,
// Ctrl-C, and the files (their kind, making a new one, replacing one). The
// shared part is platform.cpp; each system's own is platform_posix.cpp or
// platform_win32.cpp.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>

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

// Once, at the start of the program: a write past the process's file-size
// limit then fails with an error instead of ending the process.
void prepareWrites();

// What a file is, by an open stream or by its name.
enum class FileKind { regular, pipe, directory, missing, other };
// The kind of an open file and, for a regular one, its size in bytes.
FileKind fileKind(std::FILE* file, uint64_t& size);
FileKind fileKindAt(const char* path);
// A file that did not exist, made for writing (binary), with the
// permissions of the file `like` when there is one; null when it exists
// already or cannot be made.
std::FILE* createFile(const char* path, const char* like);
// Hands what was written to the disk; false on an error.
bool syncFile(std::FILE* file);
// Renames `from` over `to` in one step, replacing what `to` held.
bool replaceFile(const char* from, const char* to);
// This process's number, to tell its scratch files from another's.
unsigned long processId();

// For the platform files: what a Ctrl-C handler calls, and the counter it
// zeroes.
void noteInterrupt();
void watchTick(std::atomic<int32_t>* tick);

}  // namespace platform
}  // namespace shell
