#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace meisaisho {

// Shift-JIS (code page 932) to UTF-8. A byte that starts no valid character, a lone lead byte at
// the end included, becomes U+FFFD and the conversion goes on with the next byte.
std::string Cp932ToUtf8(std::string_view cp932);

// Whether every byte belongs to a valid Shift-JIS character, so that Cp932ToUtf8 keeps it.
bool IsCp932Text(std::string_view bytes);

// UTF-8 to Shift-JIS; nothing when a character has no Shift-JIS form (an emoji) or the UTF-8 is
// broken.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// UTF-8 to Shift-JIS where every character without a Shift-JIS form becomes '?'.
std::string Utf8ToCp932Lossy(std::string_view utf8);

// What a Shift-JIS file that holds the text gives back: the few characters Shift-JIS shares with
// another come back as that one (〜 as ～, − as －, ¥ as \), and every character without a form
// as '?'. Two texts that read back alike were saved alike.
std::string Cp932ReadBack(std::string_view utf8);

}  // namespace meisaisho
