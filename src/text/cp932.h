#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/cp932_text.h"

namespace meisaisho {

// Shift-JIS (code page 932) to UTF-8. A byte that starts no valid character, a lone lead byte at
// the end included, becomes U+FFFD and the conversion goes on with the next byte.
std::string ToUtf8(Cp932View cp932);

// Whether every byte belongs to a valid Shift-JIS character, so that ToUtf8 keeps it. The bytes
// are a file's whose encoding is still in question.
bool IsCp932Text(std::string_view bytes);

// UTF-8 to Shift-JIS; nothing when a character has no Shift-JIS form (an emoji) or the UTF-8 is
// broken.
std::optional<Cp932Bytes> ToCp932(std::string_view utf8);

// UTF-8 to Shift-JIS where every character without a Shift-JIS form becomes '?'.
Cp932Bytes ToCp932Lossy(std::string_view utf8);

// What a Shift-JIS file that holds the text gives back: the few characters Shift-JIS shares with
// another come back as that one (〜 as ～, − as －, ¥ as \), and every character without a form
// as '?'. Two texts that read back alike were saved alike.
std::string Cp932ReadBack(std::string_view utf8);

}  // namespace meisaisho
