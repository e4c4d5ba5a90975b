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

// A byte that may end a double-byte character in code page 932. A separator or a digit never can:
// a lead byte before one stands alone.
inline bool IsTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// The value of a digit, ASCII or full-width ("３", 0x82 0x52), at the start of the text: the digit
// and how many bytes it takes, or nothing when the text starts with no digit.
struct DigitAt {
  int Value = 0;
  std::size_t Width = 0;
};
inline DigitAt LeadingDigit(std::string_view text) {
  if (!text.empty() && text[0] >= '0' && text[0] <= '9') return {text[0] - '0', 1};
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0x82) {
    const auto trail = static_cast<unsigned char>(text[1]);
    if (trail >= 0x4F && trail <= 0x58) return {trail - 0x4F, 2};
  }
  return {};
}

// The bytes of the character that starts the text: a lead byte with its trail byte, or one byte.
inline std::string_view FirstCharacter(std::string_view text) {
  if (text.empty()) return text;
  const bool pair = text.size() >= 2 && IsLeadByte(static_cast<unsigned char>(text[0])) &&
                    IsTrailByte(static_cast<unsigned char>(text[1]));
  return text.substr(0, pair ? 2 : 1);
}

inline bool IsDigit(char byte) {
  return byte >= '0' && byte <= '9';
}

// The byte at a 0-based position, or 0 past the end: the host's lines are tested byte by byte
// at fixed positions, and a short line reads as if a zero byte stood behind its last byte.
inline char ByteAt(std::string_view text, std::size_t index) {
  return index < text.size() ? text[index] : '\0';
}

// The largest byte count n <= limit such that the first n bytes end on a character boundary:
// a cut there never halves a double-byte character.
std::size_t CharacterBoundaryAtOrBefore(std::string_view text, std::size_t limit);

// Whether the text's last byte is a character of its own, not the second byte of a double-byte
// character (the second byte of "ア" is 'A', which would otherwise read as a letter).
bool EndsWithSingleByteCharacter(std::string_view text);

// The byte position of the first occurrence of the pattern that starts on a character boundary,
// or npos.
std::size_t FindOnCharacterBoundary(std::string_view text, std::string_view pattern);

// The text without any of the given bytes, wherever they stand.
std::string WithoutBytes(std::string_view text, std::string_view bytes);

// The text without carriage returns and line feeds.
std::string WithoutLineEnds(std::string_view text);

// The length of the valid UTF-8 sequence at the position, or 0 when none starts there (overlong
// forms, surrogates and code points past U+10FFFF are none).
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at);

// Whether the bytes are valid UTF-8 throughout (no overlong forms, surrogates or code points past
// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// A text of the visit (UTF-8) without the blanks around it: spaces, tabs and the full-width
// space that Japanese input puts between words.
std::string_view BlanksTrimmed(std::string_view utf8);

// The bytes as valid UTF-8: each byte that starts no valid sequence becomes U+FFFD. A path or a
// text of unknown origin goes through it before it is shown or written where UTF-8 is required.
std::string ValidUtf8(std::string_view bytes);
// Whether a file's bytes seem to be UTF-8, not Shift-JIS: they start with UTF-8's byte-order mark,
// or they are valid UTF-8 throughout and hold at least one multi-byte sequence whose bytes are no
// valid Shift-JIS text on their own. Shift-JIS text with any Japanese in it is hardly ever valid
// UTF-8, while UTF-8 Japanese nearly always holds such a sequence.
bool SeemsUtf8(std::string_view bytes);

}  // namespace meisaisho
