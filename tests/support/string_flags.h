// The flags a buffer that ZOM_String allocates carries, as each target's
// rule states it (docs/windows.md, "Windows: heaps"): marked owned on Linux, where
// whoever lets go of it frees it; unmarked on Windows, where only the binary
// that allocated it frees it, and no other binary may. And how a text form
// reaches a string of another binary (the host's): written into it on
// Linux; on Windows copied by the string's own zomCopy, so that its buffer
// is the host's.
#pragma once

#include <cstdint>

#include "interface/zom_string.h"

#if defined(_WIN32)
constexpr uint32_t kAllocatedBufferFlags = 0;
constexpr bool kHostCopiesTexts = true;
#else
constexpr uint32_t kAllocatedBufferFlags = ZOM_STRFLAG_OWNED;
constexpr bool kHostCopiesTexts = false;
#endif
