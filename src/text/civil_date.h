#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace meisaisho {

// A day of the Gregorian calendar, as the host's files write a visit's date.
struct CivilDate {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  bool operator==(const CivilDate&) const = default;
};

// The date a text writes as "YYYY/MM/DD", "YYYY-MM-DD" (month and day of one or two digits) or
// "YYYYMMDD", when it is a day of the calendar; nothing for any other text, "00000000" included.
std::optional<CivilDate> ReadCivilDate(std::string_view text);

// "YYYY/MM/DD".
std::string ShownDate(const CivilDate& date);

}  // namespace meisaisho
