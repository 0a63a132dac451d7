/*
 * Keeps a byte array with one cursor that reads and writes share, in heap storage that grows on
 * demand. Capacity is tracked apart from size, so assign and later writes reuse room already
 * reserved, while zomArrayAlloc frees the old block and starts again.
 */
#include "host/host_buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

HostBuffer::HostBuffer() {
  classID = ZOM_CLID_BUFFER;
  baseWord = 0;
  size = 0;
  bufferWord = 0;
  bytes = nullptr;
}

HostBuffer::~HostBuffer() { std::free(bytes); }

void HostBuffer::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(HostBuffer)

bool HostBuffer::reserve(uint32_t n) {
  if (n <= capacity_) return true;
  // The result goes into its own pointer because a failed realloc leaves the old block alive, and
  // `bytes` must still own it.
  void* grown = std::realloc(bytes, n);
  if (!grown) return false;
  bytes = static_cast<uint8_t*>(grown);
  capacity_ = n;
  return true;
}

uint32_t HostBuffer::zomArrayAlloc(uint32_t n, uint32_t, uint32_t, uint32_t) {
  std::free(bytes);
  bytes = nullptr;
  capacity_ = 0;
  size = 0;
  bufferWord = 0;
  error_ = 0;
  if (n == 0) return 0;
  bytes = static_cast<uint8_t*>(std::calloc(n, 1));
  if (!bytes) return 0;
  capacity_ = n;
  return 1;
}

uint32_t HostBuffer::zomIsStream() { return 1; }
uint32_t HostBuffer::zomStreamEOF() { return bufferWord >= size ? 1 : 0; }
uint32_t HostBuffer::zomStreamGetOffset() { return bufferWord; }
void HostBuffer::zomStreamSetOffset(uint32_t offset) { bufferWord = offset < size ? offset : size; }
uint32_t HostBuffer::zomStreamGetSize() { return size; }

uint8_t HostBuffer::zomStreamReadI8() { return bufferWord < size ? bytes[bufferWord++] : 0; }

void HostBuffer::zomStreamWriteI8(uint8_t byte) {
  if (bufferWord >= capacity_) {
    // Capacity goes 0, 16, 32, 64 and so on. From 0x80000000 doubling wraps to 0, which the test
    // for wanted <= capacity_ turns into an error.
    uint32_t wanted = capacity_ < 16 ? 16 : capacity_ * 2;
    if (wanted <= capacity_ || !reserve(wanted)) {
      error_ = 1;
      return;
    }
  }
  bytes[bufferWord++] = byte;
  if (bufferWord > size) size = bufferWord;
}

int32_t HostBuffer::zomStreamGetErrorCode() { return error_; }

bool HostBuffer::assign(const void* data, uint32_t n) {
  size = 0;
  bufferWord = 0;
  if (!reserve(n)) return false;
  if (n) std::memcpy(bytes, data, n);
  size = n;
  return true;
}

ZOM_Object* makeHostBuffer() { return new (std::nothrow) HostBuffer(); }
