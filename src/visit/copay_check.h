#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "statement/units.h"

namespace meisaisho {

class VisitDocument;

// The copay the patient summary should show: where 合計点数 is a plain number of points
// ("2545 点") and 負担割合 reads "N割", points times 10 yen times N tenths, rounded to the nearest
// 10 yen (5 yen and more up). Nothing where the rule does not apply: a total with a public share
// ("412(公費分 120) 点"), no ratio, or a text that is no number. Like the points check it only
// informs.
struct CopayCheck {
  std::optional<std::int64_t> Expected;
  std::optional<std::int64_t> Shown;  // 負担金額, when it is a plain number of yen ("7640 円")
  bool Differs() const { return Expected && Shown && *Expected != *Shown; }
};

CopayCheck CheckCopay(const VisitDocument& document);
// The same from the three fields' values.
CopayCheck CheckCopay(const UnitValue& totalPoints, const UnitValue& copayRatio,
                      const UnitValue& copayAmount);

// "負担金額は 7640 円になるはずです" when the copay shown differs; empty otherwise.
std::string CopayCheckWarning(const CopayCheck& check);

}  // namespace meisaisho
