#include "text/numbers.h"

#include "text/cp932.h"
#include "text/load_error.h"

namespace meisaisho {

std::string NotANumberMessage(std::string_view text) {
  std::string message = "'";
  message += text;
  message += "' は数値ではありません";
  return message;
}

std::string TooLargeNumberMessage(std::string_view text) {
  std::string message = "数値 '";
  message += text;
  message += "' が大きすぎます (扱えるのは -2147483648 から 2147483647 までです)";
  return message;
}

namespace {

// The digits are ASCII in both encodings; only the error's quote of the text differs.
template <typename Quote>
int32_t ParseDecimal(std::string_view text, Quote quote) {
  auto notANumber = [&] { return ConversionError(NotANumberMessage(quote(text))); };
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // A sign must be followed by a digit at once: " 12", "+-1" and "" are no numbers.
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') {
    throw notANumber();
  }
  // Every byte is checked before the size, so that "99999999999x" is no number rather than a
  // number too large.
  for (char c : digits) {
    if (c < '0' || c > '9') throw notANumber();
  }
  auto tooLarge = [&] { return LoadError(TooLargeNumberMessage(quote(text))); };
  int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > int64_t{INT32_MAX} + 1) throw tooLarge();
  }
  if (negative) value = -value;
  if (value > INT32_MAX) throw tooLarge();
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t ParseInt32(Cp932View hostText) {
  return ParseDecimal(hostText.Bytes(),
                      [](std::string_view text) { return ToUtf8(Cp932View(text)); });
}

int32_t ParseUtf8Int32(std::string_view text) {
  return ParseDecimal(text, [](std::string_view quoted) { return std::string(quoted); });
}

}  // namespace meisaisho
