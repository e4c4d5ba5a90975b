#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace meisaisho {

// The units the statement's numbers are shown in: points and yen after a blank ("2545 点",
// "7640 円"), the copay ratio in tenths without one ("3割"). Texts are UTF-8.
enum class Unit { Points, Yen, Tenths };

// The unit's sign alone: "点", "円" or "割".
std::string_view UnitSign(Unit unit);
// What follows the number: " 点", " 円" or "割".
std::string_view UnitSuffix(Unit unit);

// A number's text as a field shows it: the number, then the unit's suffix.
std::string WithUnit(Unit unit, std::string_view number);
// A number as a field shows it ("2545 点", "-120 円", "3割").
std::string FormatShown(Unit unit, std::int64_t value);
// The number of exactly what FormatShown gives: an optional '-', digits without a leading zero
// (but "0"), at most 18 of them, then exactly the unit's suffix. Nothing for any other text.
std::optional<std::int64_t> ParseShown(Unit unit, std::string_view text);

// A number in a unit as a field holds it: the number when the text is one as FormatShown writes
// it, and the text exactly as it was typed or read, so that nothing entered is lost. Texts are
// UTF-8.
struct UnitValue {
  Unit Of = Unit::Points;
  std::optional<std::int64_t> Number;  // ParseShown of Shown
  std::string Shown;                   // what the field shows
  bool operator==(const UnitValue&) const = default;
};

// A text typed or read into a field of the unit; its number where ParseShown reads one.
UnitValue UnitValueOfText(Unit unit, std::string text);
// A number as a field of the unit shows it (FormatShown).
UnitValue UnitValueOfNumber(Unit unit, std::int64_t value);

// The readers below are the checks' tolerances. Each takes ASCII digits only, at most maxDigits
// of them (at most 18, so the value fits), leading zeros allowed; full-width digits and signs are
// no number.

// The text is 1 to maxDigits digits and nothing else.
std::optional<std::int64_t> DigitsOnly(std::string_view text, std::size_t maxDigits);
// Digits, then exactly the unit's suffix ("7640 円"; not "7640円" nor " 7640 円").
std::optional<std::int64_t> DigitsThenSuffix(Unit unit, std::string_view text,
                                             std::size_t maxDigits);
// Digits with blanks (spaces, tabs) around them, as in a statement cell (" 12 ").
std::optional<std::int64_t> DigitsInBlanks(std::string_view text, std::size_t maxDigits);
// The run of digits the text starts with, whatever follows ("412(公費分 120) 点" is 412); a run
// longer than maxDigits is no number.
std::optional<std::int64_t> LeadingDigits(std::string_view text, std::size_t maxDigits);
// Digits with blanks around them, optionally followed by the unit's sign and more blanks
// ("7910 円", "7910円", " 7910 ").
std::optional<std::int64_t> DigitsWithOptionalSign(Unit unit, std::string_view text,
                                                   std::size_t maxDigits);

// The same readers on a field's value: a number is read as the reader reads the text FormatShown
// gives it (a negative number or more than maxDigits digits being none), without reading the text
// again; a value that is no number has its text read.
std::optional<std::int64_t> DigitsThenSuffix(const UnitValue& value, std::size_t maxDigits);
std::optional<std::int64_t> LeadingDigits(const UnitValue& value, std::size_t maxDigits);
std::optional<std::int64_t> DigitsWithOptionalSign(Unit unit, const UnitValue& value,
                                                   std::size_t maxDigits);

}  // namespace meisaisho
