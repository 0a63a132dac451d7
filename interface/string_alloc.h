// The body of ZOM_String::alloc, with the new buffer zero-filled or left for
// the caller to fill; shared by zom_string.cpp and the text fills
// (text_fill_posix.cpp, text_fill_win32.cpp), inline so that neither pays a
// call for it. Not part of the exported interface.
#pragma once

#include <cstdint>
#include <cstring>

#include "interface/string_heap.h"
#include "interface/zom_string.h"

// `fresh` tells which way it went: true when a new buffer came.
inline uint32_t zomStringAllocate(ZOM_String* s, uint32_t size, bool zero, bool* fresh) {
  *fresh = false;
  s->key = ZOM_STRING_NO_KEY;
  // The length says how much the caller may write: keep the buffer only
  // when it really holds that much, and only a buffer the string owns. A
  // borrowed text (visit) may be a constant that the caller must not write.
  if (size == s->length && (!s->buffer || (size <= s->size() && zomStringBufferIsHeld(s->buffer, s->sizeFlags))))
    return s->buffer ? 1 : 0;
  zomStringBufferRelease(s->buffer, s->sizeFlags);
  s->buffer = nullptr;
  s->sizeFlags = 0;
  s->length = 0;
  // A size the 24-bit field cannot record fails like an exhausted heap.
  if (size == 0 || size > ZOM_STRING_SIZE_MASK) return 0;
  s->buffer = zomStringBufferNew(size, zero);
  if (!s->buffer) return 0;
  s->sizeFlags = size | zomStringNewBufferFlags();
  s->length = size;
  *fresh = true;
  return 1;
}

// After `n` bytes of text without a zero were written at the start of a
// buffer that zomStringAllocate gave (n < its size): the terminating zero,
// the zeros alloc would have left behind it in a fresh buffer, and the
// length and key as fixLength sets them.
inline void zomStringEndText(ZOM_String* s, uint32_t n, bool fresh) {
  s->buffer[n] = 0;
  if (fresh) std::memset(s->buffer + n + 1, 0, s->size() - n - 1);
  s->length = n + 1;
  s->key = ZOM_STRING_NO_KEY;
}
