// The flags a buffer that ZOM_String allocates carries, as each target's
// rule states it (README, "Windows: heaps"): marked owned on Linux, where
// whoever lets go of it frees it; unmarked on Windows, where only the binary
// that allocated it frees it, and no other binary may.
#pragma once

#include <cstdint>

#include "interface/zom_string.h"

#if defined(_WIN32)
constexpr uint32_t kAllocatedBufferFlags = 0;
#else
constexpr uint32_t kAllocatedBufferFlags = ZOM_STRFLAG_OWNED;
#endif
