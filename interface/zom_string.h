// ZOM_String: the byte string of the interface. Its fields are shared with
// the host, and its operations (all non-virtual) run on host strings too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "interface/object.h"

constexpr uint32_t ZOM_STRING_SIZE_MASK = 0x00FFFFFFu;
constexpr uint32_t ZOM_STRFLAG_MARK = 0x01000000u;
constexpr uint32_t ZOM_STRFLAG_OWNED = 0x80000000u;
constexpr uint32_t ZOM_STRING_NO_KEY = 0xFFFFFFFFu;

class ZOM_EXPORT ZOM_String : public ZOM_Object {
 public:
  void zomDestroy(uint32_t flags) override;

  ZOM_String();
  ZOM_String(const ZOM_String& other);
  ZOM_String& operator=(const ZOM_String& other);
  ~ZOM_String();

  // Every read stops at the buffer's size, whatever `length` claims. A size
  // above ZOM_STRING_SIZE_MASK is refused: alloc and realloc fail as on an
  // exhausted heap (no text, 0); copy, append and substring answer 0 and
  // leave the string (the target) as it was; visit borrows nothing.
  void free();
  void visit(const char* text);
  uint32_t alloc(uint32_t size);
  uint32_t realloc(uint32_t size);
  uint32_t createEmpty();
  uint32_t empty();
  uint32_t copy(ZOM_String* source);
  uint32_t copy(const char* text);
  // A string may be appended to itself: its bytes are read before its old
  // buffer goes.
  uint32_t append(ZOM_String* other);
  // The target may be this string itself or share its buffer.
  uint32_t substring(ZOM_String* target, uint32_t start, uint32_t count);
  uint32_t compare(const char* text);
  uint32_t compare(ZOM_String* other);
  int32_t indexOf(uint8_t c, uint32_t start);
  int32_t lastIndexOf(uint8_t c, uint32_t start);
  uint32_t sum();
  void genKey();
  uint32_t getKey();
  // A buffer without a zero within its size gets one in its last byte.
  void fixLength();
  void printf(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;

  uint32_t size() const { return sizeFlags & ZOM_STRING_SIZE_MASK; }
  // The buffer as a C string when a zero ends it within the buffer's size;
  // else null. Parsers take their text through this, never past the buffer.
  const char* text() const {
    return buffer && std::memchr(buffer, 0, size()) ? buffer : nullptr;
  }

  uint32_t sizeFlags;  // bits 0-23 buffer size; ZOM_STRFLAG_MARK; ZOM_STRFLAG_OWNED
  uint32_t length;     // bytes in use, the terminating zero included; 0: no text
  uint32_t key;        // cached hash of the text; ZOM_STRING_NO_KEY when none
  char* buffer;
  uint32_t reserved;
};

static_assert(offsetof(ZOM_String, sizeFlags) == (sizeof(void*) == 4 ? 12 : 16), "ZOM_String.sizeFlags");
static_assert(offsetof(ZOM_String, length) == (sizeof(void*) == 4 ? 16 : 20), "ZOM_String.length");
static_assert(offsetof(ZOM_String, key) == (sizeof(void*) == 4 ? 20 : 24), "ZOM_String.key");
static_assert(offsetof(ZOM_String, buffer) == (sizeof(void*) == 4 ? 24 : 32), "ZOM_String.buffer");
static_assert(offsetof(ZOM_String, reserved) == (sizeof(void*) == 4 ? 28 : 40), "ZOM_String.reserved");
static_assert(sizeof(ZOM_String) == (sizeof(void*) == 4 ? 32 : 48), "ZOM_String size");
