/*
 * Output collects in one static buffer: say expands its format into it character by character, put
 * empties it to standard output when it is full, and say flushes before it returns, so no text is
 * pending when finish ends the process. The text helpers and the command-line reader walk
 * zero-terminated text and keep no state of their own.
 */
#include "tests/msvc/ms_runtime.h"

extern "C" int _fltused = 0;
int ms_failures = 0;

void* operator new(size_t size) { return malloc(size ? size : 1); }
void operator delete(void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }

namespace {

char out[4096];
u32 used;

void put(char c) {
  // The full buffer is written before the store, so the index is below 4096 when the character
  // goes in.
  if (used == sizeof out) {
    u32 written;
    WriteFile(GetStdHandle((u32)-11), out, used, &written, 0);
    used = 0;
  }
  out[used++] = c;
}

void flush() {
  u32 written;
  if (used) WriteFile(GetStdHandle((u32)-11), out, used, &written, 0);
  used = 0;
}

void putUnsigned(u32 n, u32 base, int min_digits) {
  char digits[12];
  int k = 0;
  do {
    // Digits come out lowest first and are printed from the back: 26 in base 16 stores 'a', then
    // '1', and prints "1a".
    digits[k++] = "0123456789abcdef"[n % base];
    n /= base;
  } while (n);
  while (k < min_digits) digits[k++] = '0';
  while (k) put(digits[--k]);
}

}  // namespace

void say(const char* format, ...) {
  __builtin_va_list args;
  __builtin_va_start(args, format);
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      put(*p);
      continue;
    }
    switch (*++p) {
      case 's': {
        const char* s = __builtin_va_arg(args, const char*);
        for (s = s ? s : "(null)"; *s; ++s) put(*s);
        break;
      }
      case 'd': {
        i32 n = __builtin_va_arg(args, i32);
        if (n < 0) put('-');
        // Negating as unsigned keeps the lowest i32 defined: -2147483648 prints as '-' and
        // 2147483648.
        putUnsigned(n < 0 ? 0u - (u32)n : (u32)n, 10, 1);
        break;
      }
      case 'u': putUnsigned(__builtin_va_arg(args, u32), 10, 1); break;
      case 'x': putUnsigned(__builtin_va_arg(args, u32), 16, 1); break;
      case 'p': putUnsigned((u32)(uintptr_t)__builtin_va_arg(args, void*), 16, 8); break;
      case 'c': put((char)__builtin_va_arg(args, int)); break;
      // A format ending in '%' steps back, so that the loop's own increment lands on the
      // terminator and stops there.
      case 0: --p; break;
      default: put(*p); break;
    }
  }
  __builtin_va_end(args);
  flush();
}

const char* commandArgument() {
  const char* p = GetCommandLineA();
  if (*p == '"') {
    for (++p; *p && *p != '"'; ++p) {
    }
    if (*p) ++p;
  } else {
    while (*p && *p != ' ') ++p;
  }
  while (*p == ' ') ++p;
  return p;
}

size_t textLength(const char* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

bool sameText(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  // The loop ends at the first difference or at the end of a; equal characters here mean that both
  // texts ended.
  return *a == *b;
}

bool startsWith(const char* text, const char* prefix) {
  while (*prefix)
    if (*text++ != *prefix++) return false;
  return true;
}

void decimal(i32 n, char* out_text) {
  char digits[12];
  int k = 0;
  u32 m = n < 0 ? 0u - (u32)n : (u32)n;
  do {
    digits[k++] = (char)('0' + m % 10);
    m /= 10;
  } while (m);
  if (n < 0) *out_text++ = '-';
  while (k) *out_text++ = digits[--k];
  *out_text = 0;
}

void finish(const char* name) {
  if (ms_failures)
    say("%s: %d check(s) failed\n", name, ms_failures);
  else
    say("%s: all checks passed\n", name);
  ExitProcess((u32)ms_failures);
}
