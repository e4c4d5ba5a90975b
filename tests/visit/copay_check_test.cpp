/*
 * Checks the copay worked out from points and ratio against the one the host gave, and the warning
 * shown when they differ. Each row passes three texts with their units through UnitValueOfText,
 * then CheckCopay, then CopayCheckWarning.
 */
#include "visit/copay_check.h"

#include <gtest/gtest.h>

namespace meisaisho {
namespace {

// Ten yen a point times tenths leaves points times tenths: 2545 at 3割 is 7635, rounded to 7640,
// and 138 at 3割 is 414, rounded to 410.
TEST(CheckCopay, IsPointsTimesTenYenTimesTheRatioToTheNearestTenYen) {
  const struct {
    const char* What;
    const char* Points;
    const char* Ratio;
    const char* Copay;
    // Empty when the points or the ratio cannot be used. An unreadable copay still leaves an
    // expected amount, but with nothing to compare it never counts as differing.
    std::optional<std::int64_t> Expected;
    bool Differs;
  } cases[] = {
      {"the example", "2545 点", "3割", "7640 円", 7640, false},
      {"4 yen rounds down", "138 点", "3割", "410 円", 410, false},
      {"5 yen rounds up", "105 点", "3割", "320 円", 320, false},
      {"a copay that is off", "2545 点", "3割", "7600 円", 7640, true},
      {"one tenth", "1235 点", "1割", "1240 円", 1240, false},
      // A ratio line of '0' reads 10割: the patient pays it all.
      {"ten tenths", "2545 点", "10割", "25450 円", 25450, false},
      {"ten tenths, a copay that is off", "2545 点", "10割", "7640 円", 25450, true},
      {"more than ten tenths", "2545 点", "11割", "7640 円", std::nullopt, false},
      {"no ratio", "2545 点", "", "7640 円", std::nullopt, false},
      {"a ratio that is no number", "2545 点", "三割", "7640 円", std::nullopt, false},
      {"a public share", "412(公費分 120) 点", "2割", "1180 円", std::nullopt, false},
      {"points that are no number", "abc 点", "3割", "7640 円", std::nullopt, false},
      {"full-width digits", "２５４５ 点", "3割", "7640 円", std::nullopt, false},
      {"points without their unit", "2545", "3割", "7640 円", std::nullopt, false},
      {"a copay that is no number", "2545 点", "3割", "未定", 7640, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const CopayCheck check =
        CheckCopay(UnitValueOfText(Unit::Points, c.Points), UnitValueOfText(Unit::Tenths, c.Ratio),
                   UnitValueOfText(Unit::Yen, c.Copay));
    EXPECT_EQ(check.Expected, c.Expected);
    EXPECT_EQ(check.Differs(), c.Differs);
    // Expected is read only in rows that differ, and those all hold a value; the others must give
    // an empty warning.
    EXPECT_EQ(CopayCheckWarning(check),
              c.Differs ? "負担金額は " + std::to_string(*c.Expected) + " 円になるはずです" : "");
  }
}

}  // namespace
}  // namespace meisaisho
