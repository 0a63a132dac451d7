/*
 * Starts this program again, filtered to the current test. The second run repeats the test up to
 * the same call, finds its own name in the environment, runs `child` there and exits with its
 * answer, which the first run waits for and returns.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "tests/support/child_process.h"

namespace {

// Set in the child's environment: the test it runs, and the argument.
const char* const child_variable = "RAVLO_TEST_CHILD";
const char* const argument_variable = "RAVLO_TEST_CHILD_ARGUMENT";

std::string currentTestName() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
}

}  // namespace

int runInChildProcess(int (*child)(const std::string& argument, void* context), void* context,
                      const std::string& argument) {
  std::string test = currentTestName();
  const char* running = std::getenv(child_variable);
  if (running && test == running) {
    const char* given = std::getenv(argument_variable);
    int status = child(given ? given : "", context);
    // _exit does not flush stdio buffers, so output that `child` left in them would be lost
    // without this.
    std::fflush(nullptr);
    _exit(status);
  }

  char program[MAX_PATH + 1];
  DWORD n = GetModuleFileNameA(nullptr, program, sizeof program);
  // A path too long for the buffer gives n == sizeof program, with the name cut short.
  if (n == 0 || n >= sizeof program || test.empty()) return -1;
  std::string command = "\"" + std::string(program) + "\" --gtest_filter=" + test;

  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  ZeroMemory(&process, sizeof process);
  // The child inherits the environment, with the variables set for it alone.
  SetEnvironmentVariableA(child_variable, test.c_str());
  SetEnvironmentVariableA(argument_variable, argument.c_str());
  BOOL started = CreateProcessA(program, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                &process);
  // Removed even when the start failed, so that no process started later inherits them.
  SetEnvironmentVariableA(child_variable, nullptr);
  SetEnvironmentVariableA(argument_variable, nullptr);
  if (!started) return -1;
  // All ones stands for a failed wait or query; the cast to int below turns it into -1.
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process.hProcess, &code))
    code = static_cast<DWORD>(-1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}
