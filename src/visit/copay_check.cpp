#include "visit/copay_check.h"

#include "statement/units.h"
#include "visit/visit_document.h"

namespace meisaisho {
namespace {

// Nine digits at most, so that nothing computed from them can overflow.
constexpr std::size_t kMostDigits = 9;

}  // namespace

CopayCheck CheckCopay(std::string_view totalPoints, std::string_view copayRatio,
                      std::string_view copayAmount) {
  CopayCheck check;
  check.Shown = DigitsThenSuffix(Unit::Yen, copayAmount, kMostDigits);
  const std::optional<std::int64_t> points =
      DigitsThenSuffix(Unit::Points, totalPoints, kMostDigits);
  const std::optional<std::int64_t> tenths =
      DigitsThenSuffix(Unit::Tenths, copayRatio, kMostDigits);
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
  return "負担金額は " + FormatShown(Unit::Yen, *check.Expected) + "になるはずです";
}

}  // namespace meisaisho
