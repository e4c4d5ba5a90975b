// The built program's --help and --version, and the window's command line where there is no
// display: nothing here needs one.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/command_run.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using meisaisho::testing::CommandRun;
using meisaisho::testing::FileText;
using meisaisho::testing::Quoted;

// The program without a display and without printers; standard error is dropped unless asked for.
CommandRun Meisaisho(const std::string& arguments, const std::string& errorTo = "/dev/null") {
  return meisaisho::testing::RunShell(
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM CUPS_SERVER=/nonexistent/cups.sock " +
      Quoted(MEISAISHO_BINARY) + " " + arguments + " 2>" + errorTo);
}

// The first cell of each row of the README's command table, without its backquotes and with a
// "|" as the table writes it ("\|") unescaped.
std::vector<std::string> ReadmeCommands() {
  std::istringstream readme(FileText(fs::path(MEISAISHO_SOURCE_DIR) / "README.md"));
  std::vector<std::string> commands;
  bool inSection = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("## ", 0) == 0) inSection = line == "## Command line";
    if (!inSection || line.rfind("| `", 0) != 0) continue;
    const std::size_t end = line.find('`', 3);
    if (end == std::string::npos) continue;
    std::string command = line.substr(3, end - 3);
    for (std::size_t bar = command.find("\\|"); bar != std::string::npos;
         bar = command.find("\\|", bar + 1))
      command.erase(bar, 1);
    commands.push_back(command);
  }
  return commands;
}

TEST(HelpCommand, NamesEveryCommandOfTheReadmeAndExitsZero) {
  const CommandRun run = Meisaisho("--help");
  EXPECT_EQ(run.ExitCode, 0);
  const std::vector<std::string> commands = ReadmeCommands();
  ASSERT_GE(commands.size(), 4u) << "the README's command table was not found";
  for (const std::string& command : commands) {
    EXPECT_NE(run.Out.find(command), std::string::npos) << "--help does not name: " << command;
  }
}

TEST(HelpCommand, TellsTheFilesAndEveryExitStatus) {
  const std::string help = Meisaisho("--help").Out;
  for (const char* text : {"qor.ini", "meisai.txt", "meistemp", "dorvex.ini", "meisaisho.conf",
                           "\n  0  ", "\n  2  ", "\n  3  ", "\n  4  ", "\n  5  ", "使い方"}) {
    EXPECT_NE(help.find(text), std::string::npos) << text;
  }
}

// The window takes one word: the help says so, and what becomes of any other.
TEST(HelpCommand, SaysThatAutoIsTheOnlyWord) {
  const std::string help = Meisaisho("--help").Out;
  EXPECT_NE(help.find("オプションのほかに書ける言葉は auto だけです"), std::string::npos) << help;
}

TEST(VersionCommand, PrintsTheProjectVersionOnOneLine) {
  const CommandRun run = Meisaisho("--version");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out, "meisaisho " MEISAISHO_PROJECT_VERSION "\n");
}

// What --help begins with: "使い方:" and a line for each command, up to the first blank line.
std::string UsageOfHelp() {
  const std::string help = Meisaisho("--help").Out;
  return help.substr(0, help.find("\n\n") + 1);
}

// Standard error says why in one Japanese line, then how each command is typed, as --help begins.
TEST(CommandLine, UsageErrorsExitWith2AndSayWhyOnStandardError) {
  const std::string usage = UsageOfHelp();
  ASSERT_EQ(usage.rfind("使い方:\n  meisaisho [auto]\n", 0), 0u) << usage;
  // A folder of the test's own: another run of the tests beside this one writes its own errors.
  const meisaisho::testing::TemporaryFolder folder;
  const fs::path errors = folder.Path() / "usage-errors.txt";
  // The window's folder is looked for once it is known that the dump stands in for the window.
  const std::string dumpInstead =
      "meisaisho: 画面がないためウィンドウを開けません。読み込んだ内容を出力します\n";
  const struct {
    const char* arguments;
    std::string before;
    std::string line;
    bool usageFollows;
  } cases[] = {
      {"--bogus", "", "「--bogus」というオプションはありません", true},
      {"--help --version", "", "「--help」はほかの引数と一緒に使えません", true},
      {"--help extra", "", "「--help」はほかの引数と一緒に使えません", true},
      {"--choose-folder auto", "", "「--choose-folder」はほかの引数と一緒に使えません", true},
      {"--dir /no/such/folder/anywhere", dumpInstead,
       "フォルダ「/no/such/folder/anywhere」がありません", true},
      {"--dir " MEISAISHO_EXAMPLE_DIR " auto extra", "", "余分な引数「extra」があります", true},
      // A mistyped dash or word opens no window, and so no dump stands in for one.
      {"—pdf out.pdf --dir " MEISAISHO_EXAMPLE_DIR, "",
       "「—pdf」というオプションはありません。「--pdf」の打ち間違いではありませんか"
       "（オプションは半角で入力して下さい）",
       true},
      {"--dir " MEISAISHO_EXAMPLE_DIR " atuo", "",
       "「atuo」という引数はありません。「auto」の打ち間違いではありませんか", true},
      // Nothing to choose a folder on: the command is right, the machine is not.
      {"--choose-folder", "", "画面がないため作業フォルダを選べません", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CommandRun run = Meisaisho(c.arguments, Quoted(errors.string()));
    EXPECT_EQ(run.ExitCode, 2) << c.arguments;
    EXPECT_TRUE(run.Out.empty()) << c.arguments;
    EXPECT_EQ(FileText(errors),
              c.before + "meisaisho: " + c.line + "\n" + (c.usageFollows ? usage : ""))
        << c.arguments;
  }
  fs::remove(errors);
}

// Without a display the window falls back to the dump; --dir takes it to the folder given.
TEST(CommandLine, TheWindowOnDirLoadsThatFolder) {
  const CommandRun run = Meisaisho("--dir " + Quoted(MEISAISHO_EXAMPLE_DIR));
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out, FileText(fs::path(MEISAISHO_FIXTURES_DIR) / "dumps" / "example.json"));
}

}  // namespace
