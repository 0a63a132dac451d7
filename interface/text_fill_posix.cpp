// Text fills on Linux: host and module share one heap, so the text goes
// straight into the string, whichever binary made it.
#include "interface/text_fill.h"

#include "interface/string_alloc.h"

char* openText(TextFill* fill, ZOM_String* s, uint32_t size) {
  fill->target = s;
  if (!zomStringAllocate(s, size, false, &fill->fresh) || s->size() < size) return nullptr;
  return s->buffer;
}

uint32_t closeText(TextFill* fill, uint32_t n) {
  zomStringEndText(fill->target, n, fill->fresh);
  return 1;
}
