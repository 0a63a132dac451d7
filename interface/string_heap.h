// Where the buffers of ZOM_String come from and which of them this binary
// releases: one file per target (string_heap_posix.cpp, string_heap_win32.cpp).
//
// ZOM_String's operations run in whichever binary calls them, each with its
// own copy of this code and its own C runtime; these three functions are
// the whole difference between the targets.
#pragma once

#include <cstddef>
#include <cstdint>

// The flags a buffer carries that this binary's ZOM_String allocated (in
// addition to its size).
uint32_t zomStringNewBufferFlags();

// A new buffer of `size` bytes (1 to ZOM_STRING_SIZE_MASK), zero-filled when
// `zeroed`; null when memory is exhausted.
char* zomStringBufferNew(size_t size, bool zeroed);

// Whether the buffer of a string with these flags is heap memory that the
// string may write and replace, rather than a borrowed text.
bool zomStringBufferIsHeld(const char* buffer, uint32_t size_flags);

// Called wherever a string lets go of its buffer: releases it if this
// binary may, else leaves it alone.
void zomStringBufferRelease(char* buffer, uint32_t size_flags);
