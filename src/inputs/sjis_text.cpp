/*
 * Cuts and searches Shift-JIS text without splitting a double-byte character. Whether a byte
 * starts a character depends on the bytes before it, so the boundary functions walk from the start
 * of the text. WithoutBytes and WithoutLineEnds compare single bytes instead.
 */
#include "inputs/sjis_text.h"

namespace meisaisho {

std::string WithoutBytes(std::string_view text, std::string_view bytes) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    // A match is dropped even as the second byte of a character; CR and LF never occur there.
    if (bytes.find(c) == std::string_view::npos) kept.push_back(c);
  }
  return kept;
}

namespace {

// The width of the character that starts at the position: 2 for a lead byte with a byte after
// it, else 1.
std::size_t CharacterWidth(std::string_view text, std::size_t position) {
  return IsLeadByte(static_cast<unsigned char>(text[position])) && position + 1 < text.size() ? 2
                                                                                              : 1;
}

}  // namespace

std::size_t CharacterBoundaryAtOrBefore(std::string_view text, std::size_t limit) {
  if (limit >= text.size()) return text.size();
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t next = position + CharacterWidth(text, position);
    // With two double-byte characters and limit 3, the walk stops at 2.
    if (next > limit) break;
    position = next;
  }
  return position;
}

bool EndsWithSingleByteCharacter(std::string_view text) {
  std::size_t position = 0;
  std::size_t last = 0;
  while (position < text.size()) {
    last = position;
    position += CharacterWidth(text, position);
  }
  // A lead byte cut off at the end also has width 1, so it is ruled out separately.
  return !text.empty() && last == text.size() - 1 &&
         !IsLeadByte(static_cast<unsigned char>(text[last]));
}

std::size_t FindOnCharacterBoundary(std::string_view text, std::string_view pattern) {
  for (std::size_t position = 0; position < text.size();
       position += CharacterWidth(text, position)) {
    // Near the end substr comes out shorter than the pattern and cannot match.
    if (text.substr(position, pattern.size()) == pattern) return position;
  }
  return std::string_view::npos;
}

std::string WithoutLineEnds(std::string_view text) {
  return WithoutBytes(text, "\r\n");
}

}  // namespace meisaisho
