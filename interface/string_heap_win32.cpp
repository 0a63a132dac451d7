// String buffers on Windows: a buffer goes back only to the C runtime that
// allocated it.
//
// A host built with Microsoft's compiler has its own C runtime, and most
// runtimes keep a heap of their own: msvcrt.dll (which MinGW links, and so
// this module) and msvcr70 to msvcr100 each create a private heap, while
// msvcr110, msvcr120 and ucrtbase allocate from the process heap. No
// allocator gives blocks that every host's free accepts, and no free takes
// every host's blocks. So the owner flag never crosses a binary here:
// - a buffer this binary allocates is not marked ZOM_STRFLAG_OWNED, so no
//   other binary releases it; this binary remembers it instead, and
//   releases it when one of its strings lets go of it;
// - a buffer that another binary allocated is never released here, owner
//   flag or not: it is dropped, and stays allocated.
// So that no buffer of this module stays in a host string, the text forms
// give a string of another binary their text through its own zomCopy
// (text_fill_win32.cpp). What is left: a host's buffer that this module
// drops from a string (one the host's stream read into a string of the
// module, as the class name before a BigFloat record) stays allocated.
#include <cstdint>
#include <cstdlib>

#include "interface/string_heap.h"
#include "interface/zom_string.h"

namespace {

// The buffers this binary allocated and has not released: an open-addressing
// set of addresses (linear probing, deletion by shifting back). A buffer that
// cannot be recorded is still handed out; it is then never released, which
// leaks but corrupts nothing.
class BufferSet {
 public:
  bool insert(const void* p) {
    if ((count_ + 1) * 2 > capacity_ && !grow()) return false;
    size_t i = slotOf(p);
    while (slots_[i]) i = (i + 1) & (capacity_ - 1);
    slots_[i] = p;
    ++count_;
    return true;
  }

  bool contains(const void* p) const { return capacity_ && slots_[find(p)] == p; }

  // Forgets `p`; true when it was there.
  bool erase(const void* p) {
    if (!capacity_) return false;
    size_t i = find(p);
    if (slots_[i] != p) return false;
    slots_[i] = nullptr;
    --count_;
    // Move back every entry of the run after i that may now be unreachable.
    for (size_t j = (i + 1) & (capacity_ - 1); slots_[j]; j = (j + 1) & (capacity_ - 1)) {
      size_t home = slotOf(slots_[j]);
      bool reachable = i <= j ? (home > i && home <= j) : (home > i || home <= j);
      if (!reachable) {
        slots_[i] = slots_[j];
        slots_[j] = nullptr;
        i = j;
      }
    }
    return true;
  }

 private:
  size_t slotOf(const void* p) const {
    uint32_t h = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p) >> 3) * 0x9E3779B1u;
    return h & (capacity_ - 1);
  }

  // The slot holding `p`, or the empty slot where its probe ends.
  size_t find(const void* p) const {
    size_t i = slotOf(p);
    while (slots_[i] && slots_[i] != p) i = (i + 1) & (capacity_ - 1);
    return i;
  }

  bool grow() {
    size_t wanted = capacity_ ? capacity_ * 2 : 64;
    const void** fresh = static_cast<const void**>(std::calloc(wanted, sizeof *fresh));
    if (!fresh) return false;
    const void** old = slots_;
    size_t old_capacity = capacity_;
    slots_ = fresh;
    capacity_ = wanted;
    count_ = 0;
    for (size_t i = 0; i < old_capacity; ++i)
      if (old[i]) insert(old[i]);
    std::free(old);
    return true;
  }

  const void** slots_ = nullptr;
  size_t capacity_ = 0;  // a power of two, or 0
  size_t count_ = 0;
};

// Constant-initialised and trivially destructible: strings may take or let
// go of buffers while the binary's static objects are built or torn down.
BufferSet own_buffers;
BufferSet& ownBuffers() { return own_buffers; }

}  // namespace

uint32_t zomStringNewBufferFlags() { return 0; }

char* zomStringBufferNew(size_t size, bool zeroed) {
  char* buffer = static_cast<char*>(zeroed ? std::calloc(size, 1) : std::malloc(size));
  if (buffer) ownBuffers().insert(buffer);
  return buffer;
}

bool zomStringBufferIsHeld(const char* buffer, uint32_t size_flags) {
  return (size_flags & ZOM_STRFLAG_OWNED) || (buffer && ownBuffers().contains(buffer));
}

void zomStringBufferRelease(char* buffer, uint32_t) {
  if (buffer && ownBuffers().erase(buffer)) std::free(buffer);
}
