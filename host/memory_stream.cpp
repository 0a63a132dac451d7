/*
 * Supplies the storage under ByteStream: one offset serves reading and writing, and reserve makes
 * room before a copy. A write stores its full count or returns 0 with the stream unchanged; a read
 * returns what is left, up to the count.
 */
#include "host/memory_stream.h"

#include <cstdlib>
#include <cstring>

MemoryStream::MemoryStream() { classID = class_id; }

MemoryStream::MemoryStream(const void* bytes, uint32_t count) : MemoryStream() {
  if (bytes && count && reserve(count)) {
    std::memcpy(data_, bytes, count);
    size_ = count;
  }
}

MemoryStream::~MemoryStream() { std::free(data_); }

void MemoryStream::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(MemoryStream)

bool MemoryStream::reserve(uint64_t need) {
  if (need <= capacity_) return true;
  if (need > max_size) return false;
  // Computed in 64 bits so that doubling cannot wrap. With capacity 64 and need 200, doubling
  // gives 128, so 200 is taken.
  uint64_t grown = capacity_ < 64 ? 64 : uint64_t{capacity_} * 2;
  if (grown < need) grown = need;
  if (grown > max_size) grown = max_size;
  void* moved = std::realloc(data_, static_cast<size_t>(grown));
  if (!moved) return false;
  data_ = static_cast<uint8_t*>(moved);
  capacity_ = static_cast<uint32_t>(grown);
  return true;
}

uint32_t MemoryStream::readBytes(void* to, uint32_t count) {
  // Needs offset_ <= size_, which moveTo leaves to its caller.
  uint32_t left = size_ - offset_;
  uint32_t n = count < left ? count : left;
  if (n) std::memcpy(to, data_ + offset_, n);
  offset_ += n;
  return n;
}

uint32_t MemoryStream::writeBytes(const void* from, uint32_t count) {
  if (count == 0) return 0;
  uint64_t end = uint64_t{offset_} + count;
  if (!reserve(end)) return 0;
  std::memcpy(data_ + offset_, from, count);
  offset_ = static_cast<uint32_t>(end);
  if (offset_ > size_) size_ = offset_;
  return count;
}

uint32_t MemoryStream::stringLength(uint32_t limit) {
  uint32_t left = size_ - offset_;
  uint32_t span = limit < left ? limit : left;
  if (span == 0) return 0;
  const void* zero = std::memchr(data_ + offset_, 0, span);
  // The zero is counted: abc and its zero give 4.
  return zero ? static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - (data_ + offset_)) + 1 : span;
}
