#include "numbers/memory.h"

#include <cstdlib>
#include <cstring>

#include "numbers/limits.h"

namespace {

size_t live_bytes = 0;

// The guard armed now (the innermost), null when none is.
MemoryGuard* armed = nullptr;

// The blocks allocated under the armed guards, the outermost's first. An
// operation that needs more at once than this list holds is refused.
constexpr uint32_t max_blocks = 256;
void* blocks[max_blocks];
size_t sizes[max_blocks];
uint32_t block_count = 0;
// What the last refusal released: blocks[released_first, released_end).
uint32_t released_first = 0, released_end = 0;

// The blocks GMP released under the armed guards. mpz_mul releases its
// destination's limbs before it allocates new ones, and records the new
// size first: a refusal there leaves the destination (a scratch value or a
// temporary) pointing at a released block.
constexpr uint32_t max_freed = 4096;
void* freed[max_freed];
uint32_t freed_count = 0;
bool freed_overflow = false;  // more than the list holds: any block may be gone

// Where older blocks moved to under the armed guards (realloc), and the
// part of the list that belongs to the last refusal's guard.
void* moved[max_blocks];
void* moved_from[max_blocks];  // where each began
size_t moved_sizes[max_blocks];
uint32_t moved_count = 0;
uint32_t moved_first = 0, moved_end = 0;

// Stands for the limbs of an emptied part, as GMP's own dummy limb does.
const mp_limb_t no_limb = 0;

uint32_t find(void* p) {
  for (uint32_t i = block_count; i-- > 0;)
    if (blocks[i] == p) return i;
  return max_blocks;
}

// Takes a block off the list, keeping the order of the others: each guard
// owns the blocks from its first on.
void forget(uint32_t i) {
  --block_count;
  for (; i < block_count; ++i) {
    blocks[i] = blocks[i + 1];
    sizes[i] = sizes[i + 1];
  }
}

// A block given out again at an address that was released before under the
// guards is live: its address leaves the list.
void noteLive(void* p) {
  for (uint32_t i = 0; i < freed_count; ++i)
    if (freed[i] == p) freed[i] = freed[--freed_count];
}

void noteFreed(void* p) {
  if (freed_count < max_freed)
    freed[freed_count++] = p;
  else
    freed_overflow = true;
}

// An older block at `from` now at `to` with n bytes.
void noteMoved(void* from, void* to, size_t n) {
  for (uint32_t i = 0; i < moved_count; ++i)
    if (moved[i] == from) {
      moved[i] = to;
      moved_sizes[i] = n;
      return;
    }
  if (moved_count < max_blocks) {
    moved[moved_count] = to;
    moved_from[moved_count] = from;
    moved_sizes[moved_count++] = n;
  }
}

// Whether n more bytes stay within the budget.
bool fits(uint64_t n) { return n <= max_number_memory && live_bytes <= max_number_memory - n; }

// An allocation that cannot be had: back to the armed guard, releasing the
// blocks recorded under it. Without a guard there is nowhere to go back to,
// and GMP must not see null; every path a script, a stream or the host
// reaches arms one.
[[noreturn]] void refuse() {
  MemoryGuard* guard = armed;
  if (!guard) std::abort();
  for (uint32_t i = guard->first_block; i < block_count; ++i) {
    std::free(blocks[i]);
    live_bytes -= sizes[i];
  }
  released_first = guard->first_block;
  released_end = block_count;
  moved_first = guard->first_moved;
  moved_end = moved_count;
  block_count = guard->first_block;
  armed = guard->outer;
  RAVLO_GUARD_JUMP(guard->jump);
}

void* allocate(size_t n) {
  if (!fits(n) || (armed && block_count == max_blocks)) refuse();
  void* p = std::malloc(n);
  if (!p) refuse();
  live_bytes += n;
  if (armed) {
    noteLive(p);
    blocks[block_count] = p;
    sizes[block_count++] = n;
  }
  return p;
}

// A block made under the armed guard stays on its list; an older one (a
// value's, which GMP grows up front) stays its value's.
// The old address is recorded once realloc has moved the block, only to be
// compared with later: GCC's use-after-free check cannot tell.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
void* reallocate(void* p, size_t old_size, size_t n) {
  if (n > old_size && !fits(n - old_size)) refuse();
  uint32_t at = armed ? find(p) : max_blocks;
  void* q = std::realloc(p, n);
  if (!q) refuse();
  // Saturating: a block GMP grew elsewhere (a test setting a value with a
  // GMP of its own) was never counted.
  live_bytes = live_bytes > old_size ? live_bytes - old_size + n : n;
  if (armed) {
    if (at != max_blocks) {
      blocks[at] = q;
      sizes[at] = n;
    }
    // The old address is gone when the block moved.
    if (q != p) {
      noteFreed(p);
      noteLive(q);
    }
    if (at == max_blocks) noteMoved(p, q, n);
  }
  return q;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void release(void* p, size_t n) {
  // A part emptied after a refusal holds no block.
  if (p == &no_limb) return;
  if (armed) {
    uint32_t at = find(p);
    if (at != max_blocks) forget(at);
    noteFreed(p);
  }
  std::free(p);
  live_bytes = n < live_bytes ? live_bytes - n : 0;
}

bool wasReleased(const void* p) {
  if (freed_overflow) return true;
  for (uint32_t i = released_first; i < released_end; ++i)
    if (blocks[i] == p) return true;
  for (uint32_t i = 0; i < freed_count; ++i)
    if (freed[i] == p) return true;
  return false;
}

}  // namespace

size_t numberMemoryInUse() { return live_bytes; }

bool numberMemoryFor(uint64_t bytes) { return fits(bytes); }

void installNumberMemory() { mp_set_memory_functions(allocate, reallocate, release); }

void armGuard(MemoryGuard* guard) {
  if (!armed) {
    freed_count = 0;
    freed_overflow = false;
    moved_count = 0;
  }
  guard->first_moved = moved_count;
  guard->outer = armed;
  guard->first_block = block_count;
  armed = guard;
}

void disarmGuard(MemoryGuard* guard) {
  block_count = guard->first_block;
  armed = guard->outer;
}

void releaseText(char* text) {
  if (text) release(text, std::strlen(text) + 1);
}

bool moveText(char* target, char* aside) {
  if (!aside) return false;
  size_t bytes = std::strlen(aside) + 1;
  std::memcpy(target, aside, bytes);
  release(aside, bytes);
  return true;
}

// After a refusal the scratch value's parts may point at limbs that are
// gone (released by the refusal, or by GMP itself: mpz_mul releases its
// destination's limbs before it allocates new ones), may have exchanged
// their limbs (mpq_div by itself does), or may record a size their limbs do
// not have (mpz_mul records it before it allocates). The limbs still there
// are the ones each part had when the operation began, unless GMP released
// or moved them, and the ones a part holds now, unless they are gone: each
// of those is released once, and both parts are left empty.
void repairScratch(mpq_ptr scratch, mpq_srcptr entry) {
  mpz_ptr parts[2] = {mpq_numref(scratch), mpq_denref(scratch)};
  mpz_srcptr at_entry[2] = {mpq_numref(entry), mpq_denref(entry)};
  void* kept[4 + max_blocks];
  size_t sizes_kept[4 + max_blocks];
  int count = 0;
  auto keep = [&](void* limbs, size_t bytes) {
    for (int i = 0; i < count; ++i)
      if (kept[i] == limbs) {
        if (sizes_kept[i] == 0) sizes_kept[i] = bytes;
        return;
      }
    kept[count] = limbs;
    sizes_kept[count++] = bytes;
  };
  // GMP's own dummy limb stands where a part had none.
  auto noLimbs = [&](const void* limbs) {
    for (mpz_srcptr e : at_entry)
      if (e->_mp_alloc == 0 && e->_mp_d == limbs) return true;
    return limbs == &no_limb;
  };
  // Limbs of the scratch value GMP moved or grew, perhaps then set aside
  // (mpz_mul keeps the old ones until the new ones are complete), with the
  // size they have now.
  for (uint32_t i = moved_first; i < moved_end; ++i) {
    bool scratch_limbs = false;
    for (mpz_srcptr e : at_entry) scratch_limbs = scratch_limbs || (e->_mp_alloc != 0 && e->_mp_d == moved_from[i]);
    if (scratch_limbs && !wasReleased(moved[i])) keep(moved[i], moved_sizes[i]);
  }
  for (mpz_srcptr e : at_entry)
    if (e->_mp_alloc != 0 && !wasReleased(e->_mp_d)) keep(e->_mp_d, static_cast<size_t>(e->_mp_alloc) * sizeof(mp_limb_t));
  for (mpz_ptr part : parts)
    if (part->_mp_alloc != 0 && !noLimbs(part->_mp_d) && !wasReleased(part->_mp_d))
      keep(part->_mp_d, static_cast<size_t>(part->_mp_alloc) * sizeof(mp_limb_t));
  for (int i = 0; i < count; ++i) release(kept[i], sizes_kept[i]);
  for (mpz_ptr part : parts) {
    part->_mp_alloc = 0;
    part->_mp_size = 0;
    part->_mp_d = const_cast<mp_limb_t*>(&no_limb);
  }
}
