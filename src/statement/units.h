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

}  // namespace meisaisho
