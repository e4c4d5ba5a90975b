#include "decoder/code_scan.h"

#include <gtest/gtest.h>

#include "support/recorders.h"

#include "support/shift_jis.h"

namespace meisaisho {
namespace {

using testing::RecordedGrid;

// A code line whose stream, from byte 10 on, is the given text.
std::string CodeLine(const std::string& stream) {
  return "!234567890" + stream + "\n";
}

SectionLists Scan(const std::string& stream, RecordedGrid& grid) {
  StatementWriter writer(grid);
  return ScanCodeLine(Cp932View(CodeLine(stream)), false, writer);
}

SectionLists Scan(const std::string& stream) {
  RecordedGrid grid;
  return Scan(stream, grid);
}

struct ScanCase {
  std::string stream;
  Section section;
  TextList entries;
};

TEST(ScanCodeLine, CutsCodesIntoTheirSectionLists) {
  const ScanCase cases[] = {
      {"#a1:23#b2?", Section::Guidance, {"a1:23"}},
      {"#a1:23#b2?", Section::Prescriptions, {"b2"}},
      {"#aa1", Section::Guidance, {"a1"}},
      {"#a1a2", Section::Guidance, {"a1", "a2"}},
      {"#m1$2%", Section::Injections, {"m12"}},
      {"#i1i2$", Section::Tests, {"i1", "i2$"}},             // the second fragment keeps '$'
      {"#i1i2i3#i4", Section::Tests, {"i1", "i2i3", "i4"}},  // and no further stop letter
      {"#c1?", Section::Prescriptions, {"c1"}},
      {"#c1#B2?", Section::Prescriptions, {"B2"}},  // a prescription form drops drugs
      {"#s1p2?", Section::Prescriptions, {"s1", "p2"}},
      {"#p1*7;:11#p2*7;:11?x#G#c3*1;:8", Section::Prescriptions, {"p1*7;:11", "p2*7;:11"}},
      {"#w13#bb02:42", Section::Prescriptions, {"w13", "b02:42"}},
      {"#B1B2B3?", Section::Prescriptions, {"B1", "B2B3"}},
      {"#w1w2", Section::Prescriptions, {"w1", "w2"}},
      {"#h1:5#t2:3#o4:9#x1:210", Section::HomeCare, {"h1:5"}},
      {"#h1:5#t2:3#o4:9#x1:210", Section::Treatment, {"t2:3"}},
      {"#h1:5#t2:3#o4:9#x1:210", Section::Surgery, {"o4:9"}},
      {"#h1:5#t2:3#o4:9#x1:210", Section::Imaging, {"x1:210"}},
      {"#q1:1#v2:2", Section::Injections, {"q1:1", "v2:2"}},
      {"#z9#k3", Section::Other, {"z9", "k3"}},
      {"#zz$%9", Section::Other, {"zz$%9"}},  // kept as it stands
      {"#A1#d2#y3", Section::Other, {"A1", "d2", "y3"}},
      {"#a1?#a2#G#a3", Section::Guidance, {"a1", "a3"}},  // '#a2' lies in the passage
      {"#a1?#a2#a3", Section::Guidance, {"a1"}},          // no "#G": the scan ends
      {"#a1#", Section::Guidance, {"a1"}},                // a last '#' starts no code
      {"#a" + std::string(40, '7'), Section::Guidance, {"a" + std::string(40, '7')}},  // no cut
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stream);
    EXPECT_EQ(Scan(c.stream)[c.section], c.entries) << c.stream;
  }
}

TEST(ScanCodeLine, SomeStreamsFillNoList) {
  for (const std::string stream : {"#G1#K2#l3", "no codes here", "?#a1#b2:3"}) {
    SCOPED_TRACE(stream);
    const SectionLists lists = Scan(stream);
    for (const FragmentList& list : lists.Lists)
      EXPECT_EQ(list, TextList{}) << stream;
  }
}

TEST(ScanCodeLine, TheStreamStartsAtByte10) {
  RecordedGrid grid;
  StatementWriter writer(grid);
  SectionLists lists = ScanCodeLine(Cp932View("!#a1#a2#a3\n"), false, writer);
  EXPECT_EQ(lists[Section::Guidance], TextList{});
  lists = ScanCodeLine(Cp932View("!#a1#a2#a3#b4:5\n"), false, writer);
  EXPECT_EQ(lists[Section::Guidance], TextList{});
  EXPECT_EQ(lists[Section::Prescriptions], TextList{"b4:5"});
}

TEST(ScanCodeLine, StopsAtTheLineFeed) {
  RecordedGrid grid;
  StatementWriter writer(grid);
  EXPECT_EQ(ScanCodeLine(Cp932View("!234567890#z1\n"), false, writer)[Section::Other],
            TextList{"z1"});
  EXPECT_EQ(ScanCodeLine(Cp932View("!234567890#z1"), false, writer)[Section::Other],
            TextList{"z1"});
}

TEST(ScanCodeLine, ADoubleByteLetterGoesToTheOtherList) {
  // "＃" is no '#'; after a '#', the first byte of "ア" is an unknown letter.
  // The lists keep the code line's own bytes.
  EXPECT_EQ(Scan(testing::ShiftJis("#ア1"))[Section::Other], TextList{testing::ShiftJis("ア1")});
}

TEST(ScanCodeLine, WithoutCodesWritesNoRow) {
  RecordedGrid grid;
  StatementWriter writer(grid);
  ScanCodeLine(Cp932View(CodeLine("12:34 no hash")), false, writer);
  EXPECT_TRUE(grid.cells.empty());
  EXPECT_EQ(writer.CurrentRow(), 0);
}

TEST(ScanCodeLine, OddBytesAreCutLikeAnyOther) {
  const ScanCase cases[] = {
      {std::string("#\0#a\0", 5), Section::Other, {std::string(1, '\0')}},
      {std::string("#\0#a\0", 5), Section::Guidance, {std::string("a\0", 2)}},
      {"#", Section::Other, {}},
      {"?", Section::Other, {}},
      {"#?", Section::Other, {"?"}},      // a '?' as the letter is a letter, not a passage
      {"##a1", Section::Other, {"#a1"}},  // so is a second '#'; its body is then passed over
      {"##a1", Section::Guidance, {}},
      {"#c", Section::Prescriptions, {}},
      {"#a", Section::Guidance, {"a"}},
      {"#aa", Section::Guidance, {"a"}},
      {std::string(3000, '#'), Section::Other, TextList(1500, "#")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stream.substr(0, 20));
    EXPECT_EQ(Scan(c.stream)[c.section], c.entries) << c.stream.substr(0, 20);
  }
}

TEST(CollectFragment, ReturnsTheLastByteItConsumed) {
  FragmentList list;
  const std::string text = "#a1a2#b";
  EXPECT_EQ(CollectFragment(text, list, 1, 'a'), 4u);  // the byte before the '#'
  EXPECT_EQ(list, (TextList{"a1", "a2"}));
  list = FragmentList();
  EXPECT_EQ(CollectFragment("#a12", list, 1, 'a'), 3u);  // the line's last byte
}

}  // namespace
}  // namespace meisaisho
