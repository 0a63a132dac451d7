/*
 * Backs the byte stream primitives with a C file. offset_ and size_ mirror the file's position and
 * length, so asking for them costs no file call, and code that moves the file must keep them in
 * step. After a close or a failed open file_ is null, and reads and writes move nothing.
 */
#include "host/file_stream.h"

FileStream::FileStream() { classID = class_id; }

FileStream::~FileStream() { zomStreamClose(); }

void FileStream::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(FileStream)

uint32_t FileStream::zomStreamOpenLocal(const char* path, int32_t mode) {
  // The old file is closed before the arguments are checked, so a failed open also leaves the
  // stream closed.
  zomStreamClose();
  const char* how = mode == open_read ? "rb" : mode == open_write ? "w+b" : mode == open_update ? "r+b" : nullptr;
  if (!path || !how) return 0;
  file_ = std::fopen(path, how);
  if (!file_) return 0;
  long end = -1;
  if (std::fseek(file_, 0, SEEK_END) == 0) end = std::ftell(file_);
  // Offsets are 32-bit: a file beyond 2 GiB is not opened.
  if (end < 0 || static_cast<unsigned long>(end) > 0x7FFFFFFFul || std::fseek(file_, 0, SEEK_SET) != 0) {
    zomStreamClose();
    return 0;
  }
  size_ = static_cast<uint32_t>(end);
  setError(no_error);
  return 1;
}

void FileStream::zomStreamClose() {
  // fclose writes out buffered data, so its failure counts as a failed write.
  if (file_ && std::fclose(file_) != 0) setError(error_write);
  file_ = nullptr;
  offset_ = 0;
  size_ = 0;
  last_ = Direction::none;
}

void FileStream::turnTo(Direction direction) {
  if (last_ != Direction::none && last_ != direction) std::fseek(file_, 0, SEEK_CUR);
  last_ = direction;
}

uint32_t FileStream::readBytes(void* to, uint32_t count) {
  if (!file_ || count == 0) return 0;
  turnTo(Direction::reading);
  uint32_t n = static_cast<uint32_t>(std::fread(to, 1, count, file_));
  offset_ += n;
  return n;
}

uint32_t FileStream::writeBytes(const void* from, uint32_t count) {
  // The sum is 64-bit and can't wrap. A block that would pass 0x7FFFFFFF is refused whole: at
  // offset 0x7FFFFFFE one byte fits, two don't.
  if (!file_ || count == 0 || uint64_t{offset_} + count > 0x7FFFFFFFu) return 0;
  turnTo(Direction::writing);
  uint32_t n = static_cast<uint32_t>(std::fwrite(from, 1, count, file_));
  offset_ += n;
  if (offset_ > size_) size_ = offset_;
  return n;
}

uint32_t FileStream::stringLength(uint32_t limit) {
  if (!file_) return 0;
  turnTo(Direction::reading);
  uint32_t n = 0;
  while (n < limit) {
    int c = std::fgetc(file_);
    if (c == EOF) break;
    ++n;
    if (c == 0) break;
  }
  // fgetc moved the file but not offset_, so this returns to where the scan began.
  moveTo(offset_);
  return n;
}

void FileStream::moveTo(uint32_t to) {
  if (!file_) return;
  if (std::fseek(file_, static_cast<long>(to), SEEK_SET) == 0) offset_ = to;
  last_ = Direction::none;
}
