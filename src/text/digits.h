#pragma once

#include <string>
#include <string_view>

namespace meisaisho {

// Whether a text is one or more ASCII digits and nothing else: the archive's years, months and
// stamps in its folder and file names.
bool AllDigits(std::string_view text);

// A number's last two decimal digits, with a leading zero: a month, day, hour... in a name.
std::string TwoDigits(int value);

}  // namespace meisaisho
