/*
 * Reads a date by cutting the text into runs of digits, turning them into numbers and letting
 * Checked alone decide whether they name a real day.
 */
#include "text/civil_date.h"

#include "text/digits.h"

namespace meisaisho {
namespace {

// 2000 is a leap year, 1900 is not.
bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table, so it must already be 1 to 12.
int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Takes digits only; an empty text gives 0, which Checked refuses.
int NumberOf(std::string_view digits) {
  int value = 0;
  for (char c : digits)
    value = value * 10 + (c - '0');
  return value;
}

std::optional<CivilDate> Checked(int year, int month, int day) {
  // The month's range is tested before DaysInMonth uses it.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;
  return CivilDate{year, month, day};
}

}  // namespace

std::optional<CivilDate> ReadCivilDate(std::string_view text) {
  if (text.size() == 8 && AllDigits(text))
    return Checked(NumberOf(text.substr(0, 4)), NumberOf(text.substr(4, 2)),
                   NumberOf(text.substr(6, 2)));
  // From "2024/1/5" (8) to "2024/01/05" (10).
  if (text.size() < 8 || text.size() > 10 || !AllDigits(text.substr(0, 4))) return std::nullopt;
  const char separator = text[4];
  if (separator != '/' && separator != '-') return std::nullopt;
  const std::string_view rest = text.substr(5);
  // Both separators must match: "2024/1-05" gives nothing.
  const std::size_t second = rest.find(separator);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view month = rest.substr(0, second);
  const std::string_view day = rest.substr(second + 1);
  if (month.size() > 2 || day.size() > 2 || !AllDigits(month) || !AllDigits(day))
    return std::nullopt;
  return Checked(NumberOf(text.substr(0, 4)), NumberOf(month), NumberOf(day));
}

std::string ShownDate(const CivilDate& date) {
  return std::to_string(date.Year) + "/" + TwoDigits(date.Month) + "/" + TwoDigits(date.Day);
}

}  // namespace meisaisho
