#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "text/cp932.h"

namespace meisaisho::testing {

// The bytes a host file holds for a text the test spells in UTF-8, as the billing system writes
// them: Shift-JIS. Every character must have a Shift-JIS form.
inline std::string ShiftJis(std::string_view utf8) {
  std::optional<std::string> bytes = Utf8ToCp932(utf8);
  if (!bytes) throw std::invalid_argument("no Shift-JIS form: " + std::string(utf8));
  return *std::move(bytes);
}

}  // namespace meisaisho::testing
