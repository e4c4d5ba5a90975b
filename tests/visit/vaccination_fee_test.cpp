#include "visit/vaccination_fee.h"

#include <gtest/gtest.h>

#include "support/load_errors.h"
#include "text/numbers.h"

namespace meisaisho {
namespace {

using testing::LoadErrorOf;

TEST(BilledAmountWithFee, AddsTheFeeBeforeTheYenToTheCopay) {
  struct Case {
    std::string selector;
    std::string copay;
    std::string billed;
  };
  const Case cases[] = {
      {"インフルエンザ予防接種　3700円", "1230 円", "4930 円"},
      {"インフルエンザ予防接種　1850円", "1230 円", "3080 円"},
      {"500円", "1230 円", "1730 円"},
      {"3700円", "0 円", "3700 円"},
      {"予防接種500円と800円", "100 円", "600 円"},  // the first "円" counts
      {"a12b34円", "1 円", "35 円"},                 // only the digits just before it
      {"500円", "-200 円", "300 円"},
      {"500円", "100 円 extra 円", "600 円"},  // the copay ends at its first " 円"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.selector) + " " + c.copay);
    const std::optional<UnitValue> billed =
        BilledAmountWithFee(c.selector, UnitValueOfText(Unit::Yen, c.copay));
    ASSERT_TRUE(billed);
    EXPECT_EQ(billed->Shown, c.billed) << c.selector << " " << c.copay;
    EXPECT_EQ(billed->Number, ParseShown(Unit::Yen, c.billed));
  }
}

TEST(BilledAmountWithFee, WithoutAYenNothingChanges) {
  for (const char* selector : {"", "予防接種", "3700", "3700えん"}) {
    SCOPED_TRACE(selector);
    EXPECT_EQ(BilledAmountWithFee(selector, UnitValueOfText(Unit::Yen, "1230 円")), std::nullopt)
        << selector;
  }
  // The texts are UTF-8: the Shift-JIS bytes of "円" (0x89 0x7E) are no "円".
  EXPECT_EQ(BilledAmountWithFee("500\x89\x7E", UnitValueOfText(Unit::Yen, "1230 円")),
            std::nullopt);
}

TEST(BilledAmountWithFee, TextsThatAreNoNumbersAreTheConversionError) {
  struct Case {
    std::string selector;
    std::string copay;
    std::string error;
  };
  const Case cases[] = {
      {"円", "1230 円", "'' は数値ではありません"},       // typed "円" first
      {"3700 円", "1230 円", "'' は数値ではありません"},  // a blank before the "円"
      {"500円", "1000", "'' は数値ではありません"},       // copay without " 円"
      {"500円", "1000円", "'' は数値ではありません"},
      {"500円", "abc 円", "'abc' は数値ではありません"},
      {"500円", " 円", "'' は数値ではありません"},
      {"99999999999円", "1 円", TooLargeNumberMessage("99999999999")},
      {"2147483647円", "1 円", "'2147483648' は数値ではありません"},  // the sum beyond 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.selector) + " " + c.copay);
    EXPECT_EQ(
        LoadErrorOf([&] { BilledAmountWithFee(c.selector, UnitValueOfText(Unit::Yen, c.copay)); }),
        c.error)
        << c.selector << " " << c.copay;
  }
}

// The fee as the receipt shows it outside the insurance: the same digits the billed amount adds,
// named by the text before them.
TEST(ReadVaccinationFee, NamesTheFeeByTheTextBeforeItsDigits) {
  struct Case {
    std::string selector;
    std::string name;
    std::int32_t yen;
  };
  const Case cases[] = {
      {"インフルエンザ予防接種　3700円", "インフルエンザ予防接種", 3700},
      {" 肺炎球菌ワクチン 4000円（自費）", "肺炎球菌ワクチン", 4000},
      {"500円", "予防接種", 500},
      {"　 500円", "予防接種", 500},
      {"予防接種500円と800円", "予防接種", 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    const std::optional<VaccinationFee> fee = ReadVaccinationFee(c.selector);
    ASSERT_TRUE(fee.has_value());
    EXPECT_EQ(fee->Name, c.name);
    EXPECT_EQ(fee->Yen, c.yen);
  }
  EXPECT_FALSE(ReadVaccinationFee("予防接種").has_value());
  EXPECT_EQ(LoadErrorOf([] { ReadVaccinationFee("予防接種 円"); }), "'' は数値ではありません");
}

}  // namespace
}  // namespace meisaisho
