/*
 * Checks and builds ASCII digit strings for names.
 */
#include "text/digits.h"

#include <algorithm>

namespace meisaisho {

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string TwoDigits(int value) {
  // Each place is taken modulo 10, so 2024 gives "24"; the value must not be negative.
  const char digits[] = {static_cast<char>('0' + value / 10 % 10),
                         static_cast<char>('0' + value % 10), '\0'};
  return digits;
}

}  // namespace meisaisho
