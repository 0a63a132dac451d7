// Calls a function with its stack arguments and ECX written out by hand, and
// reports what the callee did with the stack and the registers it must keep:
// the way to see a calling convention from outside, whatever the compiler of
// either side believes.
#pragma once

#include "tests/msvc/ms_types.h"

struct RawCall {
  void* function;
  void* ecx;           // `this` for a thiscall member; anything for cdecl
  u32 count;           // stack words, words[0] at the lowest address
  const u32* words;
  u32 floatResult;     // non-zero: the callee leaves its result in ST0
  // What came back.
  u32 eax;
  u32 edx;
  double st0;
  u32 popped;          // bytes the callee took off the stack
  bool registersKept;  // EBX, ESI, EDI and EBP as they were
};

void rawCall(RawCall& call);

// Calls a thiscall member: `self` in ECX, the words on the stack. A thiscall
// callee pops them all.
RawCall thiscall(const void* self, void* function, const u32* words, u32 count, bool float_result = false);
// Calls a cdecl function: the words on the stack, which the caller pops.
RawCall cdeclCall(void* function, const u32* words, u32 count, bool float_result = false);

// The address of position `pos` of an object's table.
inline void* tableEntry(const void* object, int pos) { return (*(void* const* const*)object)[pos]; }
