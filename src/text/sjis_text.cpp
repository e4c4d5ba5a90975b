/*
 * Steps through byte strings character by character, as Shift-JIS in the first half and as UTF-8
 * in the second. The Shift-JIS searches start at the first byte, because a trail byte can equal an
 * ASCII letter or a lead byte and so says nothing on its own. The UTF-8 checks share
 * Utf8SequenceAt, whose result is either the step to the next character or 0 for a broken one.
 * SeemsUtf8 brings both encodings together to tell them apart.
 */
#include "text/sjis_text.h"

namespace meisaisho {

std::string WithoutBytes(std::string_view text, std::string_view bytes) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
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
    // For "aア" (0x61 0x83 0x41) and limit 2, position reaches 1, the next boundary is 3, and the
    // result is 1.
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
  // After "ア" (0x83 0x41) last is 0, not 1, so its 'A' does not count. A lone lead byte at the end
  // also has width 1, hence the second test.
  return !text.empty() && last == text.size() - 1 &&
         !IsLeadByte(static_cast<unsigned char>(text[last]));
}

std::size_t FindOnCharacterBoundary(std::string_view text, std::string_view pattern) {
  for (std::size_t position = 0; position < text.size();
       position += CharacterWidth(text, position)) {
    // Near the end substr gives fewer bytes than the pattern has, which never compare equal.
    if (text.substr(position, pattern.size()) == pattern) return position;
  }
  return std::string_view::npos;
}

std::string WithoutLineEnds(std::string_view text) {
  // Both bytes lie below 0x40, the lowest trail byte, so no double-byte character loses its second
  // half.
  return WithoutBytes(text, "\r\n");
}

namespace {

bool IsContinuation(unsigned char byte) {
  return byte >= 0x80 && byte <= 0xBF;
}

// Whether the bytes are whole Shift-JIS characters: single bytes, half-width katakana, and lead
// bytes each followed by a trail byte.
bool IsShiftJisText(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF)) continue;
    if (!IsLeadByte(byte) || i + 1 >= bytes.size()) return false;
    const auto trail = static_cast<unsigned char>(bytes[++i]);
    if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return false;
  }
  return true;
}

}  // namespace

std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t k) {
    // Past the end this reads 0, which would pass as a one-byte character: callers keep the
    // position below the size.
    return static_cast<unsigned char>(ByteAt(bytes, at + k));
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // These bounds hold for the second byte only, and some leads narrow them: 0xED 0xA0 0x80 would
  // be the surrogate U+D800 and fails because 0xA0 is above 0x9F.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > bytes.size() || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(byte(k))) return 0;
  }
  return length;
}

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = Utf8SequenceAt(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string ValidUtf8(std::string_view bytes) {
  std::string valid;
  valid.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = Utf8SequenceAt(bytes, i);
    if (length == 0) {
      valid += "\uFFFD";
      // Only one byte is skipped, so a good character right after a broken one survives: 0xE3 0x41
      // becomes U+FFFD and "A".
      ++i;
    } else {
      valid += bytes.substr(i, length);
      i += length;
    }
  }
  return valid;
}

bool SeemsUtf8(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return true;
  bool foreign = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = Utf8SequenceAt(bytes, i);
    if (length == 0) return false;
    // "é" (0xC3 0xA9) also reads as two half-width katakana and proves nothing; "あ" (0xE3 0x81
    // 0x82) leaves 0x82 without a trail byte and does. The loop still goes on, since a later
    // broken byte rules UTF-8 out.
    if (length > 1 && !IsShiftJisText(bytes.substr(i, length))) foreign = true;
    i += length;
  }
  return foreign;
}

std::string_view BlanksTrimmed(std::string_view text) {
  constexpr std::string_view kWideSpace = "\u3000";
  // Each pass takes one blank off one end, so mixed runs of blanks go too. The result points into
  // the caller's bytes.
  while (true) {
    if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
      text.remove_prefix(1);
    } else if (text.starts_with(kWideSpace)) {
      text.remove_prefix(kWideSpace.size());
    } else if (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
      text.remove_suffix(1);
    } else if (text.ends_with(kWideSpace)) {
      text.remove_suffix(kWideSpace.size());
    } else {
      return text;
    }
  }
}

}  // namespace meisaisho
