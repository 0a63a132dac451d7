// A stream over a file, so that what one process writes another reads.
#pragma once

#include <cstdint>
#include <cstdio>

#include "host/byte_stream.h"

class FileStream : public ByteStream {
 public:
  static constexpr uint32_t class_id = 42;
  // Modes of zomStreamOpenLocal.
  static constexpr int32_t open_read = 0;    // an existing file, read only
  static constexpr int32_t open_write = 1;   // created or emptied; read and write
  static constexpr int32_t open_update = 2;  // an existing file, read and write

  FileStream();
  ~FileStream();
  void zomDestroy(uint32_t flags) override;

  // 1 when the file is open; an open stream closes its previous file first.
  uint32_t zomStreamOpenLocal(const char* path, int32_t mode) override;
  void zomStreamClose() override;

 protected:
  uint32_t readBytes(void* to, uint32_t count) override;
  uint32_t writeBytes(const void* from, uint32_t count) override;
  uint32_t stringLength(uint32_t limit) override;
  uint32_t offset() override { return offset_; }
  uint32_t size() override { return size_; }
  void moveTo(uint32_t to) override;

 private:
  enum class Direction { none, reading, writing };
  // C streams need a seek between a read and a write.
  void turnTo(Direction direction);

  std::FILE* file_ = nullptr;
  uint32_t offset_ = 0;
  uint32_t size_ = 0;
  Direction last_ = Direction::none;
};
