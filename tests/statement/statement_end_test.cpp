/*
 * Checks that StatementEnd gives the number of rows before the first empty item name, or the full
 * row count when every row is named. Names reach it through a callback, one row at a time.
 */
#include "statement/statement_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meisaisho {
namespace {

struct EndCase {
  const char* What;
  std::vector<std::string> ItemNames;  // from row 0
  int End;
};

class StatementEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(StatementEndTest, EndsAtTheFirstRowWithoutAnItemName) {
  const EndCase& c = GetParam();
  const int rows = static_cast<int>(c.ItemNames.size());
  // at() throws for a row outside the list, so asking past the count fails the test.
  EXPECT_EQ(
      StatementEnd(rows, [&](int row) { return c.ItemNames.at(static_cast<std::size_t>(row)); }),
      c.End);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StatementEndTest,
    ::testing::Values(EndCase{"no rows at all", {}, 0}, EndCase{"one row", {"再診料"}, 1},
                      EndCase{"every row named", {"再診料", "処方料"}, 2},
                      EndCase{"a gap ends it, whatever follows", {"再診料", "", "処方料"}, 1},
                      EndCase{"an empty first row: no statement", {"", "再診料"}, 0},
                      EndCase{"a blank is a name", {" ", ""}, 1}),
    [](const ::testing::TestParamInfo<EndCase>& info) {
      // Test names allow no blanks, so What cannot serve here.
      return "case" + std::to_string(info.index);
    });

}  // namespace
}  // namespace meisaisho
