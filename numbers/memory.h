// The number memory: GMP's allocation functions, the count of live bytes
// against the budget (limits.h), and the guard that turns an allocation GMP
// cannot have into a refusal.
//
// What the design relies on:
// - GMP is the module's own (a static library, its symbols hidden), so its
//   memory functions are ours to set and no other user of GMP sees them.
// - An allocation function must not return null to GMP. When the budget or
//   the C heap refuses, it leaves GMP by __builtin_longjmp to the guard
//   armed at the entry of the operation (guarded below). GMP's functions
//   keep no state between calls, so a GMP left half-way keeps nothing but
//   the blocks it had allocated in that operation and the limbs it had
//   written.
// - The blocks: every block allocated while a guard is armed is recorded,
//   and a refusal releases the ones still recorded (GMP's temporaries and
//   the limbs of values the operation had made). A guard that ends normally
//   hands its blocks to the values that hold them. Blocks GMP releases or
//   moves under a guard are noted too, for the repair of a scratch value.
// - The values: an operation either writes its result aside (a scratch
//   value or a temporary, swapped in once complete), or is one whose
//   allocations all come before GMP writes any limb of the value (an
//   in-place operation that grows the value once, up front, or finds room
//   reserved for it, and takes its temporaries first or from the stack).
//   GMP takes a temporary from the stack below 0x7f00 bytes (its
//   configuration's default, TMP_ALLOC) and from our allocation function
//   above; an operand of at most `stack_scratch_limbs` limbs keeps every
//   temporary on the stack. tests/heap_failure_test.cpp fails every
//   allocation of every operation in turn, at a small and a large size.
// - Nothing else in an operation allocates while the guard is armed, and no
//   C++ object with a destructor lives inside one.
#pragma once

#include <gmp.h>

#include <cstddef>
#include <cstdint>

// The bytes GMP holds now for the module's numbers.
size_t numberMemoryInUse();

// Whether `bytes` more may be had within the budget: an operation that knows
// its need asks first and is refused when the answer is no.
bool numberMemoryFor(uint64_t bytes);

// Sets GMP's memory functions to the module's (ZOM_Init).
void installNumberMemory();

// The largest operand (in limbs) for which every temporary GMP takes comes
// from the stack: an operation on operands no larger may run in place.
constexpr size_t stack_scratch_limbs = 256;

inline bool smallOperand(mpz_srcptr z) { return mpz_size(z) <= stack_scratch_limbs; }
// A float's operations take temporaries of about its precision.
inline bool smallPrecision(mpf_srcptr x) { return static_cast<size_t>(x->_mp_prec) <= stack_scratch_limbs; }

// The jump back to a guard: GCC's and clang's builtin pair, which saves
// three words and no signal mask. AddressSanitizer keeps its own account
// of the stack, which only the C library's longjmp (which it intercepts)
// puts right: under it, setjmp and longjmp.
#if defined(__SANITIZE_ADDRESS__)
#define RAVLO_GUARD_WITH_LIBC_JUMP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAVLO_GUARD_WITH_LIBC_JUMP 1
#endif
#endif

#ifdef RAVLO_GUARD_WITH_LIBC_JUMP
#include <csetjmp>
using GuardJump = std::jmp_buf;
#define RAVLO_GUARD_SET(jump) setjmp(jump)
#define RAVLO_GUARD_JUMP(jump) std::longjmp(jump, 1)
#else
using GuardJump = void* [5];
#define RAVLO_GUARD_SET(jump) __builtin_setjmp(jump)
#define RAVLO_GUARD_JUMP(jump) __builtin_longjmp(jump, 1)
#endif

// One armed guard: where a refused allocation returns to, the guard it
// encloses, and the first block recorded under it.
struct MemoryGuard {
  GuardJump jump;
  MemoryGuard* outer;
  uint32_t first_block;
  uint32_t first_moved;
};

void armGuard(MemoryGuard* guard);
void disarmGuard(MemoryGuard* guard);

// Runs `body` under a guard: true when it completed, false when an
// allocation was refused on the way (the blocks it had recorded are
// released; whatever it had written aside is to be dropped).
template <class Body>
__attribute__((noinline)) bool guarded(Body&& body) {
  MemoryGuard guard;
  if (RAVLO_GUARD_SET(guard.jump)) return false;
  armGuard(&guard);
  body();
  disarmGuard(&guard);
  return true;
}

// Releases a text GMP made in its own memory (mpz_get_str and its kin with
// a null buffer); null is nothing.
void releaseText(char* text);

// Copies a text made aside, its zero included, to `target` and releases it;
// false when there is none, and the caller writes the text in place.
bool moveText(char* target, char* aside);

// After a refusal: empties a scratch value (no limbs, value 0), from its
// fields as they were when the operation began, releasing the limbs it still
// has once each. GMP may have left it pointing at limbs that are gone, with
// its parts' limbs exchanged, or with a size its limbs do not have.
void repairScratch(mpq_ptr scratch, mpq_srcptr entry);

// guarded(body) for an operation that writes its result into `scratch`
// first, and repairs the scratch value after a refusal.
template <class Body>
bool guardedAside(mpq_ptr scratch, Body&& body) {
  __mpq_struct entry = *scratch;
  if (guarded(body)) return true;
  repairScratch(scratch, &entry);
  return false;
}
