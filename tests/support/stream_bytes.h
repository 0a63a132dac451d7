// What the stream tests share: the table positions of the stream group,
// written from the interface's list (not from our own header, so that a
// shifted table cannot pass), and bytes as hex text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/memory_stream.h"
#include "tests/support/positions.h"

namespace at {
constexpr int destroy = pos_zomDestroy;
constexpr int className = pos_zomClassName;
constexpr int newObject = pos_zomNewObject;
constexpr int operatorGeneral = pos_zomOperator;
constexpr int isStream = pos_zomIsStream;
constexpr int close = pos_zomStreamClose;
constexpr int openLocal = pos_zomStreamOpenLocal;
constexpr int eof = pos_zomStreamEOF;
constexpr int seek = pos_zomStreamSeek;
constexpr int getOffset = pos_zomStreamGetOffset;
constexpr int setOffset = pos_zomStreamSetOffset;
constexpr int getSize = pos_zomStreamGetSize;
constexpr int read = pos_zomStreamRead;
constexpr int readI8 = pos_zomStreamReadI8;
constexpr int readI16 = pos_zomStreamReadI16;
constexpr int readI32 = pos_zomStreamReadI32;
constexpr int readF32 = pos_zomStreamReadF32;
constexpr int readString = pos_zomStreamReadString;
constexpr int write = pos_zomStreamWrite;
constexpr int writeI8 = pos_zomStreamWriteI8;
constexpr int writeI16 = pos_zomStreamWriteI16;
constexpr int writeI32 = pos_zomStreamWriteI32;
constexpr int writeF32 = pos_zomStreamWriteF32;
constexpr int writeString = pos_zomStreamWriteString;
constexpr int getErrorCode = pos_zomStreamGetErrorCode;
constexpr int readF64 = pos_zomStreamReadF64;
constexpr int writeF64 = pos_zomStreamWriteF64;
constexpr int readI64 = pos_zomStreamReadI64;
constexpr int writeI64 = pos_zomStreamWriteI64;
constexpr int serializeClassName = pos_zomSerializeClassName;
constexpr int serialize = pos_zomSerialize;
constexpr int deserialize = pos_zomDeserialize;
}  // namespace at

// Hex digits to bytes; spaces are ignored.
std::vector<uint8_t> bytesOfHex(const std::string& hex);
std::string hexOf(const uint8_t* bytes, size_t count);
inline std::string hexOf(const std::vector<uint8_t>& bytes) { return hexOf(bytes.data(), bytes.size()); }
inline std::string hexOf(const MemoryStream& stream) { return hexOf(stream.data(), stream.dataSize()); }
// Spaces dropped, for comparing with a table's spaced hex.
std::string plainHex(const std::string& hex);
