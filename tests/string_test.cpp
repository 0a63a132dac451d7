// ZOM_String: the filling protocol, buffer reuse and exact allocation, the
// owner flag, keys and comparisons, and the cases that must stay inside
// their buffers (no zero, a string as its own source, sizes the 24-bit field
// cannot hold).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "interface/zom_string.h"
#include "tests/support/string_flags.h"

namespace {

constexpr uint32_t kMask = ZOM_STRING_SIZE_MASK;

// A string holding `text` in an owned buffer of exactly `size` bytes.
void fill(ZOM_String& s, const char* text, uint32_t size) {
  ASSERT_EQ(s.alloc(size), 1u);
  std::memcpy(s.buffer, text, std::strlen(text) + 1);
  s.fixLength();
}

// The text a string holds, or "<none>" without one.
std::string textOf(const ZOM_String& s) {
  if (!s.buffer || s.length == 0) return "<none>";
  return std::string(s.buffer, s.length - 1);
}

// A buffer the host lent without the owner flag: the string must never
// release it.
struct LentBuffer {
  char bytes[16];
  void lendTo(ZOM_String& s, const char* content, uint32_t size, uint32_t length) {
    std::memset(bytes, 0, sizeof bytes);
    std::memcpy(bytes, content, std::strlen(content));
    s.buffer = bytes;
    s.sizeFlags = size;
    s.length = length;
    s.key = ZOM_STRING_NO_KEY;
  }
};

}  // namespace

TEST(StringTest, ConstructionAndDestruction) {
  uint32_t before = ZOM_Object::object_counter;
  alignas(ZOM_String) unsigned char storage[sizeof(ZOM_String)];
  std::memset(storage, 0xA5, sizeof storage);
  ZOM_String* s = new (storage) ZOM_String();
  EXPECT_EQ(s->classID, ZOM_CLID_STRING);
  EXPECT_EQ(s->validity, ZOM_VALID_TAG);
  EXPECT_EQ(s->sizeFlags, 0u);
  EXPECT_EQ(s->length, 0u);
  EXPECT_EQ(s->key, ZOM_STRING_NO_KEY);
  EXPECT_EQ(s->buffer, nullptr);
  EXPECT_EQ(s->reserved, 0xA5A5A5A5u) << "the constructor leaves reserved alone";
  EXPECT_EQ(ZOM_Object::object_counter, before + 1);
  s->copy("text");
  s->zomDestroy(0);  // releases the owned buffer, keeps the storage
  EXPECT_EQ(s->classID, 0u);
  EXPECT_EQ(s->validity, ZOM_DEAD_TAG);
  EXPECT_EQ(ZOM_Object::object_counter, before);
}

TEST(StringTest, CopiesAreMemberwiseAndShareTheBuffer) {
  ZOM_String a;
  a.copy("shared");
  a.sizeFlags |= ZOM_STRFLAG_MARK;
  a.reserved = 77;
  a.genKey();
  uint32_t before = ZOM_Object::object_counter;
  ZOM_String b(a);
  EXPECT_EQ(ZOM_Object::object_counter, before) << "a copy is not counted";
  ZOM_String c;
  c = a;
  for (ZOM_String* copy : {&b, &c}) {
    EXPECT_EQ(copy->buffer, a.buffer);
    EXPECT_EQ(copy->sizeFlags, a.sizeFlags);
    EXPECT_EQ(copy->length, a.length);
    EXPECT_EQ(copy->key, a.key);
    EXPECT_EQ(copy->reserved, 77u);
    EXPECT_EQ(copy->classID, a.classID);
    EXPECT_EQ(copy->validity, a.validity);
    copy->buffer = nullptr;  // only `a` releases the shared buffer
  }
  // The copy constructor counted nothing, but its destructor will.
  ++ZOM_Object::object_counter;
}

TEST(StringTest, AllocGivesExactZeroFilledOwnedBuffers) {
  ZOM_String s;
  ASSERT_EQ(s.alloc(10), 1u);
  EXPECT_EQ(s.size(), 10u);
  EXPECT_EQ(s.length, 10u);
  EXPECT_EQ(s.sizeFlags, 10u | kAllocatedBufferFlags);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(s.buffer[i], 0) << i;
  s.fixLength();
  EXPECT_EQ(s.length, 1u);

  // The same size as the length keeps buffer and content.
  fill(s, "keep", 5);
  char* kept = s.buffer;
  EXPECT_EQ(s.alloc(5), 1u);
  EXPECT_EQ(s.buffer, kept);
  EXPECT_EQ(textOf(s), "keep");

  // Any other size replaces it, flags cleared but the owner flag.
  s.sizeFlags |= ZOM_STRFLAG_MARK;
  EXPECT_EQ(s.alloc(3), 1u);
  EXPECT_EQ(s.sizeFlags, 3u | kAllocatedBufferFlags);
  EXPECT_EQ(std::string(s.buffer, 3), std::string("\0\0\0", 3));

  // A length the buffer does not really hold is no reason to keep it.
  LentBuffer lent;
  ZOM_String short_buffer;
  lent.lendTo(short_buffer, "abc", 4, 12);
  EXPECT_EQ(short_buffer.alloc(12), 1u);
  EXPECT_NE(short_buffer.buffer, lent.bytes);
  EXPECT_EQ(short_buffer.size(), 12u);

  // Nor is a borrowed text, which may be a constant: the caller writes next.
  static const char constant[] = "BigInt";
  ZOM_String borrowed;
  borrowed.visit(constant);
  EXPECT_EQ(borrowed.alloc(7), 1u);
  EXPECT_NE(borrowed.buffer, constant);
  EXPECT_EQ(borrowed.sizeFlags, 7u | kAllocatedBufferFlags);
  EXPECT_STREQ(constant, "BigInt");

  EXPECT_EQ(s.alloc(0), 0u);
  EXPECT_EQ(s.buffer, nullptr);
  EXPECT_EQ(s.length, 0u);
  EXPECT_EQ(s.sizeFlags, 0u);
}

TEST(StringTest, SizesBeyondTheSizeFieldFailCleanly) {
  // The largest size the field holds works and leaves every flag bit clear.
  ZOM_String s;
  ASSERT_EQ(s.alloc(kMask), 1u);
  EXPECT_EQ(s.size(), kMask);
  EXPECT_EQ(s.sizeFlags & ~kMask, kAllocatedBufferFlags);
  std::memset(s.buffer, 'x', kMask - 1);
  s.fixLength();
  ASSERT_EQ(s.length, kMask);

  // Appending to it would need more than the field holds: refused, unchanged.
  ZOM_String ab;
  ab.copy("ab");
  char* before = s.buffer;
  EXPECT_EQ(s.append(&ab), 0u);
  EXPECT_EQ(s.buffer, before);
  EXPECT_EQ(s.length, kMask);
  EXPECT_EQ(s.sizeFlags & ~kMask, kAllocatedBufferFlags);

  // alloc and realloc of more: no buffer, nothing spilled into the flags.
  for (uint32_t size : {kMask + 1, 0x80000001u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(size);
    ZOM_String a;
    a.copy("old");
    EXPECT_EQ(a.alloc(size), 0u);
    EXPECT_EQ(a.buffer, nullptr);
    EXPECT_EQ(a.sizeFlags, 0u);
    EXPECT_EQ(a.length, 0u);
    ZOM_String r;
    r.copy("old");
    EXPECT_EQ(r.realloc(size), 0u);
    EXPECT_EQ(r.buffer, nullptr);
    EXPECT_EQ(r.sizeFlags, 0u);
  }

  // A text as long as the field itself can be neither copied nor borrowed.
  std::string huge(kMask, 'y');
  ZOM_String c;
  c.copy("old");
  EXPECT_EQ(c.copy(huge.c_str()), 0u);
  EXPECT_EQ(textOf(c), "old");
  ZOM_String v;
  v.visit(huge.c_str());
  EXPECT_EQ(v.buffer, nullptr);
  EXPECT_EQ(v.length, 0u);
  EXPECT_EQ(v.sizeFlags, 0u);
  // One byte shorter fits exactly.
  huge.pop_back();
  EXPECT_EQ(c.copy(huge.c_str()), 1u);
  EXPECT_EQ(c.length, kMask);
  v.visit(huge.c_str());
  EXPECT_EQ(v.sizeFlags, kMask);
}

TEST(StringTest, AHostStringIsReadOnlyAsFarAsItsBuffer) {
  // Four bytes, no zero, and a length far beyond them.
  LentBuffer lent;
  ZOM_String bad;
  lent.lendTo(bad, "wxyz", 4, 40);
  EXPECT_EQ(bad.indexOf('z', 0), 3);
  EXPECT_EQ(bad.indexOf(0, 0), -1);
  EXPECT_EQ(bad.lastIndexOf('w', 0), 0);
  EXPECT_EQ(bad.sum(), 0u + 'w' + ('x' ^ 'w') + 4 + ('y' ^ 'x') + 8 + ('z' ^ 'y') + 12);
  EXPECT_EQ(bad.compare("wxyz"), 0u);
  ZOM_String good;
  good.copy("wxyz");
  EXPECT_EQ(good.compare(&bad), 0u);
  ZOM_String joined;
  joined.copy("ab");
  EXPECT_EQ(joined.append(&bad), 1u);
  EXPECT_EQ(textOf(joined), "abwxy");
  EXPECT_EQ(joined.buffer[joined.length - 1], 0);
  ZOM_String part;
  EXPECT_EQ(bad.substring(&part, 2, 30), 0u) << "beyond the buffer";
  EXPECT_EQ(bad.substring(&part, 1, 2), 1u);
  EXPECT_EQ(textOf(part), "xy");
  bad.buffer = nullptr;
}

// Found by fuzzing: a host string whose length ends before its zero, copied
// or appended, gave a string with no zero in its buffer. The result takes
// `length` bytes and ends in a zero.
TEST(StringTest, ALengthThatMissesTheZeroStillGivesATerminatedText) {
  LentBuffer lent;
  ZOM_String host;
  lent.lendTo(host, "abcdef", 16, 4);  // "abc" and 'd' where the zero belongs
  struct {
    const char* what;
    const char* before;  // null: a string without text
    const char* after;
  } cases[] = {
      {"copy into a new buffer", nullptr, "abc"},
      {"copy in place", "0123456789", "abc"},
      {"append to no text", nullptr, "abc"},
      {"append to a text", "xy", "xyabc"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZOM_String s;
    if (c.before) s.copy(c.before);
    bool append = std::strncmp(c.what, "append", 6) == 0;
    EXPECT_EQ(append ? s.append(&host) : s.copy(&host), 1u);
    ASSERT_NE(s.buffer, nullptr);
    ASSERT_LE(s.length, s.size());
    EXPECT_EQ(s.buffer[s.length - 1], 0);
    EXPECT_STREQ(s.buffer, c.after);
  }
  host.buffer = nullptr;
}

TEST(StringTest, ReallocCreateEmptyAndEmptyReuseAsStated) {
  struct Case {
    const char* name;
    uint32_t start_size;  // 0: a string without text
    uint32_t (*op)(ZOM_String&);
    uint32_t result;
    bool same_buffer;
    uint32_t size;
    uint32_t length;
  } cases[] = {
      {"realloc smaller keeps", 10, [](ZOM_String& s) { return s.realloc(4); }, 1, true, 10, 4},
      {"realloc 0 keeps", 10, [](ZOM_String& s) { return s.realloc(0); }, 0, true, 10, 0},
      {"realloc larger allocates", 4, [](ZOM_String& s) { return s.realloc(12); }, 1, false, 12, 12},
      {"realloc without text", 0, [](ZOM_String& s) { return s.realloc(3); }, 1, false, 3, 3},
      {"createEmpty replaces", 10, [](ZOM_String& s) { return s.createEmpty(); }, 1, false, 1, 1},
      {"empty keeps", 10, [](ZOM_String& s) { return s.empty(); }, 1, true, 10, 1},
      {"empty without text", 0, [](ZOM_String& s) { return s.empty(); }, 1, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZOM_String s;
    if (c.start_size) {
      fill(s, "abc", c.start_size);
      s.sizeFlags |= ZOM_STRFLAG_MARK;
    }
    char* old = s.buffer;
    s.genKey();
    EXPECT_EQ(c.op(s), c.result);
    // A replaced buffer may come back at the old address; only a kept one
    // is told by its address.
    if (c.same_buffer) {
      EXPECT_EQ(s.buffer, old);
    }
    EXPECT_EQ(s.size(), c.size);
    EXPECT_EQ(s.length, c.length);
    EXPECT_EQ(s.key, ZOM_STRING_NO_KEY);
    // Kept buffers keep their flags; new ones come from alloc.
    EXPECT_EQ((s.sizeFlags & ZOM_STRFLAG_MARK) != 0, c.same_buffer && c.start_size != 0);
    if (c.same_buffer && c.start_size) {
      EXPECT_EQ(std::string(s.buffer + 1, 2), "bc") << "content kept";
    }
  }
  // createEmpty with length 1 already keeps the buffer.
  ZOM_String one;
  one.copy("");
  char* old = one.buffer;
  EXPECT_EQ(one.createEmpty(), 1u);
  EXPECT_EQ(one.buffer, old);
}

TEST(StringTest, CopyFromAString) {
  ZOM_String src;
  src.copy("abc");

  ZOM_String fresh;
  EXPECT_EQ(fresh.copy(&src), 1u);
  EXPECT_EQ(textOf(fresh), "abc");
  EXPECT_EQ(fresh.length, 4u);
  EXPECT_EQ(fresh.size(), 4u);
  EXPECT_NE(fresh.buffer, src.buffer);

  // A large enough buffer is reused, flags and all.
  ZOM_String big;
  fill(big, "0123456789", 11);
  big.sizeFlags |= 0x02000000u;
  char* kept = big.buffer;
  EXPECT_EQ(big.copy(&src), 1u);
  EXPECT_EQ(big.buffer, kept);
  EXPECT_EQ(big.size(), 11u);
  EXPECT_EQ(big.length, 4u);
  EXPECT_EQ(big.sizeFlags & 0x02000000u, 0x02000000u);

  // The mark travels from source to destination, never the other way.
  ZOM_String marked;
  marked.copy("m");
  marked.sizeFlags |= ZOM_STRFLAG_MARK;
  EXPECT_EQ(fresh.copy(&marked), 1u);
  EXPECT_NE(fresh.sizeFlags & ZOM_STRFLAG_MARK, 0u);
  EXPECT_EQ(fresh.copy(&src), 1u);
  EXPECT_NE(fresh.sizeFlags & ZOM_STRFLAG_MARK, 0u);

  // No source: 0 and unchanged. A source without text: the empty text.
  EXPECT_EQ(fresh.copy(static_cast<ZOM_String*>(nullptr)), 0u);
  EXPECT_EQ(textOf(fresh), "abc");
  ZOM_String none;
  EXPECT_EQ(fresh.copy(&none), 1u);
  EXPECT_EQ(fresh.length, 1u);
  EXPECT_EQ(fresh.size(), 1u);

  // Itself: unchanged.
  EXPECT_EQ(src.copy(&src), 1u);
  EXPECT_EQ(textOf(src), "abc");

  // A host string whose length runs past its buffer gives only what the
  // buffer holds, zero-terminated.
  LentBuffer lent;
  ZOM_String bad;
  lent.lendTo(bad, "wxyz", 4, 9);
  ZOM_String into;
  EXPECT_EQ(into.copy(&bad), 1u);
  EXPECT_EQ(into.length, 4u);
  EXPECT_EQ(textOf(into), "wxy");
  bad.buffer = nullptr;
}

TEST(StringTest, CopyFromAText) {
  ZOM_String s;
  EXPECT_EQ(s.copy("abc"), 1u);
  EXPECT_EQ(s.length, 4u);
  EXPECT_EQ(s.getKey(), 224u);

  ZOM_String ten;
  ASSERT_EQ(ten.alloc(10), 1u);
  ten.sizeFlags |= ZOM_STRFLAG_MARK;
  char* kept = ten.buffer;
  EXPECT_EQ(ten.copy("ab"), 1u);
  EXPECT_EQ(ten.buffer, kept);
  EXPECT_EQ(ten.size(), 10u);
  EXPECT_EQ(ten.length, 3u);
  EXPECT_NE(ten.sizeFlags & ZOM_STRFLAG_MARK, 0u) << "copy of a text leaves the mark alone";

  EXPECT_EQ(s.copy(static_cast<const char*>(nullptr)), 1u);
  EXPECT_EQ(s.length, 1u);
  EXPECT_EQ(s.buffer[0], 0);

  // From inside its own buffer.
  fill(s, "hello", 6);
  EXPECT_EQ(s.copy(s.buffer + 2), 1u);
  EXPECT_EQ(textOf(s), "llo");
}

TEST(StringTest, AppendAllocatesExactlyOrWorksInPlace) {
  ZOM_String de, f;
  de.copy("de");
  f.copy("f");

  ZOM_String s;
  s.copy("abc");
  s.sizeFlags |= ZOM_STRFLAG_MARK;
  EXPECT_EQ(s.append(&de), 1u);
  EXPECT_EQ(textOf(s), "abcde");
  EXPECT_EQ(s.length, 6u);
  EXPECT_EQ(s.size(), 7u);
  EXPECT_EQ(s.sizeFlags & ~kMask, ZOM_STRFLAG_MARK | kAllocatedBufferFlags) << "flags stay";
  EXPECT_EQ(s.append(&f), 1u);
  EXPECT_EQ(textOf(s), "abcdef");
  EXPECT_EQ(s.size(), 8u);

  // In place when the buffer has room.
  ZOM_String room;
  fill(room, "ab", 10);
  char* kept = room.buffer;
  room.genKey();
  EXPECT_EQ(room.append(&de), 1u);
  EXPECT_EQ(room.buffer, kept);
  EXPECT_EQ(textOf(room), "abde");
  EXPECT_EQ(room.length, 5u);
  EXPECT_EQ(room.key, ZOM_STRING_NO_KEY);

  // A string without text takes the other's bytes; the empty text keeps
  // its one byte in the count.
  ZOM_String none;
  EXPECT_EQ(none.append(&de), 1u);
  EXPECT_EQ(textOf(none), "de");
  EXPECT_EQ(none.length, 3u);
  EXPECT_EQ(none.size(), 3u);
  ZOM_String empty;
  empty.copy("");
  EXPECT_EQ(empty.append(&de), 1u);
  EXPECT_EQ(textOf(empty), "de");
  EXPECT_EQ(empty.size(), 4u);

  // Nothing to append: 0, unchanged.
  ZOM_String no_text;
  ZOM_String zero_length;
  ASSERT_EQ(zero_length.alloc(4), 1u);
  zero_length.length = 0;
  for (ZOM_String* other : {static_cast<ZOM_String*>(nullptr), &no_text, &zero_length}) {
    EXPECT_EQ(room.append(other), 0u);
    EXPECT_EQ(textOf(room), "abde");
  }
}

TEST(StringTest, AppendOfAStringToItself) {
  // Growing: the old buffer is read before it goes.
  ZOM_String s;
  s.copy("abc");
  EXPECT_EQ(s.append(&s), 1u);
  EXPECT_EQ(textOf(s), "abcabc");
  EXPECT_EQ(s.length, 7u);
  EXPECT_EQ(s.size(), 8u);

  // In place: one buffer read and written.
  ZOM_String room;
  fill(room, "xyz", 16);
  char* kept = room.buffer;
  EXPECT_EQ(room.append(&room), 1u);
  EXPECT_EQ(room.buffer, kept);
  EXPECT_EQ(textOf(room), "xyzxyz");
  EXPECT_EQ(room.length, 7u);

  // Two strings sharing one owned buffer (a memberwise copy).
  ZOM_String a;
  a.copy("pq");
  ZOM_String b(a);
  ++ZOM_Object::object_counter;
  b.sizeFlags &= ~ZOM_STRFLAG_OWNED;  // `a` releases the shared buffer
  EXPECT_EQ(a.append(&b), 1u);
  EXPECT_EQ(textOf(a), "pqpq");
  b.buffer = nullptr;
}

TEST(StringTest, AppendToABorrowedTextOwnsTheNewBuffer) {
  static const char borrowed[] = "const";
  ZOM_String s;
  s.visit(borrowed);
  EXPECT_EQ(s.sizeFlags, 6u);
  ZOM_String tail;
  tail.copy("ant");
  EXPECT_EQ(s.append(&tail), 1u);
  EXPECT_EQ(textOf(s), "constant");
  EXPECT_NE(s.buffer, borrowed);
  EXPECT_EQ(s.sizeFlags & ZOM_STRFLAG_OWNED, kAllocatedBufferFlags);
  EXPECT_STREQ(borrowed, "const");
}

TEST(StringTest, Substring) {
  struct Case {
    uint32_t start, count;
    uint32_t result;
    const char* text;
    uint32_t length;
  } cases[] = {
      {1, 2, 1, "bc", 3},     {0, 5, 1, "abcd", 5}, {0, 4, 1, "abcd", 5}, {3, 3, 0, "", 1},
      {0, 0, 0, "", 1},       {4, 1, 1, "", 1},     {0xFFFFFFFFu, 2, 0, "", 1},
  };
  ZOM_String src;
  src.copy("abcd");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "," << c.count);
    ZOM_String t;
    t.copy("old text");
    EXPECT_EQ(src.substring(&t, c.start, c.count), c.result);
    EXPECT_EQ(textOf(t), c.text);
    EXPECT_EQ(t.length, c.length);
  }

  // A target with room keeps its buffer and flags; a small one gets an
  // exact new buffer.
  ZOM_String roomy;
  fill(roomy, "0123456789", 11);
  roomy.sizeFlags |= ZOM_STRFLAG_MARK;
  char* kept = roomy.buffer;
  EXPECT_EQ(src.substring(&roomy, 1, 2), 1u);
  EXPECT_EQ(roomy.buffer, kept);
  EXPECT_NE(roomy.sizeFlags & ZOM_STRFLAG_MARK, 0u);
  ZOM_String small;
  EXPECT_EQ(src.substring(&small, 0, 3), 1u);
  EXPECT_EQ(small.size(), 4u);
  EXPECT_EQ(small.sizeFlags & ~kMask, kAllocatedBufferFlags);

  // No target, no source text.
  EXPECT_EQ(src.substring(nullptr, 0, 1), 0u);
  ZOM_String none;
  ZOM_String t;
  t.copy("x");
  EXPECT_EQ(none.substring(&t, 0, 1), 0u);
  EXPECT_EQ(t.length, 1u);
}

TEST(StringTest, SubstringIntoItself) {
  ZOM_String s;
  s.copy("abcdef");
  char* kept = s.buffer;
  EXPECT_EQ(s.substring(&s, 2, 3), 1u);
  EXPECT_EQ(s.buffer, kept);
  EXPECT_EQ(textOf(s), "cde");
  EXPECT_EQ(s.length, 4u);
  // The tail with its zero.
  s.copy("abcdef");
  EXPECT_EQ(s.substring(&s, 4, 3), 1u);
  EXPECT_EQ(textOf(s), "ef");
  // Out of range: itself becomes the empty text.
  EXPECT_EQ(s.substring(&s, 5, 9), 0u);
  EXPECT_EQ(s.length, 1u);
  EXPECT_EQ(s.buffer[0], 0);
}

TEST(StringTest, CompareWithAText) {
  struct Case {
    const char* held;  // null: a string without text
    const char* text;
    uint32_t expected;
  } cases[] = {
      {"abc", "abc", 1}, {"abc", "abd", 0}, {"abc", "ab", 0}, {"abc", "abcd", 0}, {"abc", "", 1},
      {"", "", 1},       {"", "a", 0},      {nullptr, "xyz", 1}, {"abc", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.held ? c.held : "<none>") << " vs " << (c.text ? c.text : "<null>"));
    ZOM_String s;
    if (c.held) s.copy(c.held);
    EXPECT_EQ(s.compare(c.text), c.expected);
  }
  // A zero inside the length never equals a text.
  ZOM_String inner;
  ASSERT_EQ(inner.alloc(4), 1u);
  std::memcpy(inner.buffer, "a\0c", 4);
  EXPECT_EQ(inner.compare("a"), 0u);
  EXPECT_EQ(inner.compare("a c"), 0u);
}

TEST(StringTest, CompareWithAString) {
  struct Case {
    const char* a;
    const char* b;  // null: a string without text
    uint32_t expected;
  } cases[] = {
      {"abc", "abc", 1},
      {"abc", "abd", 0},
      {"ab", "ba", 0},  // the same key: the bytes decide
      {"abc", "ab", 0},
      {nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.a ? c.a : "<none>") << " vs " << (c.b ? c.b : "<none>"));
    ZOM_String a, b;
    if (c.a) a.copy(c.a);
    if (c.b) b.copy(c.b);
    EXPECT_EQ(a.compare(&b), c.expected);
    if (a.length == b.length && a.length) {
      EXPECT_NE(a.key, ZOM_STRING_NO_KEY) << "keys are cached on the way";
      EXPECT_NE(b.key, ZOM_STRING_NO_KEY);
    }
  }
  ZOM_String s, none;
  s.copy("self");
  EXPECT_EQ(s.compare(&s), 1u);
  EXPECT_EQ(none.compare(&none), 0u);
  EXPECT_EQ(s.compare(static_cast<ZOM_String*>(nullptr)), 0u);
}

TEST(StringTest, IndexOfAndLastIndexOf) {
  ZOM_String s;
  s.copy("abcb");
  struct Case {
    bool last;
    uint8_t c;
    uint32_t start;
    int32_t expected;
  } cases[] = {
      {false, 'b', 0, 1}, {true, 'b', 0, 3},  {true, 'b', 2, 3},  {false, 'b', 4, -1},  {false, 0, 0, 4},
      {true, 'a', 1, -1}, {false, 'z', 0, -1}, {false, 'a', 99, -1}, {true, 0, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.last ? "last " : "") << int(c.c) << " from " << c.start);
    EXPECT_EQ(c.last ? s.lastIndexOf(c.c, c.start) : s.indexOf(c.c, c.start), c.expected);
  }
  ZOM_String none;
  EXPECT_EQ(none.indexOf(0, 0), -1);
  EXPECT_EQ(none.lastIndexOf(0, 0), -1);
}

TEST(StringTest, KeysAndTheirInvalidation) {
  struct Case {
    const char* text;  // null: a string without text
    uint32_t key;
  } cases[] = {{"abc", 224}, {"a", 198}, {"", 0}, {nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "<none>");
    ZOM_String s;
    if (c.text) s.copy(c.text);
    EXPECT_EQ(s.sum(), c.key);
    EXPECT_EQ(s.key, ZOM_STRING_NO_KEY) << "sum stores nothing";
    EXPECT_EQ(s.getKey(), c.key);
    EXPECT_EQ(s.key, c.key);
  }

  // Every change of text, buffer or length forgets the key.
  ZOM_String other;
  other.copy("xy");
  struct Change {
    const char* name;
    void (*apply)(ZOM_String&, ZOM_String&);
  } changes[] = {
      {"alloc same length", [](ZOM_String& s, ZOM_String&) { s.alloc(s.length); }},
      {"realloc", [](ZOM_String& s, ZOM_String&) { s.realloc(2); }},
      {"empty", [](ZOM_String& s, ZOM_String&) { s.empty(); }},
      {"copy string", [](ZOM_String& s, ZOM_String& o) { s.copy(&o); }},
      {"copy text", [](ZOM_String& s, ZOM_String&) { s.copy("q"); }},
      {"append", [](ZOM_String& s, ZOM_String& o) { s.append(&o); }},
      {"substring into", [](ZOM_String& s, ZOM_String& o) { o.substring(&s, 0, 1); }},
      {"fixLength", [](ZOM_String& s, ZOM_String&) { s.fixLength(); }},
      {"printf", [](ZOM_String& s, ZOM_String&) { s.printf("%d", 1); }},
      {"visit", [](ZOM_String& s, ZOM_String&) { s.visit("v"); }},
      {"free", [](ZOM_String& s, ZOM_String&) { s.free(); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    ZOM_String s;
    fill(s, "abc", 8);
    s.genKey();
    ASSERT_EQ(s.key, 224u);
    c.apply(s, other);
    EXPECT_EQ(s.key, ZOM_STRING_NO_KEY);
  }
}

TEST(StringTest, FixLength) {
  ZOM_String none;
  none.fixLength();
  EXPECT_EQ(none.length, 0u);

  ZOM_String s;
  ASSERT_EQ(s.alloc(6), 1u);
  std::memcpy(s.buffer, "ab\0de", 6);
  s.fixLength();
  EXPECT_EQ(s.length, 3u);

  // No zero within the size: the last byte becomes the terminator, so the
  // length stays within the buffer.
  std::memcpy(s.buffer, "abcdef", 6);
  s.fixLength();
  EXPECT_EQ(s.length, 6u);
  EXPECT_EQ(textOf(s), "abcde");
  EXPECT_EQ(s.buffer[5], 0);

  // A buffer whose size field says 0.
  LentBuffer lent;
  ZOM_String zero_size;
  lent.lendTo(zero_size, "abc", 0, 4);
  zero_size.fixLength();
  EXPECT_EQ(zero_size.length, 0u);
  zero_size.buffer = nullptr;
}

TEST(StringTest, PrintfFormatsIntoTheBufferItHas) {
  struct Case {
    uint32_t size;  // 0: no buffer
    const char* expected;
    uint32_t length;
  } cases[] = {{4, "123", 4}, {6, "12345", 6}, {32, "12345", 6}, {1, "", 1}, {0, "<none>", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ZOM_String s;
    if (c.size) {
      ASSERT_EQ(s.alloc(c.size), 1u);
    }
    s.printf("%d", 12345);
    EXPECT_EQ(textOf(s), c.expected);
    EXPECT_EQ(s.length, c.length);
    EXPECT_EQ(s.size(), c.size) << "never grown";
  }
}

TEST(StringTest, VisitBorrowsAndNeverReleases) {
  static const char text[] = "borrowed";
  ZOM_String s;
  s.copy("owned before");  // released by visit
  s.visit(text);
  EXPECT_EQ(s.buffer, text);
  EXPECT_EQ(s.length, 9u);
  EXPECT_EQ(s.sizeFlags, 9u);
  s.free();
  EXPECT_STREQ(text, "borrowed");
  EXPECT_EQ(s.buffer, nullptr);
  EXPECT_EQ(s.sizeFlags, 0u);

  // Null leaves no text, whatever the fields held.
  s.length = 5;
  s.sizeFlags = 5;
  s.visit(nullptr);
  EXPECT_EQ(s.buffer, nullptr);
  EXPECT_EQ(s.length, 0u);
  EXPECT_EQ(s.sizeFlags, 0u);

  // A lent buffer without the owner flag is dropped, never released.
  LentBuffer lent;
  ZOM_String host;
  lent.lendTo(host, "host", 8, 5);
  host.free();
  EXPECT_EQ(host.buffer, nullptr);
  lent.lendTo(host, "host", 8, 5);
  EXPECT_EQ(host.alloc(3), 1u);
  EXPECT_NE(host.buffer, lent.bytes);
}
