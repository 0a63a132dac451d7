/*
 * Reads and writes whole files for the shell. Each function reports failure as a message and
 * success as an empty string, so callers test the result for emptiness. Reading is bounded by
 * max_text_bytes, and writing a regular file goes through a scratch file that replaces the target
 * only once complete.
 */
#include "shell/text_file.h"

#include <cerrno>
#include <cstring>

#include "shell/platform.h"

namespace shell {

namespace {

std::string tooLarge() {
  // The shift by 20 turns bytes into whole MiB: 67108864 would show as 64.
  return "is larger than the shell reads (" + std::to_string(max_text_bytes >> 20) + " MiB)";
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// An errno of 0 would otherwise read as a success message.
std::string reason(int error) { return error ? std::strerror(error) : "an unknown error"; }

}  // namespace

// The messages start with a verb and leave out the path, so that readFile() can put it in front:
// "'a.txt' is a directory". The stream stays open for the caller to close.
std::string readText(std::FILE* in, std::string& text) {
  uint64_t size = 0;
  platform::FileKind kind = platform::fileKind(in, size);
  if (kind == platform::FileKind::directory) return "is a directory";
  if (kind != platform::FileKind::regular && kind != platform::FileKind::pipe) {
    // A device that is empty at once (/dev/null) is an empty text; any
    // other (/dev/zero) is refused at its first byte.
    text.clear();
    if (std::fgetc(in) == EOF && !std::ferror(in)) return std::string();
    return "is neither a regular file nor a pipe";
  }
  // Refuses a large file before reading it; the loop checks again, since the size told beforehand
  // need not match what arrives.
  if (size > max_text_bytes) return tooLarge();
  text.clear();
  if (size) text.reserve(static_cast<size_t>(size));
  char buffer[65536];
  for (;;) {
    size_t n = std::fread(buffer, 1, sizeof buffer, in);
    if (n == 0) break;
    // Tested before the append, so text never grows past the limit.
    if (text.size() + n > max_text_bytes) {
      text.clear();
      return tooLarge();
    }
    text.append(buffer, n);
  }
  // fread() gives 0 both at the end and on an error. After an error text keeps the part already
  // read.
  if (std::ferror(in)) return "could not be read: " + reason(errno);
  return std::string();
}

std::string readFile(const std::string& path, std::string& text) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return "cannot open " + quoted(path) + ": " + reason(errno);
  std::string failed = readText(in, text);
  std::fclose(in);
  return failed.empty() ? failed : quoted(path) + " " + failed;
}

std::string writeFile(const std::string& path, const void* bytes, size_t size) {
  platform::FileKind kind = platform::fileKindAt(path.c_str());
  if (kind == platform::FileKind::directory) return "cannot write " + quoted(path) + ": it is a directory";
  if (kind != platform::FileKind::regular && kind != platform::FileKind::missing) {
    // A device or a pipe is written in place: there is no file to keep.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return "cannot open " + quoted(path) + " for writing: " + reason(errno);
    // The flush brings out a write error that buffering would hide until the close.
    bool written = std::fwrite(bytes, 1, size, out) == size && std::fflush(out) == 0;
    // Saved before fclose(), which may change errno; a failed close is reported only when nothing
    // failed earlier.
    int error = errno;
    if (std::fclose(out) != 0 && written) {
      written = false;
      error = errno;
    }
    return written ? std::string() : "could not write " + quoted(path) + ": " + reason(error);
  }
  // A new file beside the target, so that the rename stays on one file system.
  std::string scratch = path + ".tmp-" + std::to_string(platform::processId());
  std::FILE* out = platform::createFile(scratch.c_str(), path.c_str());
  if (!out) {
    int error = errno;
    return "cannot write " + quoted(path) + ": cannot make " + quoted(scratch) + ": " + reason(error);
  }
  // Cleared so that a failure that sets no errno is not given an old reason.
  errno = 0;
  bool written = std::fwrite(bytes, 1, size, out) == size && std::fflush(out) == 0 && platform::syncFile(out);
  int error = errno;
  if (std::fclose(out) != 0 && written) {
    written = false;
    error = errno;
  }
  // Reached with the file closed and each step before it successful, so a short write does not
  // touch the target.
  if (written && !platform::replaceFile(scratch.c_str(), path.c_str())) {
    written = false;
    error = errno;
  }
  if (written) return std::string();
  std::remove(scratch.c_str());
  return "could not write " + quoted(path) + " (it is as it was): " + reason(error);
}

}  // namespace shell
