/*
 * Creates the file through mkstemp and leaves it closed on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/temp_file.h"

std::string newTempFile(const char* stem) {
  std::string path = testing::TempDir() + stem + "-XXXXXX";
  // Overwrites the X's inside path itself.
  int fd = mkstemp(&path[0]);
  if (fd < 0) return std::string();
  close(fd);
  return path;
}
