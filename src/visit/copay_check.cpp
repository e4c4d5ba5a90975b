#include "visit/copay_check.h"

#include "visit/visit_document.h"

namespace meisaisho {
namespace {

// Nine digits at most, so that nothing computed from them can overflow.
constexpr std::size_t kMostDigits = 9;

}  // namespace

CopayCheck CheckCopay(const UnitValue& totalPoints, const UnitValue& copayRatio,
                      const UnitValue& copayAmount) {
  CopayCheck check;
  check.Shown = DigitsThenSuffix(copayAmount, kMostDigits);
  const std::optional<std::int64_t> points = DigitsThenSuffix(totalPoints, kMostDigits);
  const std::optional<std::int64_t> tenths = DigitsThenSuffix(copayRatio, kMostDigits);
  if (!points || !tenths || *tenths > 10) return check;
  // points x 10 yen x tenths / 10, to the nearest 10 yen.
  const std::int64_t yen = *points * *tenths;
  check.Expected = (yen + 5) / 10 * 10;
  return check;
}

CopayCheck CheckCopay(const VisitDocument& document) {
  return CheckCopay(document.FieldValue(Field::TotalPoints), document.FieldValue(Field::CopayRatio),
                    document.FieldValue(Field::CopayAmount));
}

std::string CopayCheckWarning(const CopayCheck& check) {
  if (!check.Differs()) return {};
  return "負担金額は " + FormatShown(Unit::Yen, *check.Expected) + "になるはずです";
}

}  // namespace meisaisho
