// ZOM_String. Every buffer this class allocates is marked ZOM_STRFLAG_OWNED,
// so that it is released again by free, alloc, visit, append and the
// destructor; borrowed texts (visit) and host buffers without the flag are
// never released.
#include "interface/zom_string.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Bytes before the first zero, counting at most `limit`.
uint32_t boundedLength(const char* text, uint32_t limit) {
  const void* zero = std::memchr(text, 0, limit);
  return zero ? static_cast<uint32_t>(static_cast<const char*>(zero) - text) : limit;
}

}  // namespace

ZOM_String::ZOM_String() : sizeFlags(0), length(0), key(ZOM_STRING_NO_KEY), buffer(nullptr) {
  classID = ZOM_CLID_STRING;
}

ZOM_String::ZOM_String(const ZOM_String& other)
    : ZOM_Object(other),
      sizeFlags(other.sizeFlags),
      length(other.length),
      key(other.key),
      buffer(other.buffer),
      reserved(other.reserved) {}

ZOM_String& ZOM_String::operator=(const ZOM_String& other) {
  ZOM_Object::operator=(other);
  sizeFlags = other.sizeFlags;
  length = other.length;
  key = other.key;
  buffer = other.buffer;
  reserved = other.reserved;
  return *this;
}

ZOM_String::~ZOM_String() { free(); }

void ZOM_String::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(ZOM_String)

void ZOM_String::free() {
  if (!buffer) return;
  if (sizeFlags & ZOM_STRFLAG_OWNED) std::free(buffer);
  buffer = nullptr;
  length = 0;
  sizeFlags = 0;
  key = ZOM_STRING_NO_KEY;
}

void ZOM_String::visit(const char* text) {
  free();
  key = ZOM_STRING_NO_KEY;
  if (!text) return;
  // A text longer than the size field can record is borrowed only up to
  // what the field holds, so no size ever spills into the flag bits.
  uint32_t n = boundedLength(text, ZOM_STRING_SIZE_MASK - 1);
  buffer = const_cast<char*>(text);
  length = n + 1;
  sizeFlags = n + 1;
}

uint32_t ZOM_String::alloc(uint32_t size) {
  if (size == length) {
    key = ZOM_STRING_NO_KEY;
    return buffer ? 1 : 0;
  }
  if (buffer && (sizeFlags & ZOM_STRFLAG_OWNED)) std::free(buffer);
  buffer = nullptr;
  sizeFlags = 0;
  length = 0;
  key = ZOM_STRING_NO_KEY;
  // A size the 24-bit field cannot record is refused: no buffer.
  if (size == 0 || size > ZOM_STRING_SIZE_MASK) return 0;
  buffer = static_cast<char*>(std::calloc(size, 1));
  if (!buffer) return 0;
  sizeFlags = size | ZOM_STRFLAG_OWNED;
  length = size;
  return 1;
}

uint32_t ZOM_String::realloc(uint32_t size) {
  if (buffer && this->size() >= size) {
    length = size;
    key = ZOM_STRING_NO_KEY;
    return size > 0 ? 1 : 0;
  }
  return alloc(size);
}

uint32_t ZOM_String::createEmpty() {
  uint32_t ok = alloc(1);
  if (ok) buffer[0] = 0;
  return ok;
}

uint32_t ZOM_String::empty() {
  if (buffer && size() >= 1) {
    length = 1;
    key = ZOM_STRING_NO_KEY;
    buffer[0] = 0;
    return 1;
  }
  return createEmpty();
}

uint32_t ZOM_String::copy(ZOM_String* source) {
  if (!source) return 0;
  if (source->length == 0) return createEmpty();
  if (source == this) {
    key = ZOM_STRING_NO_KEY;
    return 1;
  }
  // A source whose length claims more than its buffer holds is taken only
  // as far as its buffer goes.
  uint32_t n = source->length;
  if (!source->buffer) return createEmpty();
  if (n > source->size()) n = source->size();
  if (buffer && size() >= n) {
    length = n;
    key = ZOM_STRING_NO_KEY;
  } else if (!alloc(n)) {
    return 0;
  }
  std::memmove(buffer, source->buffer, n);
  if (source->sizeFlags & ZOM_STRFLAG_MARK) sizeFlags |= ZOM_STRFLAG_MARK;
  return 1;
}

uint32_t ZOM_String::copy(const char* text) {
  if (!text) return createEmpty();
  size_t n = std::strlen(text);
  if (n + 1 > ZOM_STRING_SIZE_MASK) return 0;
  uint32_t need = static_cast<uint32_t>(n + 1);
  if (buffer && size() >= need) {
    length = need;
    key = ZOM_STRING_NO_KEY;
  } else if (!alloc(need)) {
    return 0;
  }
  std::memmove(buffer, text, n);
  buffer[n] = 0;
  return 1;
}

uint32_t ZOM_String::append(ZOM_String* other) {
  if (!other || !other->buffer || other->length == 0) return 0;
  uint32_t other_length = other->length;
  if (other_length > other->size()) other_length = other->size();
  uint64_t need = static_cast<uint64_t>(length) + other_length;
  if (length == 0) need = other_length;  // no terminating zero to write over
  if (buffer && size() >= need) {
    uint32_t at = length ? length - 1 : 0;
    // memmove: appending a string to itself reads and writes one buffer.
    std::memmove(buffer + at, other->buffer, other_length);
    length = at + other_length;
    key = ZOM_STRING_NO_KEY;
    return 1;
  }
  if (need > ZOM_STRING_SIZE_MASK) return 0;
  char* grown = static_cast<char*>(std::malloc(static_cast<size_t>(need)));
  if (!grown) return 0;
  uint32_t kept = (buffer && length > 1) ? length - 1 : 0;
  if (kept) std::memcpy(grown, buffer, kept);
  // Copied before the old buffer goes, so a string appended to itself is
  // never read after its release.
  std::memcpy(grown + kept, other->buffer, other_length);
  if (buffer && (sizeFlags & ZOM_STRFLAG_OWNED)) std::free(buffer);
  buffer = grown;
  length = kept + other_length;
  sizeFlags = (sizeFlags & ~ZOM_STRING_SIZE_MASK) | static_cast<uint32_t>(need) | ZOM_STRFLAG_OWNED;
  key = ZOM_STRING_NO_KEY;
  return 1;
}

uint32_t ZOM_String::substring(ZOM_String* target, uint32_t start, uint32_t count) {
  if (!target) return 0;
  if (count == 0 || !buffer || static_cast<uint64_t>(start) + count > length) {
    target->empty();
    return 0;
  }
  char last = buffer[start + count - 1];
  uint32_t need = last == 0 ? count : count + 1;
  if (target == this) {
    // In place: the range moves to the front of this very buffer.
    if (size() < need) {
      if (need > ZOM_STRING_SIZE_MASK) return 0;
      char* grown = static_cast<char*>(std::malloc(need));
      if (!grown) return 0;
      std::memcpy(grown, buffer + start, count);
      if (sizeFlags & ZOM_STRFLAG_OWNED) std::free(buffer);
      buffer = grown;
      sizeFlags = need | ZOM_STRFLAG_OWNED;
    } else {
      std::memmove(buffer, buffer + start, count);
    }
    length = need;
    key = ZOM_STRING_NO_KEY;
  } else {
    if (!target->realloc(need)) return 0;
    std::memmove(target->buffer, buffer + start, count);
  }
  if (last != 0) target->buffer[count] = 0;
  return 1;
}

uint32_t ZOM_String::compare(const char* text) {
  if (!text) return 0;
  if (text[0] == 0) return 1;
  if (length == 0) return 1;
  if (!buffer) return 0;
  if (std::strlen(text) + 1 != length) return 0;
  // Equal through the terminating zeros, with no zero inside this string.
  uint32_t i = 0;
  while (i < length && buffer[i] == text[i] && buffer[i] != 0) ++i;
  return (i == length - 1 && buffer[i] == 0 && text[i] == 0) ? 1 : 0;
}

uint32_t ZOM_String::compare(ZOM_String* other) {
  if (!other) return 0;
  if (other->length != length) return 0;
  uint32_t other_key = other->getKey();
  if (other_key != getKey()) return 0;
  if (!buffer || !other->buffer || length == 0) return 0;
  return std::memcmp(buffer, other->buffer, length) == 0 ? 1 : 0;
}

int32_t ZOM_String::indexOf(uint8_t c, uint32_t start) {
  if (!buffer) return -1;
  uint32_t end = length < size() ? length : size();
  for (uint32_t i = start; i < end; ++i)
    if (static_cast<uint8_t>(buffer[i]) == c) return static_cast<int32_t>(i);
  return -1;
}

int32_t ZOM_String::lastIndexOf(uint8_t c, uint32_t start) {
  if (!buffer) return -1;
  uint32_t end = length < size() ? length : size();
  for (uint32_t i = end; i > start; --i)
    if (static_cast<uint8_t>(buffer[i - 1]) == c) return static_cast<int32_t>(i - 1);
  return -1;
}

uint32_t ZOM_String::sum() {
  if (!buffer || length == 0) return 0;
  uint32_t end = length < size() ? length : size();
  uint32_t total = 0;
  uint32_t previous = 0;
  for (uint32_t i = 0; i < end; ++i) {
    uint32_t c = static_cast<uint8_t>(buffer[i]);
    total += (c ^ previous) + 4u * i;
    previous = c;
  }
  return total;
}

void ZOM_String::genKey() { key = sum(); }

uint32_t ZOM_String::getKey() {
  if (key == ZOM_STRING_NO_KEY) key = sum();
  return key;
}

void ZOM_String::fixLength() {
  key = ZOM_STRING_NO_KEY;
  uint32_t limit = size();
  if (!buffer || limit == 0) {
    length = 0;
    return;
  }
  uint32_t n = boundedLength(buffer, limit);
  if (n == limit) {
    // No zero inside the buffer: its last byte becomes the terminator.
    buffer[limit - 1] = 0;
    n = limit - 1;
  }
  length = n + 1;
}

void ZOM_String::printf(const char* format, ...) {
  if (buffer && size() > 0 && format) {
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, size(), format, args);
    va_end(args);
    if (written < 0) buffer[0] = 0;
  }
  fixLength();
}
