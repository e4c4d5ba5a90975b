#include "decoder/item_lines.h"

#include <gtest/gtest.h>

#include "support/item_blocks.h"
#include "support/load_errors.h"
#include "text/load_error.h"

namespace meisaisho {
namespace {

using testing::GridRow;
using testing::ItemBlocks;
using testing::RecordedGrid;

// Each call gets its own grid and writer, so the rows returned come from this one item. A
// LoadError passes through to the caller, which the tests of malformed texts rely on.
std::vector<GridRow> Render(const ItemBlocks& blocks, char letter, int count = 0, int start = 0) {
  RecordedGrid grid;
  StatementWriter writer(grid);
  RenderItemLines(blocks.Source(), start, writer, letter, count);
  return grid.Rows();
}

// The number counts only index lines with the same letter. Here the 'a' lines hold 4, 9 and 31, so
// "a2;5" gives 9 although "a9" is the third line of the index. A number that no line answers gives
// -1, not an error.
TEST(FindItemStart, PicksTheNthIndexLineOfTheEntrysLetter) {
  const ItemBlocks blocks({}, {"a4", "i7", "a9", "x12", "p20", "a31", "i40"});
  const std::pair<const char*, int> cases[] = {
      {"a1:225", 4},  {"a2;5", 9},      {"aa2;5", 9},    // a doubled letter counts once
      {"a-3:1", 31},  {"i2:21", 40},    {"x1:210", 12},  // the number's sign is ignored
      {"x1;210", 12}, {"p1*7;:11", 20}, {"a4:1", -1},
      {"q1:1", -1},   {"a0:1", -1},  // fewer lines of the letter
  };
  for (const auto& [entry, start] : cases) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(FindItemStart(blocks.Source(), Cp932View(entry)), start) << entry;
  }
}

// Only the index line finally chosen has its number read. "a3:1" passes "ax" without complaint and
// fails at the empty line after it, while "a2:1" chooses "ax" and fails on 'x'.
TEST(FindItemStart, EntriesAndIndexLinesThatNameNoNumberAreErrors) {
  const ItemBlocks blocks({}, {"a4", "ax", "", "a5"});
  const std::pair<const char*, std::string> cases[] = {
      {"a", "meistemp の 80 行目 (コード行) の項目 'a': 番号がありません"},
      {"a12",
       "meistemp の 80 行目 (コード行) の項目 'a12': 番号の後に区切り ';' か ':' がありません"},
      {"p12:3", "meistemp の 80 行目 (コード行) の項目 'p12:3': 番号の後に区切り '*' がありません"},
      {"a:1", "'' は数値ではありません"},
      {"a1x;1", "'1x' は数値ではありません"},
      {"a2:1", "'x' は数値ではありません"},      // the second 'a' line
      {"a1:5;9", "'1:5' は数値ではありません"},  // ';' comes first for most letters
      {"x1;5:9", "'1;5' は数値ではありません"},  // ':' first for imaging
      {":1", "'' は数値ではありません"},         // a separator as the letter: no number
      {"a3:1", "meistemp の 62 行目 (項目索引): 空の行です"},  // the walk reaches the empty line
  };
  for (const auto& [entry, message] : cases) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(testing::LoadErrorOf([&] { FindItemStart(blocks.Source(), Cp932View(entry)); }),
              message)
        << entry;
  }
  // FindItemStart returns 4 for this entry without checking it against the texts. ItemStartOf adds
  // that check, and with no item texts at all position 4 is already outside.
  EXPECT_EQ(testing::LoadErrorOf([&] { ItemStartOf(blocks.Source(), Cp932View("a1:1")); }),
            "meistemp の 80 行目 (コード行) の項目 'a1:1': 項目テキストの位置 4 は項目テキスト (0 "
            "行) の外です");
}

TEST(FindUnitIndex, FindsTheFirstMatchingCode) {
  // 'T' stands at positions 0 and 2 of the codes, so a search that kept the last match would
  // return 2 and show the wrong unit name.
  const ItemBlocks blocks({}, {}, "TKT", {"錠", "個", "二つ目"});
  EXPECT_EQ(FindUnitIndex(blocks.Units, 'T'), 0);
  EXPECT_EQ(FindUnitIndex(blocks.Units, 'K'), 1);
  EXPECT_EQ(FindUnitIndex(blocks.Units, 'X'), -1);
  EXPECT_EQ(FindUnitIndex(UnitTable{}, 'T'), -1);
}

// One item and the rows it must give. The texts are rendered from position 0, and the count is
// passed on as it is.
struct LinesCase {
  const char* what;
  TextList texts;
  char letter;
  int count;
  // The cells of a row are an empty first one, the name, the points and the count. Points and
  // count go to the item's last name row, and both stay empty when the texts have no amount line.
  std::vector<GridRow> rows;
};

TEST(RenderItemLines, NameLinesPointsAndCount) {
  // Exactly 48 bytes, the longest name that stays in one row where no blank or unit rule shortens
  // it.
  const std::string line48 = "A" + std::string(46, 'n') + "Z";
  // Behind "x (" the blanks fall on bytes 2, 13 and 53, counted from 1. The split takes byte 13,
  // the last one up to 47. The 50 bytes left over stay in one row, so a line is split once at
  // most.
  const std::string line60 = "AAAAAAAAA " + std::string(39, 'b') + " " + std::string(10, 'c');
  // The case puts a '(' in front, which moves the character to bytes 48 and 49, counted from 1. A
  // plain cut after 48 bytes would halve it, so the first row ends after 47.
  const std::string kana =
      std::string(46, 'k') + "ア" + std::string(10, 'k');  // ア at bytes 48, 49
  // A line that begins with a blank is the amount line and ends the item, unless the blank is
  // followed by '('. Several long names start with "(" or "x (" to keep the first-blank cut from
  // shortening them before the split is tested.
  const LinesCase cases[] = {
      {"one name line", {"尿一般", " 26"}, 'i', 0, {{"", "尿一般", "26", "1"}}},
      {"comment and note lines are skipped",
       {"*c", "name", " (note", " 12"},
       'e',
       0,
       {{"", "name", "12", "1"}}},
      {"the points lose one trailing non-digit", {"n", " 12ab"}, 'e', 0, {{"", "n", "12a", "1"}}},
      {"full-width points are never cut in half",
       {"n", " ２２５"},
       'e',
       0,
       {{"", "n", "２２５", "1"}}},
      {"no amount line: no points", {"n1", "n2"}, 'e', 0, {{"", "n1", "", ""}, {"", "n2", "", ""}}},
      {"unit code extended", {"薬 3T", " 1"}, 'e', 0, {{"", "薬 3錠", "1", "1"}}},
      {"unit code without a blank", {"薬3K", " 1"}, 'e', 0, {{"", "薬3個", "1", "1"}}},
      {"no unit: cut at the first blank", {"処置 その他", " 9"}, 't', 0, {{"", "処置", "9", "1"}}},
      {"a blank at byte 2 cuts too", {"a b", " 9"}, 't', 0, {{"", "a", "9", "1"}}},
      {"' (' keeps the line whole",
       {"在宅 (月1回) 3T", " 9"},
       'h',
       0,
       {{"", "在宅 (月1回) 3T", "9", "1"}}},
      {"a trail byte is no unit code", {"薬 ア", " 9"}, 'e', 0, {{"", "薬", "9", "1"}}},
      {"48 bytes stay one row", {line48, " 1"}, 'e', 0, {{"", line48, "1", "1"}}},
      {"a long line splits at its last blank among bytes 2 to 47",
       {"x (" + line60, " 1"},
       'e',
       0,
       {{"", "x (AAAAAAAAA", "", ""},
        {"", std::string(39, 'b') + " " + std::string(10, 'c'), "1", "1"}}},
      {"without such a blank it splits at byte 48",
       {"(" + std::string(59, 'n'), " 1"},
       'i',
       0,
       {{"", "(" + std::string(47, 'n'), "", ""}, {"", std::string(12, 'n'), "1", "1"}}},
      {"a blank at byte 47 is the last place to split",
       {std::string(46, 'n') + " " + std::string(12, 'm') + "T", " 1"},
       'e',
       0,
       {{"", std::string(46, 'n'), "", ""}, {"", std::string(12, 'm') + "錠", "1", "1"}}},
      {"a blank at byte 48 is past it",
       {std::string(47, 'n') + " " + std::string(11, 'm') + "T", " 1"},
       'e',
       0,
       {{"", std::string(47, 'n') + " ", "", ""}, {"", std::string(11, 'm') + "錠", "1", "1"}}},
      {"and never halves a character",
       {"(" + kana, " 1"},
       'i',
       0,
       {{"", "(" + std::string(46, 'k'), "", ""}, {"", "ア" + std::string(10, 'k'), "1", "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ItemBlocks blocks(c.texts, {});
    EXPECT_EQ(Render(blocks, c.letter, c.count), c.rows) << c.what;
  }
}

// The letter alone switches these rules on: 'a' for guidance, 'i' for tests, 'x' for imaging. Some
// cases repeat a text under another letter to show that the rule does not leak.
TEST(RenderItemLines, SectionRules) {
  // 20 characters: 40 bytes in the host's Shift-JIS.
  const std::string guidance40 = "特定疾患療養管理料と長い名前の指導料です";
  // A word break in a test name is two non-blank bytes, one blank and one more non-blank byte. For
  // imaging, fields from the third on become a film row. The film then takes the amount line, and
  // the name takes the line after it: " 210" and "287" give 287 to the name and 210 to the film.
  // Without a film the name takes 210 itself.
  const LinesCase cases[] = {
      {"guidance (特) line",
       {"特定疾患療養管理料(特)  診療所", " 225"},
       'a',
       0,
       {{"", "特定疾患療養管理料（診療所）", "225", "1"}}},
      {"guidance cut to 30 bytes",
       {guidance40, " 1"},
       'a',
       0,
       {{"", "特定疾患療養管理料と長い名前の", "1", "1"}}},  // 15 characters
      {"guidance cut on a character boundary",
       {"x" + guidance40, " 1"},
       'a',
       0,
       {{"", "x特定疾患療養管理料と長い名前", "1", "1"}}},  // 1 + 28 bytes
      {"guidance has no unit rule", {"指導 3T", " 1"}, 'a', 0, {{"", "指導 3T", "1", "1"}}},
      {"test count", {"尿一般", " 26"}, 'i', 3, {{"", "尿一般", "26", "3"}}},
      {"other letters ignore the count", {"尿一般", " 26"}, 'e', 3, {{"", "尿一般", "26", "1"}}},
      {"a test word break skips the unit rule",
       {"ab cd 3T", " 5"},
       'i',
       0,
       {{"", "ab cd 3T", "5", "1"}}},
      {"a word break at the first byte", {"ab cT", " 5"}, 'i', 0, {{"", "ab cT", "5", "1"}}},
      {"two blanks are no word break", {"x  cT", " 5"}, 'i', 0, {{"", "x  c錠", "5", "1"}}},
      {"a word break needs a byte after the blank", {"ab ", " 5"}, 'i', 0, {{"", "ab", "5", "1"}}},
      {"guidance (特) needs two blanks", {"X(特) Y", " 1"}, 'a', 0, {{"", "X(特) Y", "1", "1"}}},
      {"a blank after one byte is no word break",
       {"a c 3T", " 5"},
       'i',
       0,
       {{"", "a c 3錠", "5", "1"}}},
      {"imaging: four fields",
       {"胸部 単純 大角 1枚", " 210", "287"},
       'x',
       0,
       {{"", "胸部 単純", "287", "1"}, {"", "フィルム大角 1枚", "210", "1"}}},
      {"imaging: three fields",
       {"胸部 単純 大角", " 210", "287"},
       'x',
       0,
       {{"", "胸部 単純 大角", "287", "1"}, {"", "フィルム大角", "210", "1"}}},
      {"imaging: five fields stay whole",
       {"a b c d e", " 210", "287"},
       'x',
       0,
       {{"", "a b c d e", "287", "1"}, {"", "フィルムc d e", "210", "1"}}},
      {"imaging: two fields have no film",
       {"胸部 単純", " 210", "287"},
       'x',
       0,
       {{"", "胸部", "210", "1"}}},
      {"imaging: the film stays set for later lines",
       {"a b c d", "e f", " 9x", "77"},
       'x',
       0,
       {{"", "a b", "", ""}, {"", "e f", "77", "1"}, {"", "フィルムc d", "9x", "1"}}},
      {"imaging without an amount line",
       {"a b c d", "*z"},
       'x',
       0,
       {{"", "a b", "", ""}, {"", "フィルムc d", "*z", "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ItemBlocks blocks(c.texts, {});
    EXPECT_EQ(Render(blocks, c.letter, c.count), c.rows) << c.what;
  }
}

// An item whose text starts at its amount line has no row of its own: its points would replace
// those of the item above (or land above the first row). It is an error naming the line instead.
TEST(RenderItemLines, AnItemThatStartsAtItsAmountLineIsAnErrorAndLeavesTheRowAboveAlone) {
  // Position 2 is an amount line, and position 3 a comment that is skipped on the way to the
  // amount at 4. The message names the amount line reached, hence 32 and 34.
  const ItemBlocks blocks({"first", " 10", " 20", "*comment", " 30"}, {});
  RecordedGrid grid;
  StatementWriter writer(grid);
  // The first item ends at " 10", so its row is complete and is the one a stray amount would
  // overwrite. The same writer must serve the later calls for that to show.
  RenderItemLines(blocks.Source(), 0, writer, 'e', 0);
  for (int start : {2, 3}) {
    SCOPED_TRACE(start);
    EXPECT_EQ(
        testing::LoadErrorOf([&] { RenderItemLines(blocks.Source(), start, writer, 'e', 0); }),
        "meistemp の " + std::to_string(start == 2 ? 32 : 34) +
            " 行目 (項目テキスト): 項目の名前の行がなく、金額の行から始まっています");
  }
  EXPECT_EQ(grid.Rows(), (std::vector<GridRow>{{"", "first", "10", "1"}}));
  EXPECT_EQ(grid.cells.count({2, -1}), 0u);  // nothing above the first row is written
}

TEST(RenderItemLines, MalformedItemTextsAreErrors) {
  // The last case fails only because its third and fourth fields set a film, which makes a points
  // line after the amount necessary.
  const std::pair<TextList, std::string> cases[] = {
      {{"name", "", " 1"}, "meistemp の 31 行目 (項目テキスト): 項目の行が空です"},
      {{"name", " "}, "meistemp の 31 行目 (項目テキスト): 金額の行に金額がありません"},
      {{"a b c d", " 210"},
       "meistemp の 31 行目 (項目テキスト): 画像の金額の行の後に点数の行がありません"},
  };
  for (const auto& [texts, message] : cases) {
    SCOPED_TRACE(message);
    const ItemBlocks blocks(texts, {});
    EXPECT_EQ(testing::LoadErrorOf([&] { Render(blocks, 'x'); }), message);
  }
  // Start positions just past the end and before the beginning must both raise a LoadError instead
  // of reading outside the texts. The wording is left open here.
  const ItemBlocks blocks({"only"}, {});
  EXPECT_NE(testing::LoadErrorOf([&] { Render(blocks, 'e', 0, 1); }), testing::kNoError);
  EXPECT_NE(testing::LoadErrorOf([&] { Render(blocks, 'e', 0, -1); }), testing::kNoError);
}

}  // namespace
}  // namespace meisaisho
