// Filling a string with a text whose length the writer knows, for the
// module's own text forms; not part of the exported interface. One file per
// target (text_fill_posix.cpp, text_fill_win32.cpp):
// - on Linux the text is written straight into the string, which ends up
//   byte for byte as alloc, the write and fixLength leave it, without
//   zero-filling the new buffer first and without scanning for the end;
// - on Windows, where a buffer goes back only to the binary that allocated
//   it (string_heap_win32.cpp), so is a string of this binary; a string of
//   another binary gets the text through its own zomCopy, from a buffer of
//   this binary that is released again at once, so that no buffer of this
//   binary is left in it.
#pragma once

#include <cstdint>

class ZOM_String;

// One text on its way into `target`, from openText to closeText.
struct TextFill {
  ZOM_String* target;
  char* scratch;  // the buffer written when it is not the target's own
  uint32_t size;  // of that buffer
  bool fresh;     // the target's buffer is new (undefined bytes until closeText)
};

// The buffer to write at most `size` bytes into (the text and its zero), or
// null, with `s` as it was or without text, when there is none; `s` is then
// to be left alone. A buffer given is always closed with closeText.
char* openText(TextFill* fill, ZOM_String* s, uint32_t size);

// After `n` bytes of text without a zero were written at the start of the
// buffer (n < size): `s` holds the text as alloc(size), the write and
// fixLength would leave it. Answers 1, or 0 when `s` refused the text (its
// zomCopy answered 0).
uint32_t closeText(TextFill* fill, uint32_t n);
