/*
 * Checks how amounts with a unit are read and written. A table sends each text through all the
 * readers, which differ on purpose in the blanks, units and digit counts they accept, and then
 * through UnitValue, whose overloads must agree with the text versions. The last tests fix the
 * written forms and prove that ParseShown reads back what FormatShown writes.
 */
#include "statement/units.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace meisaisho {
namespace {

using Number = std::optional<std::int64_t>;
// Means that the reader refuses the text, which differs from reading a 0: "0 円" gives 0, "円" gives
// kNone.
constexpr Number kNone = std::nullopt;

// One text through every reader, each with the digits and the unit its call site gives it.
struct ReadCase {
  const char* What;
  std::string Text;
  Unit Of;
  Number Copay;   // the copay check's fields: digits, then exactly the unit (9 digits)
  Number Cell;    // the points check's cells: digits in blanks (9 digits)
  Number Total;   // the points check's total: the leading digits (9 digits)
  Number Amount;  // an issued amount in yen: digits, blanks, maybe "円" (15 digits)
  Number Shown;   // exactly what a field shows
};

class UnitsReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(UnitsReadTest, EachReaderKeepsItsTolerance) {
  const ReadCase& c = GetParam();
  // The last argument is the most digits accepted. "1234567890 円" has ten, so the readers limited
  // to 9 refuse it instead of cutting it short, while the amount reader with 15 takes it.
  EXPECT_EQ(DigitsThenSuffix(c.Of, c.Text, 9), c.Copay);
  EXPECT_EQ(DigitsInBlanks(c.Text, 9), c.Cell);
  EXPECT_EQ(LeadingDigits(c.Text, 9), c.Total);
  // Reads as yen whatever the row's unit is, so "2545 点" is refused here although ParseShown
  // accepts it as points.
  EXPECT_EQ(DigitsWithOptionalSign(Unit::Yen, c.Text, 15), c.Amount);
  // Accepts only the form FormatShown writes: "-120 円" reads as -120, but "007 円", "-0 円" and
  // "7640円" are refused. It has no digit limit of its own in these rows; sixteen digits pass, and
  // nineteen nines fail because they exceed the 64-bit range.
  EXPECT_EQ(ParseShown(c.Of, c.Text), c.Shown);

  // A field's value keeps the text and reads as the text does, whether it holds a number or not.
  const UnitValue value = UnitValueOfText(c.Of, c.Text);
  // The text is kept even when it holds no number, so nothing the field showed is lost.
  EXPECT_EQ(value.Shown, c.Text);
  EXPECT_EQ(value.Number, c.Shown);
  // Reads the kept text, not Number: "007 円" has no Number, yet still gives 7 here.
  EXPECT_EQ(DigitsThenSuffix(value, 9), c.Copay);
  EXPECT_EQ(LeadingDigits(value, 9), c.Total);
  EXPECT_EQ(DigitsWithOptionalSign(Unit::Yen, value, 15), c.Amount);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UnitsReadTest,
    ::testing::Values(
        ReadCase{"shown yen", "7640 円", Unit::Yen, 7640, kNone, 7640, 7640, 7640},
        ReadCase{"shown points", "2545 点", Unit::Points, 2545, kNone, 2545, kNone, 2545},
        ReadCase{"shown ratio", "3割", Unit::Tenths, 3, kNone, 3, kNone, 3},
        ReadCase{"a ratio with a blank", "3 割", Unit::Tenths, kNone, kNone, 3, kNone, kNone},
        ReadCase{"zero", "0 円", Unit::Yen, 0, kNone, 0, 0, 0},
        ReadCase{"leading zeros", "007 円", Unit::Yen, 7, kNone, 7, 7, kNone},
        ReadCase{"no blank before the unit", "7640円", Unit::Yen, kNone, kNone, 7640, 7640, kNone},
        ReadCase{"blanks around", " 7640 円 ", Unit::Yen, kNone, kNone, kNone, 7640, kNone},
        ReadCase{"full-width digits", "７６４０ 円", Unit::Yen, kNone, kNone, kNone, kNone, kNone},
        ReadCase{"another unit", "7640 点", Unit::Yen, kNone, kNone, 7640, kNone, kNone},
        ReadCase{"a minus", "-120 円", Unit::Yen, kNone, kNone, kNone, kNone, -120},
        ReadCase{"minus zero", "-0 円", Unit::Yen, kNone, kNone, kNone, kNone, kNone},
        ReadCase{"nine digits", "123456789 円", Unit::Yen, 123456789, kNone, 123456789, 123456789,
                 123456789},
        ReadCase{"ten digits", "1234567890 円", Unit::Yen, kNone, kNone, kNone, 1234567890,
                 1234567890},
        ReadCase{"fifteen digits", "123456789012345 円", Unit::Yen, kNone, kNone, kNone,
                 123456789012345, 123456789012345},
        ReadCase{"sixteen digits", "1234567890123456 円", Unit::Yen, kNone, kNone, kNone, kNone,
                 1234567890123456},
        ReadCase{"more digits than fit", "9999999999999999999 円", Unit::Yen, kNone, kNone, kNone,
                 kNone, kNone},
        ReadCase{"empty", "", Unit::Yen, kNone, kNone, kNone, kNone, kNone},
        ReadCase{"the unit alone", "円", Unit::Yen, kNone, kNone, kNone, kNone, kNone},
        ReadCase{"a cell", " 12\t", Unit::Points, kNone, 12, kNone, 12, kNone},
        ReadCase{"bare digits", "412", Unit::Points, kNone, 412, 412, 412, kNone},
        ReadCase{"a total with the public part", "412(公費分 120) 点", Unit::Points, kNone, kNone,
                 412, kNone, kNone}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so the index stands
      // in for What.
      return "Case" + std::to_string(info.index);
    });

TEST(Units, FormatsTheFieldsTexts) {
  // Points and yen have a blank before the unit, tenths have none.
  EXPECT_EQ(FormatShown(Unit::Points, 2545), "2545 点");
  EXPECT_EQ(FormatShown(Unit::Yen, 7640), "7640 円");
  EXPECT_EQ(FormatShown(Unit::Tenths, 3), "3割");
  EXPECT_EQ(FormatShown(Unit::Yen, -120), "-120 円");
  EXPECT_EQ(UnitValueOfNumber(Unit::Yen, -120), (UnitValue{Unit::Yen, -120, "-120 円"}));
  EXPECT_EQ(UnitValueOfNumber(Unit::Tenths, 3), (UnitValue{Unit::Tenths, 3, "3割"}));
}

TEST(Units, ReadsBackWhatItShows) {
  for (const Unit unit : {Unit::Points, Unit::Yen, Unit::Tenths}) {
    // Covers zero, both signs and eighteen digits, which still fit in 64 bits.
    for (const std::int64_t n :
         {std::int64_t{0}, std::int64_t{3}, std::int64_t{10}, std::int64_t{7640},
          std::int64_t{-120}, std::int64_t{999999999999999999},
          std::int64_t{-999999999999999999}}) {
      EXPECT_EQ(ParseShown(unit, FormatShown(unit, n)), n) << FormatShown(unit, n);
    }
  }
}

}  // namespace
}  // namespace meisaisho
