// A new, empty file for a test, in GoogleTest's temporary directory; its
// path, or an empty string when none could be made. One file per platform:
// temp_file_posix.cpp, temp_file_win32.cpp.
#pragma once

#include <string>

std::string newTempFile(const char* stem);
