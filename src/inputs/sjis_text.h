#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Helpers on Shift-JIS byte strings. Positions count bytes; nothing here looks at characters
// unless its name says so.
namespace meisaisho {

// A byte that starts a double-byte character in code page 932.
inline bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

inline bool IsDigit(char byte) {
  return byte >= '0' && byte <= '9';
}

// The byte at a 0-based position, or 0 past the end: the host's lines are tested byte by byte
// at fixed positions, and a short line reads as if a zero byte stood behind its last byte.
inline char ByteAt(std::string_view text, std::size_t index) {
  return index < text.size() ? text[index] : '\0';
}

// The text without any of the given bytes, wherever they stand.
std::string WithoutBytes(std::string_view text, std::string_view bytes);

// The text without carriage returns and line feeds.
std::string WithoutLineEnds(std::string_view text);

}  // namespace meisaisho
