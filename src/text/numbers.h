#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/cp932_text.h"

namespace meisaisho {

// The conversion error's text: "'<text>' は数値ではありません"; the text is UTF-8.
std::string NotANumberMessage(std::string_view text);
// "数値 '<text>' が大きすぎます …": a whole number outside 32 bits. It is a load error, not the
// conversion error: the text is a number, only one the program cannot hold.
std::string TooLargeNumberMessage(std::string_view text);

// Reads a whole text of the host's files (Shift-JIS) as a 32-bit signed decimal number: an
// optional sign and at least one digit, nothing else. Anything other raises the conversion error,
// which quotes the text in UTF-8; a number outside 32 bits raises a load error that says so.
int32_t ParseInt32(Cp932View hostText);
// The same for a text of the visit (UTF-8), such as one the staff typed.
int32_t ParseUtf8Int32(std::string_view text);

}  // namespace meisaisho
