#include "decoder/basic_fees.h"

#include <gtest/gtest.h>

#include "decoder/code_scan.h"
#include "support/load_errors.h"
#include "support/recorders.h"
#include "text/load_error.h"
#include "text/numbers.h"

namespace meisaisho {
namespace {

using testing::GridRow;
using testing::RecordedGrid;

std::vector<GridRow> RowsOf(const std::string& stream, bool suppressed = false) {
  RecordedGrid grid;
  StatementWriter writer(grid);
  ScanCodeLine(Cp932View("!234567890" + stream + "\n"), suppressed, writer);
  return grid.Rows(-1);  // from the row above the first on, so a write above the first row shows
}

struct FeeCase {
  std::string stream;
  std::vector<GridRow> rows;  // from row 0; the decoder writes nothing above it
};

const GridRow kAboveTheFirstRow = {"", "", "", ""};

template <std::size_t N>
void ExpectAll(const FeeCase (&cases)[N]) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stream);
    std::vector<GridRow> expected = {kAboveTheFirstRow};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(RowsOf(c.stream), expected) << c.stream;
  }
}

TEST(DecodeFirstVisit, WritesTheFeeRowsWithTheValueOnTheLast) {
  const FeeCase cases[] = {
      {"#f0:288", {{"基本", "初診料", "288", "1"}}},
      {"#f01:373", {{"基本", "初診料", "", ""}, {"", "初診料時間外加算", "373", "1"}}},
      {"#f57:300", {{"基本", "初診（乳幼児時間外）加算", "300", "1"}}},
      {"#f51:300", {{"基本", "初診（乳幼児時間外）加算", "300", "1"}}},
      {"#f5x8:300", {{"基本", "初診（乳幼児休日）加算", "300", "1"}}},  // the search passes over x
      {"#f504:9", {{"基本", "", "", ""}}},  // no digit of the search before ':': no row
      {"#f593:9", {{"基本", "初診（乳幼児深夜）加算", "", ""}, {"", "初診料深夜加算", "9", "1"}}},
      {"#fdhi:1",
       {{"基本", "同日複数初診", "", ""},
        {"", "発熱患者対応加算(初診)", "", ""},
        {"", "感染対策加算(初診)", "1", "1"}}},
      {"#f2346789:5",
       {{"基本", "初診料休日加算", "", ""},
        {"", "初診料深夜加算", "", ""},
        {"", "初診料乳幼児加算", "", ""},
        {"", "初診料夜間早朝等加算", "", ""},
        {"", "初診料特例小児時間外加算", "", ""},
        {"", "初診料特例小児休日加算", "", ""},
        {"", "初診料特例小児深夜加算", "5", "1"}}},
      {"#f0: -073", {{"基本", "初診料", "-73", "1"}}},  // blanks and a sign before the digits
      {"#f0:x", {{"基本", "初診料", "0", "1"}}},        // no digit: 0
      {"#f0#a1", {{"基本", "初診料", "", ""}}},         // ended by '#': no points
      {"#f0", {{"基本", "初診料", "", ""}}},            // cut by the end of the line
  };
  ExpectAll(cases);
}

TEST(DecodeFirstVisit, AnInfantSearchThatMeetsAHashWritesNoRowAndEndsTheCode) {
  RecordedGrid grid;
  StatementWriter writer(grid);
  const SectionLists lists = ScanCodeLine(Cp932View("!234567890#f5#a1:3\n"), false, writer);
  EXPECT_EQ(grid.Rows(), (std::vector<GridRow>{{"基本", "", "", ""}}));
  EXPECT_EQ(lists[Section::Guidance], TextList{"a1:3"});  // the '#' started the next code
}

TEST(DecodeFirstVisit, ACodeWithoutRowsPutsItsValueNowhere) {
  // The row above belongs to another code, or is above the first row.
  const FeeCase cases[] = {
      {"#f:288", {{"基本", "", "", ""}}},
      {"#f5:300", {{"基本", "", "", ""}}},
      {"#r0:73#f5:300", {{"基本", "再診料", "73", "1"}, {"基本", "", "", ""}}},
  };
  ExpectAll(cases);
}

TEST(DecodeRevisit, WritesTheRevisitRows) {
  const FeeCase cases[] = {
      {"#r0:73", {{"基本", "再診料", "73", "1"}}},
      {"#r0:0", {{"基本", "", "", ""}}},
      {"#r01:73:52", {{"基本", "再診料", "73", "1"}, {"", "外来管理加算", "52", "1"}}},
      {"#r01k:73:55",
       {{"基本", "再診料", "73", "1"},
        {"", "外来管理加算", "52", "1"},
        {"", "地域貢献加算", "4", "1"}}},
      {"#r01j:73:53",
       {{"基本", "再診料", "73", "1"},
        {"", "外来管理加算", "52", "1"},
        {"", "明細書発行体制等加算", "1", "1"}}},
      {"#r01:73:61:kji", {{"基本", "再診料", "73", "1"}, {"", "外来管理加算", "52", "1"}}},
      {"#r02:73:65", {{"基本", "再診料", "73", "1"}, {"", "時間外加算", "65", "1"}}},
      {"#r021:73:52",  // a '1' as the third digit also sends the second value to slot 2
       {{"基本", "再診料", "73", "1"},
        {"", "時間外加算", "0", "1"},
        {"", "外来管理加算", "52", "1"}}},
      {"#r0349:73:1:2:3",
       {{"基本", "再診料", "73", "1"},
        {"", "再診料休日加算", "3", "1"},
        {"", "再診料深夜加算", "3", "1"},
        {"", "夜間早朝等加算", "3", "1"}}},
      {"#r08:73", {{"基本", "電話再診", "73", "1"}}},
      {"#r8:73", {{"基本", "", "", ""}}},  // no revisit row yet: nothing to rename
      {"#r5:100", {{"基本", "再診料", "", ""}, {"", "再診料乳幼児加算", "100", "1"}}},
      {"#r646:73:0:5", {{"基本", "再診料", "73", "1"}, {"", "小児特例深夜加算", "5", "1"}}},
      {"#r64:73:0:5", {{"基本", "再診料", "73", "1"}, {"", "小児深夜加算", "5", "1"}}},
      {"#r636:73:0:5", {{"基本", "再診料", "73", "1"}, {"", "小児特例休日加算", "5", "1"}}},
      {"#r63:0:0:5", {{"基本", "小児休日加算", "5", "1"}}},
      {"#r626:73:0:5", {{"基本", "再診料", "73", "1"}, {"", "小児特例時間外加算", "5", "1"}}},
      {"#r62:73:0:5", {{"基本", "再診料", "73", "1"}, {"", "小児時間外加算", "5", "1"}}},
      {"#r65:73",
       {{"基本", "再診料", "73", "1"},
        {"", "再診料", "", ""},
        {"", "再診料乳幼児加算", "73", "1"}}},
      {"#rhijk7",
       {{"基本", "発熱患者対応加算(再診)", "20", "1"},
        {"", "感染対策加算(再診)", "5", "1"},
        {"", "明細書発行体制等加算", "1", "1"},
        {"", "地域貢献加算", "4", "1"}}},
  };
  ExpectAll(cases);
}

TEST(BasicFees, AHashEndsTheCodeAndStartsTheNext) {
  for (const std::string stream : {"#rj#a1", "#f0#a1", "#f5#a1"}) {
    SCOPED_TRACE(stream);
    RecordedGrid grid;
    StatementWriter writer(grid);
    const SectionLists lists = ScanCodeLine(Cp932View("!234567890" + stream + "\n"), false, writer);
    EXPECT_EQ(lists[Section::Guidance], TextList{"a1"}) << stream;
  }
  EXPECT_EQ(RowsOf("#rj#a1")[1], (GridRow{"基本", "明細書発行体制等加算", "1", "1"}));
}

TEST(DecodeRevisit, TheRevisitRowLastsForTheWholeScan) {
  const FeeCase cases[] = {
      {"#r0:73#r8", {{"基本", "電話再診", "73", "1"}, {"基本", "", "", ""}}},
  };
  ExpectAll(cases);
}

TEST(DecodeRevisit, RescansKeepSixValuesAndPassOverQuestionMarks) {
  // '5' reads its values up to the next '#' only, so the values after the '?' count.
  const FeeCase cases[] = {
      {"#r5?:100", {{"基本", "再診料", "", ""}, {"", "再診料乳幼児加算", "100", "1"}}},
      {"#r0?:7", {{"基本", "", "", ""}}},  // '0' gathers only up to a '?'
      {"#r5:1:2:3:4:5:6:7:8", {{"基本", "再診料", "", ""}, {"", "再診料乳幼児加算", "1", "1"}}},
      {"#r52:1:2:3:4:5:6:7:8",
       {{"基本", "再診料", "", ""},
        {"", "再診料乳幼児加算", "1", "1"},
        {"", "時間外加算", "3", "1"}}},
      // A '0' past a '?' gathers its own stretch; the digits of both '0's add up to "001".
      {"#r0?01:73:55", {{"基本", "再診料", "73", "1"}, {"", "外来管理加算", "55", "1"}}},
  };
  ExpectAll(cases);
}

TEST(BasicFees, SuppressedWritesNothingNotEvenTheTitle) {
  RecordedGrid grid;
  StatementWriter writer(grid);
  const SectionLists lists = ScanCodeLine(Cp932View("!234567890#f0:288#r0:73#a1\n"), true, writer);
  EXPECT_TRUE(grid.cells.empty());
  EXPECT_EQ(writer.CurrentRow(), 0);
  EXPECT_EQ(lists[Section::Guidance], TextList{"a1"});
}

TEST(BasicFees, AValueBeyond32BitsIsSaidToBeTooLarge) {
  RecordedGrid grid;
  StatementWriter writer(grid);
  EXPECT_EQ(testing::LoadErrorOf([&] {
              ScanCodeLine(Cp932View("!234567890#r0:73#f0:99999999999\n"), false, writer);
            }),
            TooLargeNumberMessage("99999999999"));
  // The rows written before the error stay.
  EXPECT_EQ(grid.Rows().front(), (GridRow{"基本", "再診料", "73", "1"}));
}

TEST(ValueAfterColon, ReadsAsFarAsTheDigitsGo) {
  const std::pair<const char*, int32_t> cases[] = {
      {":073", 73}, {":  12x", 12}, {":-5", -5}, {":+5", 5},
      {":", 0},     {":x1", 0},     {": -", 0},  {":2147483647", INT32_MAX},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ValueAfterColon(text, 0), value) << text;
  }
}

}  // namespace
}  // namespace meisaisho
