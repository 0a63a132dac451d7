// What differs on Windows: see platform.h.
#include "shell/platform.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace shell {
namespace platform {

// Answers the calls of platform.h through Win32 and the C runtime. Ctrl-C comes as a console event
// on a thread of its own, which reaches the rest only through the atomics behind noteInterrupt.
// Libraries are not opened here, so callers get the same null as for an absent one.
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

namespace {

BOOL WINAPI onConsoleEvent(DWORD event) {
  // FALSE passes other events, such as closing the console, to the next handler; TRUE below ends
  // the chain before the default handler, which would end the process.
  if (event != CTRL_C_EVENT) return FALSE;
  noteInterrupt();
  return TRUE;
}

}  // namespace

void catchInterrupts(std::atomic<int32_t>* tick) {
  watchTick(tick);
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void releaseInterrupts() {
  SetConsoleCtrlHandler(onConsoleEvent, FALSE);
  watchTick(nullptr);
}

int readByte() {
  int c = std::fgetc(stdin);
  return c == EOF ? -1 : c;
}

void prepareWrites() {}

namespace {

FileKind kindOf(unsigned short mode) {
  if ((mode & _S_IFMT) == _S_IFREG) return FileKind::regular;
  if ((mode & _S_IFMT) == _S_IFIFO) return FileKind::pipe;
  if ((mode & _S_IFMT) == _S_IFDIR) return FileKind::directory;
  return FileKind::other;
}

}  // namespace

FileKind fileKind(std::FILE* file, uint64_t& size) {
  struct _stati64 st;
  size = 0;
  if (_fstati64(_fileno(file), &st) != 0) return FileKind::other;
  FileKind kind = kindOf(st.st_mode);
  if (kind == FileKind::regular) size = static_cast<uint64_t>(st.st_size);
  return kind;
}

FileKind fileKindAt(const char* path) {
  // Asked before _stati64 because GetLastError tells a missing file from one that cannot be
  // examined. A missing parent directory counts as missing too.
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileKind::missing : FileKind::other;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::directory;
  struct _stati64 st;
  if (_stati64(path, &st) != 0) return FileKind::other;
  return kindOf(st.st_mode);
}

// The second argument is ignored: the new file is simply readable and writable, with no
// permissions copied.
std::FILE* createFile(const char* path, const char*) {
  int fd = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* f = _fdopen(fd, "wb");
  if (!f) {
    // Closed before the unlink, since Windows does not delete a file that the runtime still holds
    // open.
    _close(fd);
    _unlink(path);
  }
  return f;
}

// Commits only what has reached the descriptor, so the stream must be flushed first.
bool syncFile(std::FILE* file) { return _commit(_fileno(file)) == 0; }

bool replaceFile(const char* from, const char* to) {
  // Write-through returns only once the move is on the disk. Copying is not allowed, so a move to
  // another volume fails.
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

unsigned long processId() { return static_cast<unsigned long>(GetCurrentProcessId()); }

}  // namespace platform
}  // namespace shell
