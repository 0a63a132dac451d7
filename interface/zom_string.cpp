// ZOM_String. Which buffers it releases, and how a buffer it allocates is
// marked, is the target's (string_heap.h): on Linux every buffer this class
// allocates is marked ZOM_STRFLAG_OWNED, so that it is released again by
// free, alloc, visit, append and the destructor. Borrowed texts (visit) and
// host buffers without the flag are never released.
#include "interface/zom_string.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "interface/string_alloc.h"
#include "interface/string_heap.h"

namespace {

// Bytes before the first zero, counting at most `limit`.
uint32_t boundedLength(const char* text, uint32_t limit) {
  const void* zero = std::memchr(text, 0, limit);
  return zero ? static_cast<uint32_t>(static_cast<const char*>(zero) - text) : limit;
}

// The bytes of a string's text that its buffer really holds: `length`, but
// never more than the buffer's size (a host may hand over anything).
uint32_t heldBytes(const ZOM_String* s) {
  if (!s->buffer) return 0;
  return s->length < s->size() ? s->length : s->size();
}

// A buffer of `size` bytes, or null when the size field cannot record it.
char* newBuffer(uint64_t size) {
  if (size == 0 || size > ZOM_STRING_SIZE_MASK) return nullptr;
  return zomStringBufferNew(static_cast<size_t>(size), false);
}

// Puts a buffer this class allocated in place of the old one, which is
// released if owned. Callers read everything they need from the old buffer
// first, so a string that is its own source never reads a released buffer.
void install(ZOM_String* s, char* fresh, uint32_t size, uint32_t kept_flags) {
  zomStringBufferRelease(s->buffer, s->sizeFlags);
  s->buffer = fresh;
  s->sizeFlags = (kept_flags & ~(ZOM_STRING_SIZE_MASK | ZOM_STRFLAG_OWNED)) | size | zomStringNewBufferFlags();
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
  zomStringBufferRelease(buffer, sizeFlags);
  buffer = nullptr;
  length = 0;
  sizeFlags = 0;
  key = ZOM_STRING_NO_KEY;
}

void ZOM_String::visit(const char* text) {
  free();
  buffer = nullptr;
  length = 0;
  sizeFlags = 0;
  key = ZOM_STRING_NO_KEY;
  if (!text) return;
  // A text too long for the 24-bit size field is not borrowed at all: its
  // size would spill into the flag bits, and a shorter size would leave the
  // string without its terminating zero.
  uint32_t n = boundedLength(text, ZOM_STRING_SIZE_MASK);
  if (n == ZOM_STRING_SIZE_MASK) return;
  buffer = const_cast<char*>(text);
  length = n + 1;
  sizeFlags = n + 1;
}

uint32_t ZOM_String::alloc(uint32_t size) {
  bool fresh;
  return zomStringAllocate(this, size, true, &fresh);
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
  uint32_t n = heldBytes(source);
  if (n == 0) return createEmpty();
  const uint32_t source_flags = source->sizeFlags;
  if (buffer && size() >= n) {
    std::memmove(buffer, source->buffer, n);
  } else {
    char* fresh = newBuffer(n);
    if (!fresh) return 0;
    std::memcpy(fresh, source->buffer, n);
    install(this, fresh, n, 0);
  }
  length = n;
  key = ZOM_STRING_NO_KEY;
  // A source whose length runs past its buffer gives what the buffer holds,
  // and one whose length does not end at its zero gives that many bytes:
  // either way the copy ends in a zero.
  buffer[n - 1] = 0;
  if (source_flags & ZOM_STRFLAG_MARK) sizeFlags |= ZOM_STRFLAG_MARK;
  return 1;
}

uint32_t ZOM_String::copy(const char* text) {
  if (!text) return createEmpty();
  size_t n = std::strlen(text);
  if (n >= ZOM_STRING_SIZE_MASK) return 0;
  uint32_t need = static_cast<uint32_t>(n + 1);
  if (buffer && size() >= need) {
    std::memmove(buffer, text, n);
  } else {
    char* fresh = newBuffer(need);
    if (!fresh) return 0;
    std::memcpy(fresh, text, n);
    install(this, fresh, need, 0);
  }
  buffer[n] = 0;
  length = need;
  key = ZOM_STRING_NO_KEY;
  return 1;
}

uint32_t ZOM_String::append(ZOM_String* other) {
  if (!other || !other->buffer || other->length == 0) return 0;
  uint32_t add = heldBytes(other);
  if (add == 0) return 0;
  uint32_t own = heldBytes(this);
  uint32_t at = own ? own - 1 : 0;  // over the terminating zero
  uint64_t need = static_cast<uint64_t>(own) + add;
  if (buffer && size() >= need) {
    // memmove: a string appended to itself reads and writes one buffer.
    std::memmove(buffer + at, other->buffer, add);
  } else {
    char* fresh = newBuffer(need);
    if (!fresh) return 0;
    if (at) std::memcpy(fresh, buffer, at);
    std::memcpy(fresh + at, other->buffer, add);
    install(this, fresh, static_cast<uint32_t>(need), sizeFlags);
  }
  length = at + add;
  key = ZOM_STRING_NO_KEY;
  // As for copy: the joined text ends in a zero, whatever the other
  // string's length claimed.
  buffer[length - 1] = 0;
  return 1;
}

uint32_t ZOM_String::substring(ZOM_String* target, uint32_t start, uint32_t count) {
  if (!target) return 0;
  if (count == 0 || !buffer || static_cast<uint64_t>(start) + count > heldBytes(this)) {
    target->empty();
    return 0;
  }
  const char last = buffer[start + count - 1];
  const uint32_t need = last == 0 ? count : count + 1;
  if (target->buffer && target->size() >= need) {
    // Also right when the target is this string or shares its buffer.
    std::memmove(target->buffer, buffer + start, count);
  } else {
    char* fresh = newBuffer(need);
    if (!fresh) return 0;
    std::memcpy(fresh, buffer + start, count);
    install(target, fresh, need, 0);
  }
  target->length = need;
  target->key = ZOM_STRING_NO_KEY;
  if (last != 0) target->buffer[count] = 0;
  return 1;
}

uint32_t ZOM_String::compare(const char* text) {
  if (!text) return 0;
  if (text[0] == 0) return 1;
  if (length == 0) return 1;
  if (heldBytes(this) != length) return 0;
  if (std::strlen(text) + 1 != length) return 0;
  // Equal through both terminating zeros: the text has none before
  // length - 1, so neither may this string.
  return std::memcmp(buffer, text, length) == 0 ? 1 : 0;
}

uint32_t ZOM_String::compare(ZOM_String* other) {
  if (!other) return 0;
  if (other->length != length) return 0;
  uint32_t other_key = other->getKey();
  if (other_key != getKey()) return 0;
  // Two strings without text never compare equal.
  if (!buffer || !other->buffer || length == 0) return 0;
  if (heldBytes(this) != length || heldBytes(other) != length) return 0;
  return std::memcmp(buffer, other->buffer, length) == 0 ? 1 : 0;
}

int32_t ZOM_String::indexOf(uint8_t c, uint32_t start) {
  uint32_t end = heldBytes(this);
  for (uint32_t i = start; i < end; ++i)
    if (static_cast<uint8_t>(buffer[i]) == c) return static_cast<int32_t>(i);
  return -1;
}

int32_t ZOM_String::lastIndexOf(uint8_t c, uint32_t start) {
  for (uint32_t i = heldBytes(this); i > start; --i)
    if (static_cast<uint8_t>(buffer[i - 1]) == c) return static_cast<int32_t>(i - 1);
  return -1;
}

uint32_t ZOM_String::sum() {
  uint32_t end = heldBytes(this);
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
