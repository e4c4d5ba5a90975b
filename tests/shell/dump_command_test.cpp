// Runs the built meisaisho on whole visit folders and compares its output with the expected dumps.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = MEISAISHO_FIXTURES_DIR;
const fs::path kBinary = MEISAISHO_BINARY;

struct CommandRun {
  std::string out;
  // Stays -1 when the pipe cannot be opened. No normal exit gives -1, so a test that expects 0, 2
  // or 3 fails.
  int exitCode = -1;
};

// Single quotes keep blanks and $ away from the shell. The text itself must hold no single quote,
// which would end the quoting.
std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// Every run sees a machine without printers (no print server to ask), so the dumps are the same
// wherever the tests run.
CommandRun RunShell(const std::string& command) {
  CommandRun run;
  // An export, not an assignment before one command, so that it also reaches a binary started
  // after "cd ... &&".
  FILE* pipe = popen(("export CUPS_SERVER=/nonexistent/cups.sock; " + command).c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t got = 0;
  // Reads to the end before pclose, as a child still writing could otherwise be cut off. The
  // appended length is the count read, so NUL bytes are kept too.
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    run.out.append(buffer, got);
  const int status = pclose(pipe);
  // The status is coded as for waitpid; a shell ended by a signal has no exit code and gives -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

CommandRun Meisaisho(const std::string& arguments) {
  // popen captures standard output alone; the redirect keeps error text out of the test log.
  return RunShell(Quoted(kBinary.string()) + " " + arguments + " 2>/dev/null");
}

// A file that cannot be opened reads as empty text, so a missing expected dump shows up as a
// difference from any output.
std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DumpCommand, MatchesTheExpectedDumpOfEachVisit) {
  const struct {
    fs::path folder;
    const char* expected;
    int exitCode;
  } cases[] = {
      {fs::path(MEISAISHO_EXAMPLE_DIR), "example.json", 0},
      {kFixtures / "visits" / "first_visit", "first_visit.json", 0},
      {kFixtures / "visits" / "suppressed", "suppressed.json", 0},
      {kFixtures / "visits" / "bad_amount", "bad_amount.json", 3},
      {kFixtures / "visits" / "truncated_record", "truncated_record.json", 3},
      {kFixtures / "visits" / "long_statement", "long_statement.json", 0},
      {kFixtures / "visits" / "missing_item", "missing_item.json", 3},
  };
  for (const auto& c : cases) {
    const CommandRun run = Meisaisho("--dump --dir " + Quoted(c.folder.string()));
    // Exit code 3 does not mean an empty output: those visits still print a dump, and it is
    // compared in full.
    EXPECT_EQ(run.exitCode, c.exitCode) << c.folder;
    EXPECT_EQ(run.out, FileText(kFixtures / "dumps" / c.expected)) << c.folder;
  }
}

TEST(DumpCommand, ReadsTheCurrentFolderWithoutDir) {
  // Calls RunShell directly, because Meisaisho puts the binary first and leaves no place for the
  // cd.
  const CommandRun run = RunShell("cd " + Quoted(MEISAISHO_EXAMPLE_DIR) + " && " +
                                  Quoted(kBinary.string()) + " --dump");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, FileText(kFixtures / "dumps" / "example.json"));
}

TEST(DumpCommand, AnEmptyFolderEndsAtTheHostConfiguration) {
  const fs::path empty = fs::temp_directory_path() / "meisaisho-empty-visit";
  fs::create_directories(empty);
  const CommandRun run = Meisaisho("--dump --dir " + Quoted(empty.string()));
  fs::remove_all(empty);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.out.find("\"qor.iniがありません\"]"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"grid\": []"), std::string::npos) << run.out;
  // A field that no step has filled still holds its own name.
  EXPECT_NE(run.out.find("\"Edit1\": \"Edit1\""), std::string::npos) << run.out;
}

TEST(DumpCommand, UsageErrorsExitWith2AndPrintNothingOnStandardOutput) {
  const char* const cases[] = {
      "--dump --dir",  "--dump --bogus", "--dir .",
      "--dump --dump", "--dump extra",   "--dump --dir /no/such/folder/anywhere",
  };
  for (const char* arguments : cases) {
    const CommandRun run = Meisaisho(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_TRUE(run.out.empty()) << arguments;
  }
}

}  // namespace
