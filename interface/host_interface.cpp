/*
 * Gives every host operation an inert default that a derived host can override, and formats printf
 * text into one static buffer before handing it to the virtual zomPrint.
 */
#include "interface/host_interface.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

ZOM_Host* module_host = nullptr;

namespace {
char print_buffer[ZOM_PRINT_BUFFER_SIZE];
}

ZOM_Host::ZOM_Host() {}

ZOM_Host::ZOM_Host(const ZOM_Host& other) { std::memcpy(isA, other.isA, sizeof isA); }

ZOM_Host& ZOM_Host::operator=(const ZOM_Host& other) {
  if (this != &other) std::memcpy(isA, other.isA, sizeof isA);
  return *this;
}

ZOM_Host::~ZOM_Host() {}

void ZOM_Host::zomDestroy(uint32_t flags) {
  this->ZOM_Host::~ZOM_Host();
  // Bit 0 alone decides: flags 2 only destroys, flags 3 also frees.
  if (flags & 1u) ::operator delete(static_cast<void*>(this));
}

#define ZOM_DEFINE_X(pos, ret, name, params, body) ret ZOM_Host::name params body
#define ZOM_DEFINE_R(pos, name) void ZOM_Host::name() {}
// ZOM_DEFINE_X also fills the C slot: the table has no C row, whose four arguments would not fit
// it.
ZOM_HOST_OPERATIONS(ZOM_DEFINE_X, ZOM_DEFINE_X, ZOM_DEFINE_R)
#undef ZOM_DEFINE_X
#undef ZOM_DEFINE_R

void ZOM_Host::printf(const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  // vsnprintf never writes past the buffer and always terminates it.
  int written = std::vsnprintf(print_buffer, sizeof print_buffer, format, args);
  va_end(args);
  if (written < 0) print_buffer[0] = '\0';
  zomPrint(print_buffer);
}
