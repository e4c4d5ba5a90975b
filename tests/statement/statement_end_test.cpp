#include "statement/statement_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meisaisho {
namespace {

struct EndCase {
  const char* What;
  std::vector<std::string> ItemNames;  // row 0 is the header's
  int End;
};

class StatementEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(StatementEndTest, EndsAtTheFirstRowWithoutAnItemName) {
  const EndCase& c = GetParam();
  const int rows = static_cast<int>(c.ItemNames.size());
  EXPECT_EQ(
      StatementEnd(rows, [&](int row) { return c.ItemNames.at(static_cast<std::size_t>(row)); }),
      c.End);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StatementEndTest,
    ::testing::Values(EndCase{"only the header", {"項目名"}, 1}, EndCase{"no rows at all", {}, 1},
                      EndCase{"every row named", {"項目名", "再診料", "処方料"}, 3},
                      EndCase{
                          "a gap ends it, whatever follows", {"項目名", "再診料", "", "処方料"}, 2},
                      EndCase{"an empty first row: no statement", {"項目名", "", "再診料"}, 1},
                      EndCase{"a blank is a name", {"項目名", " ", ""}, 2}),
    [](const ::testing::TestParamInfo<EndCase>& info) {
      return "case" + std::to_string(info.index);
    });

}  // namespace
}  // namespace meisaisho
