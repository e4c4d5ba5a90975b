/*
 * Converts between numbers and their texts with a unit. FormatShown and ParseShown are a strict
 * pair, while the other readers each strip what they tolerate and leave the rest to DigitsOnly,
 * where digits become a value. The UnitValue overloads take the stored number through AsDigits
 * when there is one, and otherwise read the text. A change to a reader's limits therefore has to
 * be matched in AsDigits, or the two ways would disagree.
 */
#include "statement/units.h"

#include <algorithm>
#include <utility>

namespace meisaisho {
namespace {

// 10^18 fits in 64 bits; one digit more might not.
constexpr std::size_t kMostDigitsThatFit = 18;

// Compares single bytes, so no byte of a full-width digit in UTF-8 matches.
bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A text of blanks alone becomes empty, which DigitsOnly then refuses.
std::string_view BlanksTrimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

// The text without the suffix it ends with; nothing when it does not end with it.
std::optional<std::string_view> BeforeSuffix(std::string_view text, std::string_view suffix) {
  // The size is compared first because the subtraction would wrap around for a text shorter than
  // the suffix.
  if (text.size() < suffix.size() || text.substr(text.size() - suffix.size()) != suffix)
    return std::nullopt;
  return text.substr(0, text.size() - suffix.size());
}

// A number as the digit readers read its shown text: not negative and of at most maxDigits digits.
std::optional<std::int64_t> AsDigits(std::int64_t value, std::size_t maxDigits) {
  // Negative values are ruled out first, so the length counts digits without a minus sign. With
  // maxDigits 3, 2545 gives nothing, just as DigitsOnly refuses "2545".
  if (value < 0 || std::to_string(value).size() > std::min(maxDigits, kMostDigitsThatFit))
    return std::nullopt;
  return value;
}

}  // namespace

std::string_view UnitSign(Unit unit) {
  switch (unit) {
    case Unit::Points: return "点";
    case Unit::Yen: return "円";
    case Unit::Tenths: break;
  }
  return "割";
}

std::string_view UnitSuffix(Unit unit) {
  switch (unit) {
    case Unit::Points: return " 点";
    case Unit::Yen: return " 円";
    case Unit::Tenths: break;
  }
  return "割";
}

std::string WithUnit(Unit unit, std::string_view number) {
  std::string text(number);
  text += UnitSuffix(unit);
  return text;
}

std::string FormatShown(Unit unit, std::int64_t value) {
  return WithUnit(unit, std::to_string(value));
}

// "-120 円" loses its suffix, then its minus sign, and "120" is read as 120 and returned as -120.
// The sign goes before the leading-zero test, so "-05 点" is refused like "05 点". A lone "-" leaves
// no digits and is refused by DigitsOnly.
std::optional<std::int64_t> ParseShown(Unit unit, std::string_view text) {
  std::optional<std::string_view> number = BeforeSuffix(text, UnitSuffix(unit));
  if (!number) return std::nullopt;
  const bool negative = !number->empty() && number->front() == '-';
  if (negative) number->remove_prefix(1);
  // One way to write each number: no leading zero, no "-0".
  if (number->size() > 1 && number->front() == '0') return std::nullopt;
  const std::optional<std::int64_t> value = DigitsOnly(*number, kMostDigitsThatFit);
  if (!value || (negative && *value == 0)) return std::nullopt;
  return negative ? -*value : *value;
}

UnitValue UnitValueOfText(Unit unit, std::string text) {
  // Has to be read before the text is moved into the result.
  const std::optional<std::int64_t> number = ParseShown(unit, text);
  return UnitValue{unit, number, std::move(text)};
}

UnitValue UnitValueOfNumber(Unit unit, std::int64_t value) {
  return UnitValue{unit, value, FormatShown(unit, value)};
}

std::optional<std::int64_t> DigitsOnly(std::string_view text, std::size_t maxDigits) {
  // Checking the length before the loop keeps the sum below from overflowing, as 18 nines still
  // fit. Leading zeros count too: "007" with maxDigits 2 is nothing.
  if (text.empty() || text.size() > std::min(maxDigits, kMostDigitsThatFit)) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    // "412" builds up as 4, 41, 412.
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<std::int64_t> DigitsThenSuffix(Unit unit, std::string_view text,
                                             std::size_t maxDigits) {
  const std::optional<std::string_view> number = BeforeSuffix(text, UnitSuffix(unit));
  if (!number) return std::nullopt;
  return DigitsOnly(*number, maxDigits);
}

std::optional<std::int64_t> DigitsInBlanks(std::string_view text, std::size_t maxDigits) {
  return DigitsOnly(BlanksTrimmed(text), maxDigits);
}

std::optional<std::int64_t> LeadingDigits(std::string_view text, std::size_t maxDigits) {
  const auto end = std::find_if_not(text.begin(), text.end(), IsAsciiDigit);
  // The whole run is passed on, not cut to maxDigits, so "12345" with a limit of 4 gives nothing
  // rather than 1234. A text that starts with no digit gives an empty run and so nothing.
  return DigitsOnly(text.substr(0, static_cast<std::size_t>(end - text.begin())), maxDigits);
}

std::optional<std::int64_t> DigitsWithOptionalSign(Unit unit, std::string_view text,
                                                   std::size_t maxDigits) {
  // The outer blanks go first, or a blank after the sign would hide it from BeforeSuffix. " 7910 円
  // " becomes "7910 円", then "7910 " without the sign, then "7910".
  text = BlanksTrimmed(text);
  if (const std::optional<std::string_view> number = BeforeSuffix(text, UnitSign(unit)))
    text = BlanksTrimmed(*number);
  return DigitsOnly(text, maxDigits);
}

std::optional<std::int64_t> DigitsThenSuffix(const UnitValue& value, std::size_t maxDigits) {
  // A stored number that AsDigits refuses is final; the text is not tried after it.
  if (value.Number) return AsDigits(*value.Number, maxDigits);
  return DigitsThenSuffix(value.Of, value.Shown, maxDigits);
}

std::optional<std::int64_t> LeadingDigits(const UnitValue& value, std::size_t maxDigits) {
  if (value.Number) return AsDigits(*value.Number, maxDigits);
  return LeadingDigits(value.Shown, maxDigits);
}

std::optional<std::int64_t> DigitsWithOptionalSign(Unit unit, const UnitValue& value,
                                                   std::size_t maxDigits) {
  // A number in another unit has its text read: the reader does not take that unit's sign.
  if (value.Number && value.Of == unit) return AsDigits(*value.Number, maxDigits);
  // A value of 120 yen asked for in points is read from "120 円": the sign 点 is not found, 円 stays,
  // and the result is nothing.
  return DigitsWithOptionalSign(unit, value.Shown, maxDigits);
}

}  // namespace meisaisho
