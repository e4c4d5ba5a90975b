/*
 * Checks how collected section entries become statement rows, and how repeated test entries are
 * grouped. An entry such as "i2:21" holds a letter, an item number and, after ':' or ';', an
 * amount. The number picks the nth index line of that letter, and that line's own number is the
 * text where the item begins: i2 is the second i line, "i10", so text 10, 末梢血液. Lists go through
 * RenderSections and a StatementWriter into a RecordedGrid, whose rows hold title, name, amount
 * and count; a section's title stands on its first row alone. MergeTestEntries is also compared
 * with a slower reference on random lists.
 */
#include "decoder/sections.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <random>

#include "support/item_blocks.h"
#include "support/load_errors.h"
#include "text/load_error.h"

namespace meisaisho {
namespace {

using testing::GridRow;
using testing::ItemBlocks;
using testing::RecordedGrid;

// Item texts of one name line and one amount line each; index lines name them by letter.
const ItemBlocks kBlocks(
    {
        "",  // 0
        "指導料",
        " 225",  // 1 a1
        "静脈内注射",
        " 37",  // 3 m1, v1
        "筋肉内注射",
        " 25",                // 5 q1
        "ビタミン注射液 1A",  // 7 the q1 drug line
        "尿一般",
        " 26",  // 8 i1
        "末梢血液",
        " 21",  // 10 i2
        "処置1",
        " 35",  // 12 t1
        "手術1",
        " 530",  // 14 o1
        "撮影 単純 大角 1枚",
        " 210",
        "287",  // 16 x1
        "その他1",
        " 100",  // 19 y1
        "在宅1",
        " 650",  // 21 h1
        "検査50",
        " 9",  // 23 i3
    },
    {"a1", "m3", "v3", "q5", "i8", "i10", "t12", "o14", "x16", "y19", "h21", "i23"});

// Fills firstRow rows through the same writer before the sections, then returns the rows from
// firstRow on, so an expectation lists section rows alone even when the sections start further
// down the grid.
std::vector<GridRow> Render(SectionLists lists, int firstRow = 0) {
  RecordedGrid grid;
  StatementWriter writer(grid);
  for (int row = 0; row < firstRow; ++row)
    writer.AddNameRow("basic");
  RenderSections(kBlocks.Source(), lists, writer);
  return grid.Rows(firstRow);
}

// Sections not named here keep their empty default lists. Naming a section twice would keep the
// later list, since the entries are assigned, not appended.
SectionLists With(std::initializer_list<std::pair<Section, TextList>> entries) {
  SectionLists lists;
  for (const auto& [section, list] : entries)
    lists[section] = list;
  return lists;
}

TEST(RenderSections, WritesEachNonEmptySectionInOrderUnderItsTitle) {
  // The sections are named out of order on purpose: the expected rows can then get their order
  // from the rendering, not from the order of filling.
  const SectionLists lists = With({{Section::Other, {"y1:100"}},
                                   {Section::Imaging, {"x1:210"}},
                                   {Section::Tests, {"i1:26"}},
                                   {Section::Surgery, {"o1:530"}},
                                   {Section::Treatment, {"t1:35"}},
                                   {Section::Injections, {"m1:32"}},
                                   {Section::HomeCare, {"h1:650"}},
                                   {Section::Guidance, {"a1:225"}},
                                   {Section::Prescriptions, {"b0:42"}}});
  // One entry can give two rows with amounts from different places: m1:32 gives 37 from the item's
  // amount line and 32 from the entry. The imaging item splits its name line over two rows, with
  // 287 taken from its third line. "b0:42" has no index line and still gets a row, under a set
  // name.
  EXPECT_EQ(Render(lists), (std::vector<GridRow>{
                               {"指導管理", "指導料", "225", "1"},
                               {"在宅", "在宅1", "650", "1"},
                               {"処方", "処方料", "42", "1"},
                               {"注射", "静脈内注射", "37", "1"},
                               {"", "注射手技料", "32", "1"},
                               {"処置", "処置1", "35", "1"},
                               {"手術", "手術1", "530", "1"},
                               {"検査", "尿一般", "26", "1"},
                               {"画像診断", "撮影 単純", "287", "1"},
                               {"", "フィルム大角 1枚", "210", "1"},
                               {"その他", "その他1", "100", "1"},
                           }));
}

TEST(RenderSections, EmptySectionsWriteNothingAndRowsFollowTheBasicFees) {
  const SectionLists lists = With({{Section::Guidance, {"a1:225"}}, {Section::Tests, {"i2:21"}}});
  EXPECT_EQ(Render(lists, 2), (std::vector<GridRow>{{"指導管理", "指導料", "225", "1"},
                                                    {"検査", "末梢血液", "21", "1"}}));
}

TEST(RenderSections, InjectionsAddATechniqueOrDrugRow) {
  // v1 and m1 share text 3, so both give 静脈内注射 with 37. The q1 drug name is cut at its blank,
  // "ビタミン注射液 1A" to "ビタミン注射液", and its amount is the entry's 18.
  const SectionLists lists = With({{Section::Injections, {"m1:32", "v1;5", "q1:18"}}});
  EXPECT_EQ(Render(lists), (std::vector<GridRow>{
                               {"注射", "静脈内注射", "37", "1"},
                               {"", "注射手技料", "32", "1"},
                               {"", "静脈内注射", "37", "1"},
                               {"", "注射手技料", "v1;5", "1"},  // no ':': the whole entry
                               {"", "筋肉内注射", "25", "1"},
                               {"", "ビタミン注射液", "18", "1"},
                           }));
}

TEST(RenderSections, TestsAreMergedAndFeesGetTheirNames) {
  // Merging compares the first three bytes: the three "i1:26" become one row with count 3.
  // "i-2;21" has the key "i-2", not "i2:", so it stays a separate row although it finds the same
  // item.
  const SectionLists lists = With(
      {{Section::Tests,
        {"i1:26", "i41:18", "i2:21", "i1:26", "i-2;21", "i43:125", "i41:18", "i1:26", "i3:9"}}});
  EXPECT_EQ(Render(lists), (std::vector<GridRow>{
                               {"検査", "尿一般", "26", "3"},
                               {"", "採血料", "18X2", "1"},  // a merged fee keeps the "X2"
                               {"", "末梢血液", "21", "1"},
                               {"", "末梢血液", "21", "1"},  // "i-2" differs in its first bytes
                               {"", "血液判断料", "125", "1"},
                               {"", "検査50", "9", "1"},
                           }));
}

TEST(RenderSections, TestCodesAbove48AreItemsLikeTheOthers) {
  // Forty-eight index lines point to text 1 and the 49th to text 3, so i49 must reach 検査49. Its
  // row shows 6 from the item's amount line, not the 5 in the entry.
  TextList index(48, "i1");
  index.push_back("i3");
  const ItemBlocks blocks({"", "検査1", " 5", "検査49", " 6"}, index);
  SectionLists lists = With({{Section::Tests, {"i49:5", "i40:5"}}});
  RecordedGrid grid;
  StatementWriter writer(grid);
  RenderSections(blocks.Source(), lists, writer);
  EXPECT_EQ(grid.Rows(),
            (std::vector<GridRow>{{"検査", "検査49", "6", "1"}, {"", "検査1", "5", "1"}}));
}

TEST(RenderSections, TestCodes41To48AreTheJudgementAndCollectionFees) {
  const std::pair<const char*, const char*> cases[] = {
      {"i41:1", "採血料"},        {"i42:1", "尿判断料"},      {"i43:1", "血液判断料"},
      {"i44:1", "生化学1判断料"}, {"i45:1", "生化学2判断料"}, {"i46:1", "免疫判断料"},
      {"i47:1", "微生物判断料"},  {"i48;1", "病理判断料"},
  };
  for (const auto& [entry, name] : cases) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(Render(With({{Section::Tests, {entry}}})),
              (std::vector<GridRow>{{"検査", name, "1", "1"}}))
        << entry;
  }
  // ':' is the test code's separator before ';': "41;3" is no code.
  EXPECT_THROW(Render(With({{Section::Tests, {"i41;3:5"}}})), LoadError);
}

TEST(MergeTestEntries, TheFirstEightAbsorbEqualEntriesAnywhereLater) {
  // The key is three bytes long, so "i12:1" absorbs "i123:2", and "i1:26" absorbs "i1:99" while
  // keeping its own amount. Entries shorter than that are compared whole, the empty one included.
  const struct {
    TextList before;
    TextList after;
  } cases[] = {
      {{"i1:26", "i2:21", "i1:26"}, {"i1:26X2", "i2:21"}},
      {{"i1:26", "a", "b", "c", "d", "i1:99"}, {"i1:26X2", "a", "b", "c", "d"}},
      {{"i12:1", "i123:2"}, {"i12:1X2"}},
      {{"i1", "i1", "i1"}, {"i1X3"}},
      {{"", ""}, {"X2"}},
      {{"i0", "i1", "i2", "i3", "i4", "i5", "i6", "i7", "i8:1", "i9", "i8:2"},
       {"i0", "i1", "i2", "i3", "i4", "i5", "i6", "i7", "i8:1", "i9", "i8:2"}},  // 8 and on stay
      {{"i0", "i1", "i2", "i3", "i4", "i5", "i6", "i7", "i0"},
       {"i0X2", "i1", "i2", "i3", "i4", "i5", "i6", "i7"}},
      {{"i5", "i5", "i1", "i2", "i3", "i4", "i6", "i7", "i8:1", "i8:2"},
       {"i5X2", "i1", "i2", "i3", "i4", "i6", "i7", "i8:1", "i8:2"}},  // the ninth as collected
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.front());
    FragmentList tests = c.before;
    MergeTestEntries(tests);
    EXPECT_EQ(tests, c.after) << c.before.front();
  }
  // Ten equal entries reach past the eighth place and need a count of two digits.
  FragmentList ten = TextList(10, "i1:1");
  MergeTestEntries(ten);
  EXPECT_EQ(ten, TextList{"i1:1X10"});
}

// The merge as it was first written, erasing each absorbed entry on its own: the reference for
// the single pass, which must give the very same lists.
void MergeByErasing(TextList& tests) {
  auto key = [](const std::string& entry) { return std::string_view(entry).substr(0, 3); };
  // Holds the current positions of the entries that began among the first eight. With a shorter
  // list the spare slots stay 0, which no erase below touches, because later is at least 1.
  std::array<std::size_t, 8> absorbers{};
  const std::size_t absorberCount = std::min<std::size_t>(8, tests.size());
  for (std::size_t i = 0; i < absorberCount; ++i)
    absorbers[i] = i;
  for (std::size_t a = 0; a < absorberCount; ++a) {
    const std::size_t at = absorbers[a];
    // An entry already absorbed by an earlier one absorbs nothing itself.
    if (at == std::string::npos) continue;
    const std::string absorberKey(key(tests[at]));
    std::size_t absorbed = 0;
    // The step is left out of the loop header: after an erase the next entry has moved into this
    // position and must be compared too.
    for (std::size_t later = at + 1; later < tests.size();) {
      if (key(tests[later]) != absorberKey) {
        ++later;
        continue;
      }
      tests.erase(tests.begin() + static_cast<std::ptrdiff_t>(later));
      ++absorbed;
      // Positions behind the erased entry move down by one, so the absorbers stay the original
      // first eight. In "i5", "i5", "i1" and so on, "i8:1" moves up to eighth place but does not
      // become an absorber.
      for (std::size_t& other : absorbers) {
        if (other == later) {
          other = std::string::npos;
        } else if (other != std::string::npos && other > later) {
          --other;
        }
      }
    }
    // The absorber counts itself, hence the + 1. The suffix is added after its search has ended,
    // so "i1" can become "i1X2" without matching a separate "i1X".
    if (absorbed > 0) tests[at] += "X" + std::to_string(absorbed + 1);
  }
}

TEST(MergeTestEntries, GivesWhatErasingEntryByEntryGaveOnRandomLists) {
  const char* const pool[] = {"i1:26", "i1:99", "i2:21", "i12:1", "i123:2", "i1",   "",
                              "i4",    "i5:3",  "i41:5", "X",     "i1X",    "i7:7", "i8;2"};
  // A fixed seed and the engine's raw values give the same lists on every run, so a reported round
  // can be reproduced.
  std::mt19937 random(20261216);
  for (int round = 0; round < 3000; ++round) {
    // Lengths run from 0 to 23, covering the empty list, lists shorter than eight and lists with
    // entries beyond the absorbers.
    TextList tests(random() % 24);
    for (std::string& entry : tests)
      entry = pool[random() % std::size(pool)];
    TextList expected = tests;
    MergeByErasing(expected);
    FragmentList merged = tests;
    MergeTestEntries(merged);
    ASSERT_EQ(merged, expected) << "round " << round;
  }
}

TEST(TestCount, ReadsTheGroupSizeAfterTheFirstX) {
  // 0 means no group size was read; a plain "i1:26" is still rendered with count 1. Digits
  // followed by a letter, as in "X3a", also give 0.
  const std::pair<const char*, int> cases[] = {
      {"i1:26", 0}, {"i1:26X2", 2}, {"i1:26X12", 12}, {"i1X:26X3", 0}, {"i1:2X3a", 0},
  };
  for (const auto& [entry, count] : cases) {
    EXPECT_EQ(TestCount(kBlocks.Source(), Cp932View(entry)), count) << entry;
  }
  // Nothing after the X, or a letter directly after it, is an error and not a count of 0.
  for (const char* entry : {"i1:26X", "i1:2Xa"}) {
    EXPECT_THROW(TestCount(kBlocks.Source(), Cp932View(entry)), LoadError) << entry;
  }
}

TEST(RenderSections, MalformedEntriesEndTheRenderingKeepingEarlierRows) {
  // Every case begins with a valid entry, so the failure comes on the second one, after a row has
  // been written.
  const std::pair<SectionLists, std::string> cases[] = {
      {With({{Section::Tests, {"i1:26", "i7"}}}),
       "meistemp の 80 行目 (コード行) の項目 'i7': 検査の番号の後に ':' も ';' もありません"},
      {With({{Section::Tests, {"i1:26", "ix:1"}}}), "'x' は数値ではありません"},
      {With({{Section::Tests, {"i1:26", "i:1"}}}), "'' は数値ではありません"},
      {With({{Section::Tests, {"i1:26", "i2:1X"}}}),
       "meistemp の 80 行目 (コード行) の項目 'i2:1X': 'X' の後に回数がありません"},
      {With({{Section::Guidance, {"a1:1", "a2:1"}}}),
       "meistemp の 80 行目 (コード行) の項目 'a2:1': 項目索引にこの項目がありません"},
  };
  for (const auto& [lists, message] : cases) {
    RecordedGrid grid;
    StatementWriter writer(grid);
    SectionLists copy = lists;
    EXPECT_EQ(testing::LoadErrorOf([&] { RenderSections(kBlocks.Source(), copy, writer); }),
              message);
    EXPECT_EQ(grid.Rows().size(), 1u) << message;  // the first item's row stays
  }
}

TEST(RenderSections, AQInjectionsDrugLineFollowsItsFirstLineThatBeginsWithABlank) {
  // A note line counts too, so here the amount line is taken for the drug line; a drug line that
  // begins with its blank is not cut.
  const ItemBlocks blocks({"注射", " (注)", " 25", "薬 1A"}, {"q0"});
  SectionLists lists = With({{Section::Injections, {"q1:18"}}});
  RecordedGrid grid;
  StatementWriter writer(grid);
  RenderSections(blocks.Source(), lists, writer);
  // The two lookups differ: the first row's amount passes over the note and finds 25, while the
  // drug line is simply the line after the note, " 25", paired with the entry's 18.
  EXPECT_EQ(grid.Rows(),
            (std::vector<GridRow>{{"注射", "注射", "25", "1"}, {"", " 25", "18", "1"}}));
}

TEST(RenderSections, AQInjectionNeedsItsDrugLine) {
  const std::pair<TextList, std::string> cases[] = {
      {{"注射", "*c", "", " 25", "薬"}, "meistemp の 32 行目 (項目テキスト): 項目の行が空です"},
      {{"注射", "*c"}, "meistemp の 80 行目 (コード行) の項目 'q1:1': 注射の金額の行がありません"},
      {{"注射", " 25"},
       "meistemp の 31 行目 (項目テキスト): 注射の金額の行の後に薬剤の行がありません"},
  };
  for (const auto& [texts, message] : cases) {
    const ItemBlocks blocks(texts, {"q0"});
    SectionLists lists = With({{Section::Injections, {"q1:1"}}});
    RecordedGrid grid;
    StatementWriter writer(grid);
    EXPECT_EQ(testing::LoadErrorOf([&] { RenderSections(blocks.Source(), lists, writer); }),
              message);
  }
}

}  // namespace
}  // namespace meisaisho
