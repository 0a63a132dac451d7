// Leaves a process only so much address space, for tests of what happens
// when memory runs out. One file per platform: address_space_posix.cpp
// (setrlimit on the address space, what `ulimit -v` sets), and
// address_space_win32.cpp (this process takes what its 32-bit address
// space holds, then gives back `room`). Call it in a child process only
// (tests/support/child_process.h): the limit stays until the process ends.
#pragma once

#include <cstdint>

// False when the limit cannot be set.
bool leaveAddressSpace(uint64_t room);
