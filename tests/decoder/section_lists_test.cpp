#include "decoder/section_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoder/code_scan.h"
#include "support/allocation_count.h"
#include "support/recorders.h"

namespace meisaisho {
namespace {

TEST(FragmentList, GivesBackEveryFragmentInOrder) {
  const std::vector<TextList> cases = {
      {},
      {"a1:225"},
      {"", "", "x"},
      {"#", "#", "#", "z", "#", "#"},
      {"i1:26", "i1:26", "i1:2", "i1:26"},
      {std::string(63, 'a'), std::string(64, 'b'), std::string(127, 'c'), std::string(128, 'd')},
      {std::string(16384, 'e'), std::string(16384, 'e'), "f"},
      {std::string("\0\x80\xFF", 3), std::string("\x01", 1), std::string("\x01", 1)},
      TextList(300, "y"),
  };
  for (const TextList& fragments : cases) {
    SCOPED_TRACE(::testing::PrintToString(fragments));
    FragmentList list;
    for (const std::string& fragment : fragments)
      list.push_back(fragment);
    EXPECT_EQ(list.size(), fragments.size());
    EXPECT_EQ(list.empty(), fragments.empty());
    const std::vector<std::string> read(list.begin(), list.end());
    EXPECT_EQ(read, fragments);
    EXPECT_EQ(list, fragments);
    EXPECT_EQ(list, FragmentList(fragments));
  }
  EXPECT_FALSE((FragmentList{"a", "a"} == TextList{"a"}));
  EXPECT_FALSE((FragmentList{"a", "a"} == TextList{"a", "b"}));
  EXPECT_FALSE((FragmentList{"ab"} == FragmentList{"a", "b"}));
}

// A damaged code line of millions of one-byte codes: its lists take about the line's own size,
// not a string of their own for each fragment.
TEST(FragmentList, ALongLineOfShortCodesTakesAboutItsOwnSize) {
  const struct {
    const char* What;
    std::string Codes;
  } cases[] = {
      {"codes of one byte, each other than the one before", "#z#y"},
      {"one code over and over", "#"},
      {"test codes", "#i1#i2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::string line = "!234567890";
    while (line.size() < (4u << 20))
      line += c.Codes;
    line += "\n";
    testing::RecordedGrid grid;
    StatementWriter writer(grid);
    testing::AllocationCount count;
    const SectionLists lists = ScanCodeLine(Cp932View(line), false, writer);
    const std::size_t allocated = count.Bytes();
    std::size_t fragments = 0;
    for (const FragmentList& list : lists.Lists)
      fragments += list.size();
    EXPECT_GT(fragments, line.size() / 4) << c.What;  // a fragment from every few bytes
    // The list's buffer as it grew, each piece twice the one before: a string per fragment
    // took over thirty times the line.
    EXPECT_LT(allocated, 4 * line.size()) << c.What;
  }
}

}  // namespace
}  // namespace meisaisho
