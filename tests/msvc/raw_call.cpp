/*
 * rawCall hands its record to the assembly through a global, since ms_raw_call takes no arguments.
 * The assembly pushes the words, makes the call, writes EAX, EDX and an optional ST0 into the
 * record, and leaves the stack pointers and marked registers in globals, from which rawCall then
 * works out the remaining two fields. These globals describe one call at a time, so a second call
 * must not start before the first has been evaluated.
 */
#include "tests/msvc/raw_call.h"

extern "C" {
RawCall* ms_raw_current;
u32 ms_raw_esp_before, ms_raw_esp_after, ms_raw_ebp_before;
u32 ms_raw_ebx, ms_raw_esi, ms_raw_edi, ms_raw_ebp;
void ms_raw_call();
}

// ms_raw_call: pushes the words of *ms_raw_current, loads ECX, plants marks
// in EBX, ESI and EDI, calls, and records ESP, the marked registers, EBP,
// EAX, EDX and (when asked) ST0.
asm(R"(
  .text
  .globl _ms_raw_call
_ms_raw_call:
  pushl %ebp
  movl %esp, %ebp
  pushl %ebx
  pushl %esi
  pushl %edi
  movl %ebp, _ms_raw_ebp_before
  movl _ms_raw_current, %eax
  movl 8(%eax), %ecx
  movl 12(%eax), %esi
1:
  testl %ecx, %ecx
  jz 2f
  decl %ecx
  pushl (%esi,%ecx,4)
  jmp 1b
2:
  movl %esp, _ms_raw_esp_before
  movl 4(%eax), %ecx
  movl (%eax), %eax
  movl $0xB0B0B0B0, %ebx
  movl $0x51515151, %esi
  movl $0xD1D1D1D1, %edi
  call *%eax
  movl %esp, _ms_raw_esp_after
  movl %ebx, _ms_raw_ebx
  movl %esi, _ms_raw_esi
  movl %edi, _ms_raw_edi
  movl %ebp, _ms_raw_ebp
  movl _ms_raw_current, %ebx
  movl %eax, 20(%ebx)
  movl %edx, 24(%ebx)
  cmpl $0, 16(%ebx)
  je 3f
  fstpl 32(%ebx)
3:
  leal -12(%ebp), %esp
  popl %edi
  popl %esi
  popl %ebx
  popl %ebp
  ret
)");

// The assembly reaches these fields by fixed byte offsets, so a reordered field must stop the
// build.
static_assert(offsetof(RawCall, floatResult) == 16 && offsetof(RawCall, eax) == 20, "RawCall as the code reads it");
static_assert(offsetof(RawCall, edx) == 24 && offsetof(RawCall, st0) == 32, "RawCall as the code reads it");

void rawCall(RawCall& call) {
  ms_raw_current = &call;
  ms_raw_call();
  // The first ESP is taken after the words are pushed: with two words, a callee that pops them
  // gives 8, one that leaves them gives 0.
  call.popped = ms_raw_esp_after - ms_raw_esp_before;
  call.registersKept = ms_raw_ebx == 0xB0B0B0B0u && ms_raw_esi == 0x51515151u && ms_raw_edi == 0xD1D1D1D1u &&
                       ms_raw_ebp == ms_raw_ebp_before;
}

namespace {

RawCall make(const void* self, void* function, const u32* words, u32 count, bool float_result) {
  RawCall call = {};
  call.function = function;
  call.ecx = const_cast<void*>(self);
  call.count = count;
  call.words = words;
  call.floatResult = float_result ? 1 : 0;
  call.st0 = 0;
  rawCall(call);
  return call;
}

}  // namespace

RawCall thiscall(const void* self, void* function, const u32* words, u32 count, bool float_result) {
  return make(self, function, words, count, float_result);
}

RawCall cdeclCall(void* function, const u32* words, u32 count, bool float_result) {
  // A cdecl function takes no argument in ECX, so this value only fills the register.
  return make((void*)0x0ECC0ECC, function, words, count, float_result);
}
