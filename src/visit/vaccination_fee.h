#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace meisaisho {

// The billed amount after the remarks selector names a vaccination fee: the fee is the run of
// digits just before the selector's first "円", the copay the text of the copay field before its
// first " 円", and the result their sum followed by " 円". Nothing when the selector holds no
// "円". A fee or copay that is no 32-bit whole number raises the conversion error naming it, as
// does a sum beyond 32 bits. Texts are UTF-8.
std::optional<std::string> BilledAmountWithFee(std::string_view selectorText,
                                               std::string_view copayText);

}  // namespace meisaisho
