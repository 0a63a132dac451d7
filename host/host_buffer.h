// The host's byte buffer (class ID 31): a ZOM_Buffer that is also a byte
// stream. `size` is the number of bytes held, `bufferWord` the offset of the
// next read or write; writes past the end grow the buffer. Its error code is
// 0 unless storage ran out.
#pragma once

#include <cstdint>

#include "interface/value_classes.h"

class HostBuffer : public ZOM_Buffer {
 public:
  HostBuffer();
  ~HostBuffer();
  void zomDestroy(uint32_t flags) override;

  // Empties the buffer and reserves n bytes; 0 for n = 0 or without memory.
  uint32_t zomArrayAlloc(uint32_t n, uint32_t, uint32_t, uint32_t) override;

  uint32_t zomIsStream() override;
  uint32_t zomStreamEOF() override;
  uint32_t zomStreamGetOffset() override;
  void zomStreamSetOffset(uint32_t offset) override;  // at most the size
  uint32_t zomStreamGetSize() override;
  uint8_t zomStreamReadI8() override;  // 0 at the end
  void zomStreamWriteI8(uint8_t byte) override;
  int32_t zomStreamGetErrorCode() override;

  // Replaces the contents with `n` bytes, offset 0.
  bool assign(const void* data, uint32_t n);

 private:
  bool reserve(uint32_t n);

  uint32_t capacity_ = 0;
  int32_t error_ = 0;
};

ZOM_Object* makeHostBuffer();
