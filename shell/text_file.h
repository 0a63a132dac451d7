// Files as the shell reads and writes them: a script, standard input and
// read() are regular files or pipes of at most max_text_bytes, refused
// before they are read in full otherwise; a file is written beside its
// target and renamed over it only once every byte is on the disk, so that a
// failed write leaves the old file whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace shell {

// The largest text the shell reads: a script, standard input, read().
constexpr uint64_t max_text_bytes = uint64_t{256} << 20;

// Reads all of `in` into `text`. The answer is empty when it worked, or
// what went wrong, as a sentence that follows the file's name
// ("is a directory").
std::string readText(std::FILE* in, std::string& text);
// The same for a file by its name; the answer's sentence includes the name.
std::string readFile(const std::string& path, std::string& text);
// Writes `size` bytes as the whole of the file `path`. The answer is empty
// when it worked, else what went wrong, the name included; the file is then
// as it was.
std::string writeFile(const std::string& path, const void* bytes, size_t size);

}  // namespace shell
