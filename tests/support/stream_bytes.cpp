/*
 * Converts between bytes and lower-case hex text, dropping spaces first when reading.
 */
#include "tests/support/stream_bytes.h"

std::vector<uint8_t> bytesOfHex(const std::string& hex) {
  std::string digits = plainHex(hex);
  std::vector<uint8_t> bytes;
  // Two digits make one byte; an odd last digit is dropped, so "0a 1" gives only 0x0a.
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string hexOf(const uint8_t* bytes, size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < count; ++i) {
    // High half first: 0x1f becomes "1f".
    hex += digits[bytes[i] >> 4];
    hex += digits[bytes[i] & 15];
  }
  return hex;
}

std::string plainHex(const std::string& hex) {
  std::string digits;
  for (char c : hex)
    if (c != ' ') digits += c;
  return digits;
}
