/*
 * Forks, runs `child` in the copy and passes its answer through the exit status, which keeps 8
 * bits: 256 returns as 0.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/child_process.h"

int runInChildProcess(int (*child)(const std::string& argument, void* context), void* context,
                      const std::string& argument) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) _exit(child(argument, context));
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
