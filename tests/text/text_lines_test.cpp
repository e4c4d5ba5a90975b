/*
 * Checks that bytes are split into lines as a text-mode read would give them, each keeping its
 * line feed, and that the feed can then be dropped. The split cases run through one helper that
 * reads to the end.
 */
#include "text/text_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace meisaisho {
namespace {

std::vector<std::string> AllLines(std::string_view bytes) {
  TextLines lines(bytes);
  std::vector<std::string> all;
  while (auto line = lines.Next())
    all.push_back(*line);
  // The call that finds no more lines must not count. An empty line comes back as its line feed,
  // so it does not end the loop.
  EXPECT_EQ(lines.LinesRead(), static_cast<int>(all.size()));
  return all;
}

TEST(TextLines, SplitsLikeATextModeRead) {
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"\n", {"\n"}},
      {"a\r\nb\r\n", {"a\n", "b\n"}},
      {"a\nb", {"a\n", "b"}},    // a last line without its line feed counts
      {"a\rb\r\n", {"a\rb\n"}},  // only the CR of a CR LF goes
      {"a\r\r\n", {"a\r\n"}},
      {"\r", {"\r"}},
      {std::string("x\0y\n", 4), {std::string("x\0y\n", 4)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(AllLines(c.bytes), c.lines) << c.bytes;
  }
}

TEST(TextLines, ReadsALongLineWhole) {
  const std::string longLine(5000, 'x');
  EXPECT_EQ(AllLines(longLine + "\r\nz\r\n"), (std::vector<std::string>{longLine + "\n", "z\n"}));
}

TEST(TextLines, LineTextDropsOnlyTheLineFeed) {
  EXPECT_EQ(LineText("ab\n"), "ab");
  EXPECT_EQ(LineText("ab"), "ab");
  EXPECT_EQ(LineText("\n"), "");
}

}  // namespace
}  // namespace meisaisho
