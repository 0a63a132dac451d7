// What the stream tests share: the table positions of the stream group,
// written from the interface's list (not from our own header, so that a
// shifted table cannot pass), and bytes as hex text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/memory_stream.h"

namespace at {
constexpr int destroy = 0;
constexpr int className = 2;
constexpr int newObject = 3;
constexpr int operatorGeneral = 36;
constexpr int isStream = 65;
constexpr int close = 66;
constexpr int openLocal = 67;
constexpr int eof = 71;
constexpr int seek = 72;
constexpr int getOffset = 73;
constexpr int setOffset = 74;
constexpr int getSize = 75;
constexpr int read = 76;
constexpr int readI8 = 77;
constexpr int readI16 = 78;
constexpr int readI32 = 79;
constexpr int readF32 = 80;
constexpr int readString = 82;
constexpr int write = 85;
constexpr int writeI8 = 86;
constexpr int writeI16 = 87;
constexpr int writeI32 = 88;
constexpr int writeF32 = 89;
constexpr int writeString = 91;
constexpr int getErrorCode = 93;
constexpr int readF64 = 95;
constexpr int writeF64 = 96;
constexpr int readI64 = 97;
constexpr int writeI64 = 98;
constexpr int serializeClassName = 112;
constexpr int serialize = 113;
constexpr int deserialize = 114;
}  // namespace at

// Hex digits to bytes; spaces are ignored.
std::vector<uint8_t> bytesOfHex(const std::string& hex);
std::string hexOf(const uint8_t* bytes, size_t count);
inline std::string hexOf(const std::vector<uint8_t>& bytes) { return hexOf(bytes.data(), bytes.size()); }
inline std::string hexOf(const MemoryStream& stream) { return hexOf(stream.data(), stream.dataSize()); }
// Spaces dropped, for comparing with a table's spaced hex.
std::string plainHex(const std::string& hex);
