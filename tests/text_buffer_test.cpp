// The text forms leave the host's string byte for byte as alloc, the write
// and fixLength do: a new buffer of exactly the size asked (GMP's estimate
// plus 2 for a BigInt, the digits plus 17 for a BigFloat), the text, and
// zeros behind it. A string whose length already is that size keeps its
// buffer, and the bytes behind the text stay as they were. On Windows the
// host's string copies the text with its own zomCopy (HostString: copy)
// and makes any new buffer itself; one big enough is kept, as on Linux.
#include <gmp.h>

#include <string>

#include "interface/string_heap.h"
#include "tests/support/number_layout.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/positions.h"
#include "tests/support/string_flags.h"

namespace {

using TextBufferTest = PluginTest;

// The whole buffer of a string, all its size's bytes.
std::string bufferOf(const ZOM_String& s) { return std::string(s.buffer, s.size()); }

// `text`, its zero and `fill` up to `size` bytes.
std::string padded(const std::string& text, size_t size, char fill) {
  std::string bytes = text;
  bytes.push_back(0);
  bytes.resize(size, fill);
  return bytes;
}

// A host string that had no buffer, after a text form wrote `text` and asked
// for `asked` bytes: on Linux the module's buffer of that size, zeros behind
// the text; on Windows a buffer the string's own copy (and, for an exponent,
// its own append) made, of which the text and its zero are the module's.
void expectFresh(const ZOM_String& s, const std::string& text, size_t asked) {
  if (kHostCopiesTexts) {
    // This program's own buffer (it is the host), not one of the module.
    EXPECT_TRUE(zomStringBufferIsHeld(s.buffer, s.sizeFlags & ~ZOM_STRFLAG_OWNED));
    ASSERT_GE(s.size(), text.size() + 1);
    EXPECT_EQ(std::string(s.buffer, text.size() + 1), padded(text, text.size() + 1, 0));
  } else {
    EXPECT_EQ(bufferOf(s), padded(text, asked, 0));
  }
}

TEST_F(TextBufferTest, BigIntFillsTheBufferAsAllocDoes) {
  struct {
    const char* value;
    int32_t base;
  } cases[] = {
      // 8 and -8 have 4 bits, for which GMP estimates two decimal digits.
      {"0", 10}, {"8", 10}, {"-8", 10}, {"15", 10}, {"-99", 10}, {"18446744073709551615", 10},
      {"-18446744073709551616", 10}, {"255", 16}, {"-4096", 2}, {"123456789012345678901234567890", 36},
  };
  bool saw_overestimate = false;
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " in base " + std::to_string(c.base));
    ZOM_Object* x = make("BigInt");
    ASSERT_EQ(mpz_set_str(bigIntValue(x), c.value, 10), 0);
    callIntArg(x, "setBase", c.base);
    size_t size = mpz_sizeinbase(bigIntValue(x), c.base) + 2;
    std::string text(size, 0);
    mpz_get_str(&text[0], c.base, bigIntValue(x));
    text.resize(text.find('\0'));
    saw_overestimate |= text.size() + (text[0] == '-' ? 0 : 1) < size - 1;

    HostString fresh;
    EXPECT_EQ(callAt<uint32_t>(x, pos_zomToString, static_cast<ZOM_String*>(&fresh)), 1u);
    expectFresh(fresh, text, size);
    EXPECT_EQ(fresh.length, text.size() + 1);
    EXPECT_EQ(fresh.key, ZOM_STRING_NO_KEY);

    HostString reused;
    ASSERT_EQ(reused.alloc(static_cast<uint32_t>(size)), 1u);
    // The string's own buffer to write and replace, on every target (on
    // Windows only the flag tells the module so of a host's buffer).
    reused.sizeFlags |= ZOM_STRFLAG_OWNED;
    std::memset(reused.buffer, 'x', size);
    reused.key = 0;
    const char* kept = reused.buffer;
    EXPECT_EQ(callAt<uint32_t>(x, pos_zomToString, static_cast<ZOM_String*>(&reused)), 1u);
    EXPECT_EQ(reused.buffer, kept);
    EXPECT_EQ(bufferOf(reused), padded(text, size, 'x'));
    EXPECT_EQ(reused.length, text.size() + 1);
    EXPECT_EQ(reused.key, ZOM_STRING_NO_KEY);
    callAt<void>(x, pos_zomDestroy, 1u);
  }
  EXPECT_TRUE(saw_overestimate) << "no case where GMP's estimate is one too many";
}

TEST_F(TextBufferTest, BigFloatFillsTheBufferAsAllocDoes) {
  struct {
    double value;
    int32_t digits;
    const char* text;  // with the exponent the host string appends
  } cases[] = {
      {0.0, 20, "0."}, {2.5, 20, "2.5"}, {-2.5, 3, "-2.5"}, {1.0, 20, "1."}, {1000.0, 20, "1.E3"},
      {-0.5, 1, "-5.E-1"}, {1.0e100, 5, "1.E100"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    ZOM_Object* x = make("BigFloat");
    callAt<void>(x, pos_zomValueOfF64, c.value);
    callIntArg(x, "setDigits", c.digits);
    const size_t size = static_cast<size_t>(c.digits) + 17;

    HostString fresh;
    EXPECT_EQ(callAt<uint32_t>(x, pos_zomToString, static_cast<ZOM_String*>(&fresh)), 1u);
    expectFresh(fresh, c.text, size);
    EXPECT_EQ(fresh.length, std::strlen(c.text) + 1);

    HostString reused;
    ASSERT_EQ(reused.alloc(static_cast<uint32_t>(size)), 1u);
    // The string's own buffer to write and replace, on every target (on
    // Windows only the flag tells the module so of a host's buffer).
    reused.sizeFlags |= ZOM_STRFLAG_OWNED;
    std::memset(reused.buffer, 'x', size);
    const char* kept = reused.buffer;
    EXPECT_EQ(callAt<uint32_t>(x, pos_zomToString, static_cast<ZOM_String*>(&reused)), 1u);
    EXPECT_EQ(reused.buffer, kept);
    EXPECT_EQ(bufferOf(reused), padded(c.text, size, 'x'));
    EXPECT_EQ(reused.length, std::strlen(c.text) + 1);
    callAt<void>(x, pos_zomDestroy, 1u);
  }
}

}  // namespace
