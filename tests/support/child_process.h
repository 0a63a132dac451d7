// Runs part of a test in another process, so that what one process writes
// another reads. One file per platform: child_process_posix.cpp (fork),
// child_process_win32.cpp (this test program started again, running only
// the current test, which on reaching the same call runs `child` alone).
// So `context` must be made the same way in every run of the test; what may
// differ between runs, such as a temporary file name, goes in `argument`.
#pragma once

#include <string>

// The exit status of a process that ran `child(argument, context)` and exited
// with its answer; -1 when no such process could be made.
int runInChildProcess(int (*child)(const std::string& argument, void* context), void* context,
                      const std::string& argument);
