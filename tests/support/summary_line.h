#pragma once

#include <string>

namespace meisaisho::testing {

// A summary line of "meisai.txt": chart, date, fields 3 to 13, the points at 14, one more host
// field, the amount.
inline std::string SummaryLine(const std::string& chart, const std::string& date,
                               const std::string& points, const std::string& amount) {
  std::string line = chart + "," + date;
  for (int field = 3; field <= 13; ++field)
    line += ",h" + std::to_string(field);
  return line + "," + points + ",h15," + amount;
}

}  // namespace meisaisho::testing
