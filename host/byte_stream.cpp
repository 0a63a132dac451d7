/*
 * Turns the byte primitives of a derived stream into block, field and string operations with a
 * recorded error. Numbers pass through readField and writeField, which fix the byte order whatever
 * the machine's own; blocks and strings go to the primitives directly. A short transfer records an
 * error that later successful calls leave in place, so a caller can move a series of fields and
 * check once at the end.
 */
#include "host/byte_stream.h"

#include <cstring>

#include "interface/zom_string.h"

uint32_t ByteStream::zomStreamEOF() { return offset() >= size() ? 1 : 0; }

// The sum is made in 64 bits so that it can't wrap before it is clamped. With size 10, seek_end
// and -4 give 6, while seek_end and 5 give 10. An unknown mode keeps both offset and error.
void ByteStream::zomStreamSeek(int32_t by, uint32_t mode) {
  int64_t base;
  switch (mode) {
    case seek_start: base = 0; break;
    case seek_current: base = offset(); break;
    case seek_end: base = size(); break;
    default: return;
  }
  int64_t to = base + by;
  if (to < 0) to = 0;
  if (to > size()) to = size();
  moveTo(static_cast<uint32_t>(to));
  error_ = no_error;
}

uint32_t ByteStream::zomStreamGetOffset() { return offset(); }

void ByteStream::zomStreamSetOffset(uint32_t to) {
  moveTo(to < size() ? to : size());
  error_ = no_error;
}

uint32_t ByteStream::zomStreamGetSize() { return size(); }

int32_t ByteStream::zomStreamRead(uint8_t* to, uint32_t count) {
  // The count comes back as int32_t, so a larger request is turned down whole, with no error
  // recorded.
  if (!to || count > INT32_MAX) return 0;
  uint32_t n = readBytes(to, count);
  if (n < count) setError(error_end);
  return static_cast<int32_t>(n);
}

int32_t ByteStream::zomStreamWrite(const uint8_t* from, uint32_t count) {
  if (!from || count > INT32_MAX) return 0;
  uint32_t n = writeBytes(from, count);
  if (n < count) setError(error_write);
  return static_cast<int32_t>(n);
}

// Builds the value from the last byte down: bytes 34 12 (hex) give 0x12, then 0x1234. After a
// short read the offset has still moved past the bytes that were there. width must not exceed 8.
uint64_t ByteStream::readField(uint32_t width) {
  uint8_t bytes[8];
  if (readBytes(bytes, width) < width) {
    setError(error_end);
    return 0;
  }
  uint64_t bits = 0;
  for (uint32_t i = width; i-- > 0;) bits = bits << 8 | bytes[i];
  return bits;
}

void ByteStream::writeField(uint64_t bits, uint32_t width) {
  uint8_t bytes[8] = {};
  for (uint32_t i = 0; i < width; ++i, bits >>= 8) bytes[i] = static_cast<uint8_t>(bits);
  if (writeBytes(bytes, width) < width) setError(error_write);
}

uint8_t ByteStream::zomStreamReadI8() { return static_cast<uint8_t>(readField(1)); }
uint16_t ByteStream::zomStreamReadI16() { return static_cast<uint16_t>(readField(2)); }
uint32_t ByteStream::zomStreamReadI32() { return static_cast<uint32_t>(readField(4)); }
uint64_t ByteStream::zomStreamReadI64() { return readField(8); }

float ByteStream::zomStreamReadF32() {
  uint32_t bits = static_cast<uint32_t>(readField(4));
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

double ByteStream::zomStreamReadF64() {
  uint64_t bits = readField(8);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void ByteStream::zomStreamWriteI8(uint8_t v) { writeField(v, 1); }
void ByteStream::zomStreamWriteI16(uint16_t v) { writeField(v, 2); }
void ByteStream::zomStreamWriteI32(int32_t v) { writeField(static_cast<uint32_t>(v), 4); }
void ByteStream::zomStreamWriteI64(int64_t v) { writeField(static_cast<uint64_t>(v), 8); }

void ByteStream::zomStreamWriteF32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  writeField(bits, 4);
}

void ByteStream::zomStreamWriteF64(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  writeField(bits, 8);
}

int32_t ByteStream::zomStreamWriteString(ZOM_String* string, uint32_t from, uint32_t count) {
  if (!string || !string->buffer) return 0;
  // Only bytes the string holds: its length, and never beyond its buffer.
  uint32_t held = string->length < string->size() ? string->length : string->size();
  if (from >= held) return 0;
  // from is below held here, so the subtraction can't wrap: length 5, from 3 and count 10 write 2
  // bytes.
  if (count > held - from) count = held - from;
  if (count > INT32_MAX) count = INT32_MAX;
  uint32_t n = writeBytes(string->buffer + from, count);
  if (n < count) setError(error_write);
  return static_cast<int32_t>(n);
}

int32_t ByteStream::zomStreamReadString(ZOM_String* string, uint32_t limit) {
  if (!string) return 0;
  if (limit > INT32_MAX) limit = INT32_MAX;
  uint32_t n = stringLength(limit);
  // free first: alloc would keep (and we would write into) a borrowed text
  // whose length happens to match.
  string->free();
  if (n == 0) {
    if (limit > 0) setError(error_end);
    return 0;
  }
  // One byte beyond n is allocated for a closing zero. Stored bytes 'a', 'b', 0 read with limit 2
  // give a 3-byte buffer and length 2; with limit 10 the length is 3, counting the stored zero.
  if (n >= ZOM_STRING_SIZE_MASK || !string->alloc(n + 1)) {
    setError(error_end);
    return 0;
  }
  uint32_t got = readBytes(string->buffer, n);
  string->buffer[got] = 0;
  string->length = got;
  if (got < n) setError(error_end);
  return static_cast<int32_t>(got);
}
