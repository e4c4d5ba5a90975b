// Runs the built meisaisho on whole visit folders and compares its output with the expected dumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/command_run.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "visit/form_names.h"

namespace {

namespace fs = std::filesystem;

// Each test builds a shell command, runs the program in a child shell and checks its exit status
// and captured standard output. Dumps of fixture visits must equal a stored file exactly, while
// messages are searched for as substrings. Status 0 goes with a complete load, 3 with a load that
// ended early but still printed its dump, and 2 with a rejected command line.
const fs::path kFixtures = MEISAISHO_FIXTURES_DIR;
const fs::path kBinary = MEISAISHO_BINARY;

using meisaisho::testing::CommandRun;
using meisaisho::testing::FileText;
using meisaisho::testing::Quoted;

// Every run sees a machine without printers (no print server to ask), so the dumps are the same
// wherever the tests run.
CommandRun RunShell(const std::string& command) {
  // Exported as a statement of its own, the variable reaches every command in the string; a prefix
  // assignment before "cd ... && program" would apply to cd alone.
  return meisaisho::testing::RunShell("export CUPS_SERVER=/nonexistent/cups.sock; " + command);
}

CommandRun Meisaisho(const std::string& arguments) {
  return RunShell(Quoted(kBinary.string()) + " " + arguments + " 2>/dev/null");
}

TEST(DumpCommand, MatchesTheExpectedDumpOfEachVisit) {
  // The rows expecting 3 have a dump to match as well: a failed load must still print what it
  // read.
  const struct {
    fs::path folder;
    const char* expected;
    int exitCode;
  } cases[] = {
      {fs::path(MEISAISHO_EXAMPLE_DIR), "example.json", 0},
      {kFixtures / "visits" / "points_differ", "points_differ.json", 0},
      {kFixtures / "visits" / "first_visit", "first_visit.json", 0},
      {kFixtures / "visits" / "suppressed", "suppressed.json", 0},
      {kFixtures / "visits" / "bad_amount", "bad_amount.json", 3},
      {kFixtures / "visits" / "truncated_record", "truncated_record.json", 3},
      {kFixtures / "visits" / "long_statement", "long_statement.json", 0},
      {kFixtures / "visits" / "missing_item", "missing_item.json", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const CommandRun run = Meisaisho("--dump --dir " + Quoted(c.folder.string()));
    // EXPECT rather than ASSERT, so one failing visit does not hide the results of the rest.
    EXPECT_EQ(run.ExitCode, c.exitCode) << c.folder;
    EXPECT_EQ(run.Out, FileText(kFixtures / "dumps" / c.expected)) << c.folder;
  }
}

TEST(DumpCommand, ReadsTheCurrentFolderWithoutDir) {
  // The cd must precede the program in the same shell, so kBinary has to be an absolute path. With
  // &&, a failed cd gives a nonzero status instead of a dump of another folder.
  const CommandRun run = RunShell("cd " + Quoted(MEISAISHO_EXAMPLE_DIR) + " && " +
                                  Quoted(kBinary.string()) + " --dump");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out, FileText(kFixtures / "dumps" / "example.json"));
}

TEST(DumpCommand, AnEmptyFolderEndsAtTheHostConfiguration) {
  const meisaisho::testing::TemporaryFolder empty;
  const CommandRun run = Meisaisho("--dump --dir " + Quoted(empty.Path().string()));
  EXPECT_EQ(run.ExitCode, 3);
  // The text is matched as JSON writes it: "\\n" is a backslash and an n, and the closing "\"]"
  // requires this message to be the last in its array.
  EXPECT_NE(
      run.Out.find(
          "\"qor.iniがありません\\nフォルダ: " + empty.Path().string() +
          "\\n請求システムの作業フォルダで起動するか、--dir でそのフォルダを指定して下さい\"]"),
      std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("\"grid\": []"), std::string::npos) << run.Out;
  // No field holds a control's name: the fields the load never reached are empty.
  EXPECT_NE(run.Out.find("\"chartNumber\": \"\""), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find("Edit"), std::string::npos) << run.Out;
}

// Standard error starts with why, in Japanese; the usage follows it (help_command_test.cpp).
TEST(DumpCommand, UsageErrorsExitWith2AndPrintNothingOnStandardOutput) {
  const meisaisho::testing::TemporaryFolder scratch;
  const fs::path errors = scratch / "stderr";
  const struct {
    const char* arguments;
    std::string line;
  } cases[] = {
      {"--dump --dir", "「--dir」の後に作業フォルダがありません"},
      {"--dump --bogus", "「--bogus」というオプションはありません"},
      {"--bogus", "「--bogus」というオプションはありません"},
      {"--dump --dump", "「--dump」が 2 回あります"},
      {"--dump extra", "余分な引数「extra」があります"},
      {"--dump --dir /no/such/folder/anywhere", "フォルダ「/no/such/folder/anywhere」がありません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    // The shell's 2> truncates the file on each run, so every row reads only its own errors.
    const CommandRun run =
        RunShell(Quoted(kBinary.string()) + " " + c.arguments + " 2>" + Quoted(errors.string()));
    EXPECT_EQ(run.ExitCode, 2) << c.arguments;
    EXPECT_TRUE(run.Out.empty()) << c.arguments;
    // rfind with position 0 can match only at the start, so 0 means the errors begin with this
    // text.
    EXPECT_EQ(FileText(errors).rfind("meisaisho: " + c.line + "\n使い方:\n", 0), 0u)
        << c.arguments << ": " << FileText(errors);
  }
}

}  // namespace
