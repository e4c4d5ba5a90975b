#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace meisaisho {

// The conversion error's text: "'<text>' は数値ではありません".
std::string NotANumberMessage(std::string_view text);

// Reads a whole text as a 32-bit signed decimal number: an optional sign and at least one digit,
// nothing else. Anything other, a value outside 32 bits included, raises the conversion error.
int32_t ParseInt32(std::string_view text);

}  // namespace meisaisho
