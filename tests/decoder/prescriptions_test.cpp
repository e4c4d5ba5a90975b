#include "decoder/prescriptions.h"

#include <gtest/gtest.h>

#include "support/item_blocks.h"
#include "support/load_errors.h"
#include "text/load_error.h"

namespace meisaisho {
namespace {

using testing::GridRow;
using testing::ItemBlocks;
using testing::RecordedGrid;

const ItemBlocks kDrugs(
    {
        "",
        "ロキソプロフェン錠 1T",
        "*後発品",
        " 5b3",  // 1 p1
        "レバミピド錠 3T",
        " 3",  // 4 p2
        "湿布薬 14K",
        " 8",  // 6 c1
        "軟膏 ア",
        " 2",  // 8 c2: ends in the trail byte 'A' of "ア"
        "内服薬 3X",
        " 4",  // 10 p3: 'X' names no unit
        "名前に空白のない長い長い長い長い長い長い長い長い薬剤名T",
        " 7",  // 12 s1: 55 bytes, no blank
        "散剤",
        " (注",
        " 9",    // 14 p6: a note line ends the drug's lines
        "",      // 17 p7: an empty line
        "残り",  // 18 p4: no amount line
    },
    // p1 to p8 start at 1, 4, 10, 18, 20 (past the end), 14, 17 and 3 (an amount line).
    {"p1", "p4", "c6", "c8", "p10", "s12", "p18", "p20", "p14", "p17", "p3"});

std::vector<GridRow> Render(const TextList& entries) {
  RecordedGrid grid;
  StatementWriter writer(grid);
  writer.AddNameRow("before");
  RenderPrescriptions(kDrugs.Source(), entries, writer);
  return grid.Rows(1);
}

struct PrescriptionCase {
  TextList entries;
  std::vector<GridRow> rows;
};

TEST(RenderPrescriptions, FeeEntries) {
  const PrescriptionCase cases[] = {
      {{"b02:42"}, {{"", "処方料", "", ""}, {"", "特定疾患処方管理加算", "42", "1"}}},
      {{"b3:29"}, {{"", "処方料(多剤)", "29", "1"}}},
      {{"b467:66"},
       {{"", "長期投与処方管理加算", "", ""}, {"", "長期投与処方管理加算", "66", "1"}}},
      {{"B04:68"}, {{"", "処方せん料", "", ""}, {"", "処方せん料", "68", "1"}}},
      {{"B23:1"}, {{"", "特定疾患処方管理加算", "", ""}, {"", "処方せん料(多剤)", "1", "1"}}},
      {{"B6789:10"},
       {{"", "長期投与処方管理加算", "", ""},
        {"", "一般名処方加算2", "", ""},
        {"", "一般名処方加算1", "10", "1"}}},
      {{"b:42", "B:1"}, {}},  // no code byte: no row, and no error
      {{"w13"}, {{"", "調剤・処方料（麻・向・覚・毒）加算", "3", "1"}}},
      {{"b0:42", "B0:68", "w12"},
       {{"", "処方料", "42", "1"},
        {"", "処方せん料", "68", "1"},
        {"", "調剤・処方料（麻・向・覚・毒）加算", "2", "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entries.front());
    EXPECT_EQ(Render(c.entries), c.rows) << c.entries.front();
  }
}

TEST(RenderPrescriptions, AFeeEntryThatNamesNoFeeWritesNothing) {
  RecordedGrid grid;
  StatementWriter writer(grid);
  writer.AddNameRow("an earlier item");
  RenderPrescriptions(kDrugs.Source(), {"b489:42", "B7:1"}, writer);
  EXPECT_EQ(grid.Rows(), (std::vector<GridRow>{{"", "an earlier item", "", ""}}));
  EXPECT_EQ(writer.CurrentRow(), 1);
}

TEST(RenderPrescriptions, DrugEntries) {
  const PrescriptionCase cases[] = {
      {{"p1*7;:11"}, {{"", "ロキソプロフェン錠 1錠", "5", "7"}, {"", "調剤料（内服）", "11", "1"}}},
      {{"c1*1;:12"},
       {{"", "湿布薬 14個", "8", "1"}, {"", "調剤料（外用）", "1", "1"}}},  // one byte
      {{"c1*1;:8", "c1*1;:0"},
       {{"", "湿布薬 14個", "8", "1"},
        {"", "湿布薬 14個", "8", "1"},
        {"", "調剤料（外用）", "8", "1"}}},
      {{"p6*1;:0"}, {{"", "散剤", "(注", "1"}}},
      {{"c1*1;:8"}, {{"", "湿布薬 14個", "8", "1"}, {"", "調剤料（外用）", "8", "1"}}},
      {{"p1*14;:0"}, {{"", "ロキソプロフェン錠 1錠", "5", "14"}}},  // fee "0" sets nothing
      {{"p1*7;:11", "p2*7;:12", "c1*1;:8", "p2*7;:09"},  // the latest fee that is not "0" wins
       {{"", "ロキソプロフェン錠 1錠", "5", "7"},
        {"", "レバミピド錠 3錠", "3", "7"},
        {"", "湿布薬 14個", "8", "1"},
        {"", "レバミピド錠 3錠", "3", "7"},
        {"", "調剤料（内服）", "12", "1"},
        {"", "調剤料（外用）", "8", "1"}}},
      {{"p1*"}, {{"", "ロキソプロフェン錠 1錠", "5", ""}}},   // no '*' before the last byte
      {{"p1*7"}, {{"", "ロキソプロフェン錠 1錠", "5", ""}}},  // the days end only at a ';'
      {{"p1*28;x:1"},
       {{"", "ロキソプロフェン錠 1錠", "5", "28"}, {"", "調剤料（内服）", "1", "1"}}},
      {{"c2*1;:8"}, {{"", "軟膏 ア", "2", "1"}, {"", "調剤料（外用）", "8", "1"}}},
      {{"p3*1;:0"}, {{"", "内服薬 3X", "4", "1"}}},  // a blank but no unit code: shown whole
      {{"s1*2;:0"}, {{"", "名前に空白のない長い長い長い長い長い長い長い長い薬剤名T", "7", "2"}}},
      {{"p4*7;:11"}, {{"", "残り", "", ""}}},  // no amount line: no points, days or fee
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entries.front());
    EXPECT_EQ(Render(c.entries), c.rows) << c.entries.front();
  }
}

// A drug whose text starts at its amount line has no row of its own; its points and days would
// replace those of the row above.
TEST(RenderPrescriptions, ADrugThatStartsAtItsAmountLineIsAnErrorAndLeavesTheRowAboveAlone) {
  RecordedGrid grid;
  StatementWriter writer(grid);
  writer.AddNameRow("before");
  writer.SetPointsAndCount("10", "1");
  EXPECT_EQ(
      testing::LoadErrorOf([&] { RenderPrescriptions(kDrugs.Source(), {"p8*7;:11"}, writer); }),
      "meistemp の 33 行目 (項目テキスト): 薬剤の名前の行がなく、金額の行から始まっています");
  EXPECT_EQ(grid.Rows(0).front(), (GridRow{"", "before", "10", "1"}));
}

TEST(RenderPrescriptions, MalformedEntriesAreErrors) {
  const std::pair<TextList, std::string> cases[] = {
      {{"b02"}, "meistemp の 80 行目 (コード行) の項目 'b02': 点数の前の ':' がありません"},
      {{"p1*7;:"}, "meistemp の 80 行目 (コード行) の項目 'p1*7;:': ':' の後に調剤料がありません"},
      {{"p9*7;:11"},
       "meistemp の 80 行目 (コード行) の項目 'p9*7;:11': 項目索引にこの項目がありません"},
      {{"p7*7;:11"}, "meistemp の 47 行目 (項目テキスト): 薬剤の行が空です"},
      {{"p5*7;:11"},
       "meistemp の 80 行目 (コード行) の項目 'p5*7;:11': 項目テキストの位置 20 は項目テキスト (19 "
       "行) の外です"},
  };
  for (const auto& [entries, message] : cases) {
    SCOPED_TRACE(message);
    EXPECT_EQ(testing::LoadErrorOf([&] { Render(entries); }), message);
  }
}

}  // namespace
}  // namespace meisaisho
