// Filling a string with a text whose length the writer knows: the same
// string, byte for byte, as alloc, the write and fixLength leave it, without
// zero-filling the new buffer first and without scanning for the end. For
// the module's own text forms; not part of the exported interface.
#pragma once

#include <cstdint>

class ZOM_String;

// As alloc(size): the buffer to write into, or null when the string has no
// buffer of `size` bytes afterwards. `fresh` is set when the buffer is new,
// and its bytes are then undefined until closeText.
char* openText(ZOM_String* s, uint32_t size, bool* fresh);

// After `n` bytes of text without a zero were written at the start of the
// buffer (n < the buffer's size): the terminating zero, the zeros alloc
// would have left behind it in a fresh buffer, and the length and key as
// fixLength sets them.
void closeText(ZOM_String* s, uint32_t n, bool fresh);
