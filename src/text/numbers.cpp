#include "text/numbers.h"

#include "text/load_error.h"

namespace meisaisho {

std::string NotANumberMessage(std::string_view text) {
  std::string message = "'";
  message += text;
  message += "' は数値ではありません";
  return message;
}

int32_t ParseInt32(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // A sign must be followed by a digit at once: " 12", "+-1" and "" are no numbers.
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') {
    throw ConversionError(NotANumberMessage(text));
  }
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') throw ConversionError(NotANumberMessage(text));
    value = value * 10 + (c - '0');
    if (value > int64_t{INT32_MAX} + 1) throw ConversionError(NotANumberMessage(text));
  }
  if (negative) value = -value;
  if (value > INT32_MAX) throw ConversionError(NotANumberMessage(text));
  return static_cast<int32_t>(value);
}

}  // namespace meisaisho
