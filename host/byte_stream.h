// What our host's streams share: the stream operations of the table, built
// on a few byte-level primitives that each kind of stream provides.
//
// The byte form: every field little-endian; a string is its bytes as the
// caller hands them (the module passes the terminating zero along), and is
// read back up to and including a zero, or up to the limit. A string read
// sets the string's length to the bytes it consumed, so that seeking back by
// that length returns to where the string began.
//
// Seek modes: 0 from the start, 1 from the current offset, 2 from the end;
// the offset is kept within 0 .. size.
#pragma once

#include <cstdint>

#include "interface/object.h"

class ByteStream : public ZOM_Object {
 public:
  // zomStreamGetErrorCode: 0 while every operation succeeded. A failure
  // stays recorded until the next seek, zomStreamSetOffset or opening.
  static constexpr int32_t no_error = 0;
  static constexpr int32_t error_end = 1;    // a read ran past the end
  static constexpr int32_t error_write = 2;  // a write could not be stored

  static constexpr uint32_t seek_start = 0;
  static constexpr uint32_t seek_current = 1;
  static constexpr uint32_t seek_end = 2;

  uint32_t zomIsStream() override { return 1; }
  uint32_t zomStreamEOF() override;
  void zomStreamSeek(int32_t offset, uint32_t mode) override;
  uint32_t zomStreamGetOffset() override;
  void zomStreamSetOffset(uint32_t offset) override;
  uint32_t zomStreamGetSize() override;
  int32_t zomStreamGetErrorCode() override { return error_; }

  // Byte blocks: the number of bytes moved. A short read or write records an error.
  int32_t zomStreamRead(uint8_t* to, uint32_t count) override;
  int32_t zomStreamWrite(const uint8_t* from, uint32_t count) override;

  // Fields: a read that finds too few bytes answers 0.
  uint8_t zomStreamReadI8() override;
  uint16_t zomStreamReadI16() override;
  uint32_t zomStreamReadI32() override;
  uint64_t zomStreamReadI64() override;
  float zomStreamReadF32() override;
  double zomStreamReadF64() override;
  void zomStreamWriteI8(uint8_t v) override;
  void zomStreamWriteI16(uint16_t v) override;
  void zomStreamWriteI32(int32_t v) override;
  void zomStreamWriteI64(int64_t v) override;
  void zomStreamWriteF32(float v) override;
  void zomStreamWriteF64(double v) override;

  // Writes `count` bytes of the string from `offset` (as far as its length
  // goes) and answers how many were written.
  int32_t zomStreamWriteString(ZOM_String* string, uint32_t offset, uint32_t count) override;
  // Reads up to and including the next zero, at most `limit` bytes, into the
  // string; answers the bytes consumed, which is also the string's length.
  // The string's buffer always ends in a zero, even when the limit cut the
  // text before its own. Nothing consumed leaves the string without text.
  int32_t zomStreamReadString(ZOM_String* string, uint32_t limit) override;

 protected:
  ByteStream() = default;
  ~ByteStream() = default;
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;

  // The primitives; reads and writes move the offset by what they moved.
  virtual uint32_t readBytes(void* to, uint32_t count) = 0;
  virtual uint32_t writeBytes(const void* from, uint32_t count) = 0;
  // Bytes up to and including the next zero, at most `limit` and at most
  // what is left; the offset does not move.
  virtual uint32_t stringLength(uint32_t limit) = 0;
  virtual uint32_t offset() = 0;
  virtual uint32_t size() = 0;
  virtual void moveTo(uint32_t offset) = 0;

  void setError(int32_t code) { error_ = code; }

 private:
  uint64_t readField(uint32_t width);
  void writeField(uint64_t bits, uint32_t width);

  int32_t error_ = no_error;
};
