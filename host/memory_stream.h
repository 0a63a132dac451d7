// A stream over a growing block of memory.
#pragma once

#include <cstdint>

#include "host/byte_stream.h"

class MemoryStream : public ByteStream {
 public:
  // Not a class the host makes by ID; the number only keeps it apart from
  // the classes it does make.
  static constexpr uint32_t class_id = 41;
  // The largest number of bytes the stream holds.
  static constexpr uint32_t max_size = 0x7FFFFFFFu;

  MemoryStream();
  // A stream holding a copy of `count` bytes, at offset 0 (empty when the
  // copy cannot be made).
  MemoryStream(const void* bytes, uint32_t count);
  ~MemoryStream();
  void zomDestroy(uint32_t flags) override;

  const uint8_t* data() const { return data_; }
  uint32_t dataSize() const { return size_; }

 protected:
  uint32_t readBytes(void* to, uint32_t count) override;
  uint32_t writeBytes(const void* from, uint32_t count) override;
  uint32_t stringLength(uint32_t limit) override;
  uint32_t offset() override { return offset_; }
  uint32_t size() override { return size_; }
  void moveTo(uint32_t to) override { offset_ = to; }

 private:
  bool reserve(uint64_t need);

  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
  uint32_t offset_ = 0;
};
