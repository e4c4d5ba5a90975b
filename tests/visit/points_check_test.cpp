/*
 * Pins down how a statement's points are added up and compared with its total, and how the result
 * is worded. The tests write texts into a VisitDocument, hand it to CheckPoints, and pass the
 * PointsCheck that comes back to the functions that make the line, the warning and the note on
 * rows left out. The later tests cover the split of the same sum into parts of the fee schedule,
 * which follows the section titles in column 0.
 */
#include "visit/points_check.h"

#include <gtest/gtest.h>

#include "visit/visit_document.h"

namespace meisaisho {
namespace {

struct Row {
  std::string name, points, count;
};

// Column 0, the section title, stays empty here, so these rows stand above every title. The test
// of the parts fills its own document for that reason.
VisitDocument StatementOf(const std::string& total, const std::vector<Row>& rows) {
  VisitDocument document;
  document.SetFieldText(Field::TotalPoints, total);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    document.SetCell(1, row, rows[i].name);
    document.SetCell(2, row, rows[i].points);
    document.SetCell(3, row, rows[i].count);
  }
  return document;
}

TEST(CheckPoints, AddsPointsTimesCountUpToTheEndOfTheStatement) {
  // The largest case shows the limit of the sum: 999999999 × 999999999 is 999999998000000001, and
  // nine such rows make 8999999982000000009. A tenth would pass 9223372036854775807, so rows 9, 10
  // and 11 are left out instead of wrapping the sum round.
  const struct {
    const char* what;
    std::string total;
    std::vector<Row> rows;
    // No value means a statement without rows, which is not the same as a sum of 0: its line stays
    // empty even though the total reads 0 点.
    std::optional<std::int64_t> sum;
    // Grid rows counted from 0. A row whose points are empty or blank adds nothing but is not
    // listed here; a row is listed when its points or count hold text that cannot be used.
    std::vector<int> leftOut;
    std::string line;
    // The difference is worded without a sign, so 2455 against 2545 and 120 against 100 read
    // alike. It is empty when the two agree and also when the total is no number, since there is
    // nothing to compare with.
    std::string warning;
  } cases[] = {
      {"adding up",
       "175 点",
       {{"再診料", "73", "1"}, {"薬", "51", "2"}},
       175,
       {},
       "明細の計 175 点",
       ""},
      {"adding up, an empty count counting as 1",
       "125 点",
       {{"再診料", "73", "1"}, {"外来管理加算", "52", ""}},
       125,
       {},
       "明細の計 125 点",
       ""},
      {"off by 90 points",
       "2545 点",
       {{"a", "2455", "1"}},
       2455,
       {},
       "明細の計 2455 点　合計点数と 90 点違います",
       "合計点数と 90 点違います"},
      {"more than the total",
       "100 点",
       {{"a", "30", "4"}},
       120,
       {},
       "明細の計 120 点　合計点数と 20 点違います",
       "合計点数と 20 点違います"},
      {"a cell that is no plain number is left out",
       "73 点",
       {{"a", "73", "1"}, {"b", "12点", "1"}, {"c", "5", "x2"}},
       73,
       {1, 2},
       "明細の計 73 点",
       ""},
      {"rows without points add nothing",
       "125 点",
       {{"処方料", "", ""}, {"外来管理加算", "52", "1"}, {"（続き）", " ", ""}, {"a", "73", ""}},
       125,
       {},
       "明細の計 125 点",
       ""},
      {"the statement ends at the first empty item name",
       "73 点",
       {{"a", "73", "1"}, {"", "9", "9"}, {"after the end", "100", "1"}},
       73,
       {},
       "明細の計 73 点",
       ""},
      {"blanks around a number count, a blank count as once; full-width digits and signs do not",
       "87 点",
       {{"a", " 73 ", "\t1"}, {"b", "７", "1"}, {"c", "-7", "1"}, {"d", "7", " "}, {"e", "7", "1"}},
       87,
       {1, 2},
       "明細の計 87 点",
       ""},
      {"ten digits are no plain number",
       "73 点",
       {{"a", "73", "1"}, {"b", "1000000000", "1"}},
       73,
       {1},
       "明細の計 73 点",
       ""},
      {"rows that would carry the sum past 64 bits are left out",
       "0 点",
       std::vector<Row>(12, Row{"a", "999999999", "999999999"}),
       std::int64_t{999999998000000001} * 9,
       {9, 10, 11},
       "明細の計 8999999982000000009 点　合計点数と 8999999982000000009 点違います",
       "合計点数と 8999999982000000009 点違います"},
      {"an empty statement", "0 点", {}, std::nullopt, {}, "", ""},
      {"a total that is no number: the sum alone",
       "未入力",
       {{"a", "73", "1"}},
       73,
       {},
       "明細の計 73 点",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const VisitDocument document = StatementOf(c.total, c.rows);
    const PointsCheck check = CheckPoints(document);
    EXPECT_EQ(check.Sum, c.sum);
    EXPECT_EQ(check.LeftOut, c.leftOut);
    EXPECT_EQ(PointsCheckLine(check), c.line);
    EXPECT_EQ(PointsCheckWarning(check), c.warning);
  }
}

TEST(CheckPoints, NamesTheRowsItLeftOut) {
  const VisitDocument document =
      StatementOf("73 点", {{"再診料", "73", "1"}, {"検査", "一式", "1"}});
  const PointsCheck check = CheckPoints(document);
  // LeftOut holds 1 for this row, while the note counts from 1 and says 2 行目. The name comes from
  // the document, so the note needs the document the check was made from.
  EXPECT_EQ(PointsLeftOutNote(check, document),
            "点数か回数が数でない（または大きすぎる）ので計に入れていない行:\n2 行目 検査");
  EXPECT_EQ(PointsLeftOutNote(CheckPoints(StatementOf("73 点", {{"a", "73", "1"}})), document), "");
}

// Each part adds the rows under the section titles it stands for, by the sum's own rule: an empty
// count counts as 1, a row left out of the sum is left out of its part; rows above every title and
// those under a title the decoder never writes count as その他. The parts make the sum.
TEST(CheckPoints, AddsEachPartOfTheFeeScheduleUnderItsSectionTitles) {
  struct TitledRow {
    std::string title, name, points, count;
  };
  // An empty title continues the section above it: 外来管理加算 belongs to 基本, and 薬 to 処方. The first
  // row has no title above it, and 自費 is a title outside the known ones, so both end up in その他.
  const std::vector<TitledRow> rows = {
      {"", "題のない行", "4", "1"},
      {"基本", "再診料", "73", "1"},
      {"", "外来管理加算", "52", ""},
      {"指導管理", "特定疾患療養管理料", "225", "1"},
      {"在宅", "在宅自己注射指導管理料", "650", "1"},
      {"処方", "処方料", "42", "1"},
      {"", "薬", "5", "7"},
      {"", "名前の二行目", "", ""},
      {"", "数でない点数", "五", "1"},
      {"注射", "静脈内注射", "37", "2"},
      {"処置", "消炎鎮痛等処置", "35", "1"},
      {"手術", "創傷処理", "530", "1"},
      {"検査", "尿一般", "26", "2"},
      {"画像診断", "胸部単純撮影", "287", "1"},
      {"その他", "療養費同意書交付料", "100", "1"},
      {"自費", "書き換えた題", "7", "3"},
  };
  VisitDocument document;
  document.SetFieldText(Field::TotalPoints, "2222 点");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    document.SetCell(0, row, rows[i].title);
    document.SetCell(1, row, rows[i].name);
    document.SetCell(2, row, rows[i].points);
    document.SetCell(3, row, rows[i].count);
  }
  const PointsCheck check = CheckPoints(document);
  // Worked from the rows: Consultation is 73 + 52 = 125, Medication 42 + 5 × 7 = 77, and Other 4 +
  // 100 + 7 × 3 = 125.
  const std::pair<FeePart, std::int64_t> expected[] = {
      {FeePart::Consultation, 125}, {FeePart::Management, 225}, {FeePart::HomeCare, 650},
      {FeePart::Medication, 77},    {FeePart::Injection, 74},   {FeePart::Treatment, 35},
      {FeePart::Surgery, 530},      {FeePart::Tests, 52},       {FeePart::Imaging, 287},
      {FeePart::Other, 125},
  };
  std::int64_t parts = 0;
  for (const auto& [part, points] : expected) {
    EXPECT_EQ(check.PartSums[static_cast<std::size_t>(part)], points) << FeePartName(part);
    parts += check.PartSums[static_cast<std::size_t>(part)];
  }
  // Row 7 has a name but no points and so is not reported; row 8 has points that are no number and
  // is.
  EXPECT_EQ(check.LeftOut, std::vector<int>{8});
  ASSERT_TRUE(check.Sum.has_value());
  // Points filed under a part missing from the expected list would make this total fall short of
  // Sum.
  EXPECT_EQ(parts, *check.Sum);
  EXPECT_EQ(*check.Sum, 2180);
}

TEST(FeePartOfTitle, NamesThePartOfEachSectionTheDecoderWrites) {
  // Titles match exactly: 基本 with a blank after it is already その他. An empty title gives その他 here
  // too, so carrying a section on to the rows below its title is up to CheckPoints.
  const std::pair<std::string, std::string> titles[] = {
      {"基本", "初・再診料"},   {"指導管理", "医学管理等"}, {"在宅", "在宅医療"}, {"処方", "投薬"},
      {"注射", "注射"},         {"処置", "処置"},           {"手術", "手術"},     {"検査", "検査"},
      {"画像診断", "画像診断"}, {"その他", "その他"},       {"基本 ", "その他"},  {"", "その他"},
  };
  for (const auto& [title, part] : titles)
    EXPECT_EQ(FeePartName(FeePartOfTitle(title)), part) << title;
}

}  // namespace
}  // namespace meisaisho
