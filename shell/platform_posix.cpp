// What differs on POSIX systems: see platform.h.
#include "shell/platform.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace shell {
namespace platform {

// Answers the calls of platform.h with POSIX ones, reporting failure through return values. Ctrl-C
// arrives as a signal: the handler marks the shared flag and zeroes the watched tick, and readByte
// consults that flag when a signal breaks its read. Catching and releasing share the saved SIGINT
// action.
bool interactive() { return isatty(0) != 0; }

size_t stackRoom(const void* here) {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* low = nullptr;
  size_t size = 0;
  int got = pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  if (got != 0 || !low) return 0;
  uintptr_t bottom = reinterpret_cast<uintptr_t>(low);
  uintptr_t at = reinterpret_cast<uintptr_t>(here);
  // The stack grows down, so the room is the distance to its lowest address: with bottom 0x10000
  // and size 0x8000, an address of 0x13000 leaves 0x3000 bytes. An address outside that range
  // gives 0, for unknown.
  return at > bottom && at - bottom <= size ? at - bottom : 0;
}

void* openLibrary(const char* name) { return dlopen(name, RTLD_NOW | RTLD_LOCAL); }

void* findSymbol(void* library, const char* name) { return library ? dlsym(library, name) : nullptr; }

namespace {

struct sigaction previous_action;
bool caught = false;

void onInterrupt(int) {
  // The signal may land between a failed call and the test of its errno, so errno is put back.
  int saved = errno;
  noteInterrupt();
  errno = saved;
}

}  // namespace

void catchInterrupts(std::atomic<int32_t>* tick) {
  watchTick(tick);
  struct sigaction action = {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read that Ctrl-C breaks ends with EINTR
  // Only the first catch saves the old action; a repeated one would save onInterrupt itself, and
  // releasing would then reinstall it.
  if (sigaction(SIGINT, &action, caught ? nullptr : &previous_action) == 0) caught = true;
}

void releaseInterrupts() {
  if (caught) sigaction(SIGINT, &previous_action, nullptr);
  caught = false;
  watchTick(nullptr);
}

int readByte() {
  for (;;) {
    unsigned char c;
    ssize_t n = read(0, &c, 1);
    if (n == 1) return c;
    // Another signal's EINTR retries the read. A pending Ctrl-C ends it, and the flag stays set
    // for takeInterrupt().
    if (n < 0 && errno == EINTR && !interruptPending()) continue;
    return -1;
  }
}

void prepareWrites() { signal(SIGXFSZ, SIG_IGN); }

namespace {

FileKind kindOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return FileKind::regular;
  if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return FileKind::pipe;
  if (S_ISDIR(st.st_mode)) return FileKind::directory;
  return FileKind::other;
}

}  // namespace

FileKind fileKind(std::FILE* file, uint64_t& size) {
  struct stat st;
  size = 0;
  if (fstat(fileno(file), &st) != 0) return FileKind::other;
  if (S_ISREG(st.st_mode)) size = static_cast<uint64_t>(st.st_size);
  return kindOf(st);
}

FileKind fileKindAt(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0) return errno == ENOENT ? FileKind::missing : FileKind::other;
  return kindOf(st);
}

std::FILE* createFile(const char* path, const char* like) {
  struct stat st;
  bool copy_mode = like && stat(like, &st) == 0 && S_ISREG(st.st_mode);
  // O_EXCL makes the existence test and the creation one step, so a file made meanwhile by another
  // process is not overwritten.
  int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, copy_mode ? (st.st_mode & 0777) : 0666);
  if (fd < 0) return nullptr;
  // Exactly the old file's, whatever the umask.
  if (copy_mode) fchmod(fd, st.st_mode & 07777);
  std::FILE* f = fdopen(fd, "wb");
  if (!f) {
    int saved = errno;
    close(fd);
    unlink(path);
    errno = saved;
  }
  return f;
}

// EINVAL and EROFS mean that the descriptor cannot be synced, which counts as success. Data still
// in the stream's buffer is not covered: flush first.
bool syncFile(std::FILE* file) { return fsync(fileno(file)) == 0 || errno == EINVAL || errno == EROFS; }

bool replaceFile(const char* from, const char* to) { return rename(from, to) == 0; }

unsigned long processId() { return static_cast<unsigned long>(getpid()); }

}  // namespace platform
}  // namespace shell
