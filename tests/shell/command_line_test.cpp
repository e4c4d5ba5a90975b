/*
 * Runs argument lists through ParseCommandLine and checks the mode, folder and automatic-print
 * flag that come back. One table holds the cases and one loop asserts them, so a new rule for the
 * arguments needs only a new row.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace meisaisho {
namespace {

using Mode = CommandLine::Mode;

TEST(ParseCommandLine, DumpAndTheWindowsOwnArguments) {
  const struct {
    std::vector<std::string> arguments;
    Mode mode;
    std::string folder;
    bool autoPrint;
  } cases[] = {
      {{"--dump"}, Mode::Dump, ".", false},
      {{"--dump", "--dir", "visit"}, Mode::Dump, "visit", false},
      {{"--dir", "visit", "--dump"}, Mode::Dump, "visit", false},
      {{}, Mode::Window, ".", false},
      {{"auto"}, Mode::Window, ".", true},
      {{"AUTO"}, Mode::Window, ".", false},
      {{"autox"}, Mode::Window, ".", false},
      {{"x", "auto"}, Mode::Window, ".", false},
      {{"--dump", "--dir"}, Mode::UsageError, ".", false},
      {{"--dir", "x"}, Mode::UsageError, "x", false},
      {{"--dump", "auto"}, Mode::UsageError, ".", false},
  };
  for (const auto& c : cases) {
    const CommandLine command = ParseCommandLine(c.arguments);
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(command.RunMode, c.mode) << shown;
    // For a usage error the row's folder and autoPrint go unchecked and only some error text is
    // required; the "x" in the row for "--dir x" asserts nothing.
    if (c.mode != Mode::UsageError) {
      EXPECT_EQ(command.Folder, c.folder) << shown;
      EXPECT_EQ(command.AutoPrint, c.autoPrint) << shown;
    } else {
      EXPECT_FALSE(command.Error.empty()) << shown;
    }
  }
}

}  // namespace
}  // namespace meisaisho
