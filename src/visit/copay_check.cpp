#include "visit/copay_check.h"

#include "visit/visit_document.h"

namespace meisaisho {
namespace {

// The number of a text that is digits and then exactly the suffix; nothing otherwise. Nine digits
// at most, so that nothing computed from it can overflow.
std::optional<std::int64_t> PlainNumber(std::string_view text, std::string_view suffix) {
  if (text.size() <= suffix.size() || text.substr(text.size() - suffix.size()) != suffix)
    return std::nullopt;
  const std::string_view digits = text.substr(0, text.size() - suffix.size());
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

CopayCheck CheckCopay(std::string_view totalPoints, std::string_view copayRatio,
                      std::string_view copayAmount) {
  CopayCheck check;
  check.Shown = PlainNumber(copayAmount, " 円");
  const std::optional<std::int64_t> points = PlainNumber(totalPoints, " 点");
  const std::optional<std::int64_t> tenths = PlainNumber(copayRatio, "割");
  if (!points || !tenths || *tenths > 10) return check;
  // points x 10 yen x tenths / 10, to the nearest 10 yen.
  const std::int64_t yen = *points * *tenths;
  check.Expected = (yen + 5) / 10 * 10;
  return check;
}

CopayCheck CheckCopay(const VisitDocument& document) {
  return CheckCopay(document.FieldText(Field::TotalPoints), document.FieldText(Field::CopayRatio),
                    document.FieldText(Field::CopayAmount));
}

std::string CopayCheckWarning(const CopayCheck& check) {
  if (!check.Differs()) return {};
  return "負担金額は " + std::to_string(*check.Expected) + " 円になるはずです";
}

}  // namespace meisaisho
