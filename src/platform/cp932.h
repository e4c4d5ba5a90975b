#pragma once

#include <string>
#include <string_view>

namespace meisaisho {

// Shift-JIS (code page 932) to UTF-8. A byte that starts no valid character, a lone lead byte at
// the end included, becomes U+FFFD and the conversion goes on with the next byte.
std::string Cp932ToUtf8(std::string_view cp932);

}  // namespace meisaisho
