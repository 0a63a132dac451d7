// Text fills on Windows. A buffer goes back only to the binary that
// allocated it (string_heap_win32.cpp), so a buffer this module allocated
// must not stay in a string of another binary: the host would keep it
// allocated after deleting the string. A string of this binary is filled
// directly; any other (its table is not this binary's ZOM_String table) gets
// the text in a buffer of this binary, which its own zomCopy (the other
// binary's code, with its own heap) copies, and which is released at once.
#include "interface/text_fill.h"

#include "interface/string_alloc.h"

namespace {

const void* tableOf(const ZOM_Object* object) { return *reinterpret_cast<const void* const*>(object); }

// Whether `s` is a ZOM_String of this binary. The table is taken from a
// string made for the purpose, once.
bool isOwnString(const ZOM_String* s) {
  static const void* own_table = nullptr;
  if (!own_table) {
    ZOM_String probe;
    own_table = tableOf(&probe);
  }
  return tableOf(s) == own_table;
}

}  // namespace

char* openText(TextFill* fill, ZOM_String* s, uint32_t size) {
  fill->target = s;
  fill->scratch = nullptr;
  if (isOwnString(s)) {
    if (!zomStringAllocate(s, size, false, &fill->fresh) || s->size() < size) return nullptr;
    return s->buffer;
  }
  // The target is not touched before its zomCopy.
  if (size == 0 || size > ZOM_STRING_SIZE_MASK) return nullptr;
  fill->scratch = zomStringBufferNew(size, false);
  fill->size = size;
  return fill->scratch;
}

uint32_t closeText(TextFill* fill, uint32_t n) {
  if (!fill->scratch) {
    zomStringEndText(fill->target, n, fill->fresh);
    return 1;
  }
  // A buffer the target does not own (a borrowed text, perhaps a constant)
  // is not its to write: its copy would write into it. It is let go of as
  // alloc lets go of it, released only if this binary allocated it; an owned
  // buffer is left to the target's copy to reuse or release.
  ZOM_String* s = fill->target;
  if (s->buffer && !(s->sizeFlags & ZOM_STRFLAG_OWNED)) {
    zomStringBufferRelease(s->buffer, s->sizeFlags);
    s->buffer = nullptr;
    s->sizeFlags = 0;
    s->length = 0;
    s->key = ZOM_STRING_NO_KEY;
  }
  // The text as a string of this binary, released with it.
  ZOM_String text;
  text.buffer = fill->scratch;
  text.sizeFlags = fill->size | zomStringNewBufferFlags();
  text.buffer[n] = 0;
  text.length = n + 1;
  return s->zomCopy(&text) ? 1 : 0;
}
