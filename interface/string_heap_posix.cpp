// String buffers on Linux: malloc and free. Host and module share the C
// library's heap, so the owner flag alone decides: every buffer ZOM_String
// allocates is marked ZOM_STRFLAG_OWNED, and whoever lets go of a buffer so
// marked frees it, whichever binary allocated it.
#include <cstdlib>

#include "interface/string_heap.h"
#include "interface/zom_string.h"

uint32_t zomStringNewBufferFlags() { return ZOM_STRFLAG_OWNED; }

char* zomStringBufferNew(size_t size, bool zeroed) {
  return static_cast<char*>(zeroed ? std::calloc(size, 1) : std::malloc(size));
}

bool zomStringBufferIsHeld(const char*, uint32_t size_flags) { return (size_flags & ZOM_STRFLAG_OWNED) != 0; }

void zomStringBufferRelease(char* buffer, uint32_t size_flags) {
  if (buffer && (size_flags & ZOM_STRFLAG_OWNED)) std::free(buffer);
}
