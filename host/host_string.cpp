/*
 * Formats an appended integer into a temporary ZOM_String, and lets zomCopy through only for
 * objects that pass the is-a test for String.
 */
#include "host/host_string.h"

#include <cstdio>

#include "interface/host_interface.h"

HostString::HostString() {}

HostString::~HostString() {}

void HostString::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(HostString)

uint32_t HostString::zomCopy(ZOM_Object* other) {
  if (!other || !zomIsA(other->classID, ZOM_CLID_STRING)) return 0;
  return copy(static_cast<ZOM_String*>(other));
}

void HostString::zomOperatorI(int32_t code, int32_t operand, ZOM_Value*) {
  if (code != ZOM_OP_ADD) return;
  // The longest text, -2147483648, takes 12 bytes with its zero.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int>(operand));
  ZOM_String text;
  text.visit(digits);
  append(&text);
}
