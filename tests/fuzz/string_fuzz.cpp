// The fuzz input is a sequence of ZOM_String operations on three strings:
// each step is an operation byte and its arguments (sizes, positions,
// counts, characters, texts, which string is the other one, the string
// itself included). Strings also borrow texts (visit) and take host buffers,
// owned or not. After every step each string must hold its rules: length
// within the size, a zero within the buffer, a key that is the text's sum or
// none, no bits in the flag field but the mark and the owned flag, and no
// owned flag on a buffer the strings did not allocate. A buffer released
// that was not the string's, or read out of bounds, is AddressSanitizer's.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "interface/zom_string.h"

namespace {

[[noreturn]] void broken(const std::string& message) {
  std::fprintf(stderr, "broken rule: %s\n", message.c_str());
  std::abort();
}

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t word() {
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = w << 8 | byte();
    return w;
  }
  // Mostly small, so that sizes, positions and counts meet the lengths;
  // now and then anything, the size field's bound included.
  uint32_t amount() {
    uint8_t b = byte();
    if (b < 0xF0) return b % 80;
    switch (b & 3) {
      case 0: return ZOM_STRING_SIZE_MASK + 1;
      case 1: return 0xFFFFFFFFu;
      case 2: return 0x80000000u | (word() & 0xFFu);
      default: return word() % 4096;
    }
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Texts the strings borrow or are given: writable, since operations that
// reuse a large enough buffer write into a borrowed one, and alive until the
// strings are gone.
class Arena {
 public:
  // `n` bytes of the input followed by a zero; null when the arena is full.
  char* text(Bytes& in, uint32_t n) {
    if (used_ + n + 1 > sizeof bytes_) return nullptr;
    char* t = bytes_ + used_;
    for (uint32_t i = 0; i < n; ++i) t[i] = static_cast<char>(in.byte() | 1);
    t[n] = 0;
    used_ += n + 1;
    return t;
  }
  bool holds(const char* p) const { return p >= bytes_ && p < bytes_ + sizeof bytes_; }

 private:
  char bytes_[8192];
  uint32_t used_ = 0;
};

// Host buffers: an owned one passes to the string, which releases it with
// the heap it allocates from; one not owned stays the host's.
class HostBuffers {
 public:
  ~HostBuffers() {
    for (char* b : kept_) std::free(b);
  }
  char* make(uint32_t size) {
    char* b = static_cast<char*>(std::malloc(size));
    if (b) std::memset(b, 'h', size);
    return b;
  }
  void keep(char* b) { kept_.push_back(b); }
  bool holds(const char* p) const {
    for (char* b : kept_)
      if (p == b) return true;
    return false;
  }

 private:
  std::vector<char*> kept_;
};

constexpr uint32_t spare_bits = ~(ZOM_STRING_SIZE_MASK | ZOM_STRFLAG_MARK | ZOM_STRFLAG_OWNED);

void check(ZOM_String& s, int which, const Arena& arena, const HostBuffers& hosts) {
  std::string at = "string " + std::to_string(which) + ": ";
  if (s.classID != ZOM_CLID_STRING || s.validity != ZOM_VALID_TAG) broken(at + "header");
  if (s.sizeFlags & spare_bits) broken(at + "flags spilled into bits 25-30");
  if (!s.buffer) {
    if (s.length != 0) broken(at + "a length without a buffer");
  } else {
    if (s.size() == 0) broken(at + "a buffer of size 0");
    if (s.length > s.size()) broken(at + "length beyond the size");
    if (!std::memchr(s.buffer, 0, s.size())) broken(at + "no zero within the buffer");
    bool foreign = arena.holds(s.buffer) || hosts.holds(s.buffer);
    if (foreign && (s.sizeFlags & ZOM_STRFLAG_OWNED)) broken(at + "a borrowed buffer marked as owned");
  }
  if (s.key != ZOM_STRING_NO_KEY && s.key != s.sum()) broken(at + "a stale key");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  Arena arena;
  HostBuffers hosts;
  {
    ZOM_String strings[3];
    uint32_t live = ZOM_Object::object_counter;  // the copies below lower it
    for (int step = 0; step < 400 && !in.done(); ++step) {
      uint8_t op = in.byte();
      ZOM_String& s = strings[(op >> 5) % 3];
      uint8_t pick = in.byte();
      ZOM_String* other = pick % 4 == 3 ? nullptr : &strings[pick % 4];
      switch (op % 22) {
        case 0: s.free(); break;
        case 1: s.visit(arena.text(in, in.amount() % 64)); break;
        case 2: s.visit(nullptr); break;
        case 3: s.alloc(in.amount()); break;
        case 4: s.realloc(in.amount()); break;
        case 5: s.createEmpty(); break;
        case 6: s.empty(); break;
        case 7: s.copy(other); break;
        case 8: s.copy(arena.text(in, in.amount() % 64)); break;
        case 9:
          // Appending a string to itself doubles it: past 64 KiB the steps
          // would only grow it towards the size field's bound, slowly.
          if (other && uint64_t{s.length} + other->length > 65536) break;
          s.append(other);
          break;
        case 10: {
          uint32_t start = in.amount();
          s.substring(other, start, in.amount());
          break;
        }
        case 11: s.compare(arena.text(in, in.amount() % 16)); break;
        case 12: s.compare(other); break;
        case 13: {
          uint8_t c = in.byte();
          int32_t i = s.indexOf(c, in.amount());
          if (i >= 0 && (static_cast<uint32_t>(i) >= s.size() || static_cast<uint8_t>(s.buffer[i]) != c))
            broken("indexOf answered a wrong place");
          break;
        }
        case 14: {
          uint8_t c = in.byte();
          int32_t i = s.lastIndexOf(c, in.amount());
          if (i >= 0 && (static_cast<uint32_t>(i) >= s.size() || static_cast<uint8_t>(s.buffer[i]) != c))
            broken("lastIndexOf answered a wrong place");
          break;
        }
        case 15: s.genKey(); break;
        case 16: s.getKey(); break;
        case 17: s.fixLength(); break;
        case 18: {
          char* t = arena.text(in, in.amount() % 24);
          s.printf("%s:%d", t ? t : "-", static_cast<int>(in.word()));
          break;
        }
        case 19: case 20: {
          // A host buffer of some size with a zero inside and a length
          // within it, owned by the string or kept by the host.
          uint32_t n = in.amount() % 64 + 1;
          char* b = hosts.make(n);
          if (!b) break;
          b[in.byte() % n] = 0;
          bool owned = op % 22 == 19;
          if (!owned) hosts.keep(b);
          s.free();
          s.buffer = b;
          s.sizeFlags = n | (owned ? ZOM_STRFLAG_OWNED : 0) | (in.byte() & 1 ? ZOM_STRFLAG_MARK : 0);
          s.length = in.byte() % (n + 1);
          s.key = ZOM_STRING_NO_KEY;
          break;
        }
        default: {
          // A copy made by the copy constructor shares the buffer: it reads,
          // and is dropped without releasing anything.
          ZOM_String view(s);
          view.getKey();
          view.indexOf(0, 0);
          view.buffer = nullptr;
          view.sizeFlags = 0;
          view.length = 0;
          // The interface's copy constructor leaves the live-object count
          // as it is; the destructor lowers it.
          --live;
          break;
        }
      }
      for (int i = 0; i < 3; ++i) check(strings[i], i, arena, hosts);
      if (ZOM_Object::object_counter != live) broken("an operation changed the object count");
    }
  }
  return 0;
}
