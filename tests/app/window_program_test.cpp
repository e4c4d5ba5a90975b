// The window runs as a program of its own: meisaisho finds it beside itself in a build folder or
// in the package's private folder, runs it in its own place, and says so when it is not there.
#include "app/window_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/command_run.h"
#include "support/files.h"
#include "support/temp_folder.h"

extern char** environ;

namespace meisaisho {
namespace {

namespace fs = std::filesystem;

void WriteProgram(const fs::path& file, fs::perms mode) {
  fs::create_directories(file.parent_path());
  testing::WriteFile(file, "#!/bin/sh\n");
  fs::permissions(file, mode);
}

TEST(FindWindowProgram, LooksBesideItselfThenInThePackagesPrivateFolder) {
  const struct {
    const char* what;
    bool beside, installed;
    fs::perms mode;
    const char* found;  // relative to the root; nullptr: none
  } cases[] = {
      {"a build folder", true, false, fs::perms::owner_all, "usr/bin/meisaisho-window"},
      {"the installed package", false, true, fs::perms::owner_all,
       "usr/lib/meisaisho/meisaisho-window"},
      {"both: the one beside", true, true, fs::perms::owner_all, "usr/bin/meisaisho-window"},
      {"neither", false, false, fs::perms::owner_all, nullptr},
      {"a file that cannot be run", false, true, fs::perms::owner_read | fs::perms::owner_write,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::TemporaryFolder root;
    if (c.beside) WriteProgram(root / "usr/bin/meisaisho-window", c.mode);
    if (c.installed) WriteProgram(root / "usr/lib/meisaisho/meisaisho-window", c.mode);
    const std::optional<fs::path> found = FindWindowProgram(root / "usr/bin/meisaisho");
    if (c.found == nullptr) {
      EXPECT_EQ(found, std::nullopt);
    } else {
      EXPECT_EQ(found, root / c.found);
    }
  }
}

// Starts the program for the window on the example visit, offscreen, and says which program the
// process runs once it has handed over, then ends it. Empty when it ended before it handed over.
fs::path ProgramRunningTheWindow(const fs::path& program) {
  const testing::TemporaryFolder runtime;
  std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen",
                                          "CUPS_SERVER=/nonexistent/cups.sock",
                                          "XDG_RUNTIME_DIR=" + runtime.Path().string()};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view entry = *variable;
    if (!entry.starts_with("QT_QPA_PLATFORM=") && !entry.starts_with("CUPS_SERVER=") &&
        !entry.starts_with("XDG_RUNTIME_DIR="))
      environment.emplace_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& entry : environment)
    envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string name = "meisaisho";
  std::string dir = "--dir";
  std::string folder = MEISAISHO_EXAMPLE_DIR;
  char* argv[] = {name.data(), dir.data(), folder.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {};

  const fs::path exe = "/proc/" + std::to_string(child) + "/exe";
  fs::path running;
  for (int tries = 0; tries < 600 && running.filename() != kWindowProgramName; ++tries) {
    std::error_code error;
    running = fs::read_symlink(exe, error);
    if (error) break;  // ended
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return running.filename() == kWindowProgramName ? running : fs::path();
}

TEST(WindowProgram, TheWindowRunsInTheWindowsProgramBesideTheBuiltOne) {
  const fs::path built = fs::canonical(MEISAISHO_BINARY);
  EXPECT_EQ(ProgramRunningTheWindow(built), built.parent_path() / kWindowProgramName);
}

TEST(WindowProgram, AnInstalledProgramRunsTheWindowFromThePackagesPrivateFolder) {
  const fs::path built = fs::canonical(MEISAISHO_BINARY);
  const testing::TemporaryFolder root;
  fs::create_directories(root / "usr/bin");
  fs::create_directories(root / "usr/lib/meisaisho");
  fs::copy_file(built, root / "usr/bin/meisaisho");
  fs::copy_file(built.parent_path() / kWindowProgramName,
                root / "usr/lib/meisaisho" / kWindowProgramName);
  EXPECT_EQ(ProgramRunningTheWindow(root / "usr/bin/meisaisho"),
            root / "usr/lib/meisaisho" / kWindowProgramName);
}

// A package missing its window program is broken: said, with where it was looked for, and the
// status of a command that cannot be run. The commands without a window still run.
TEST(WindowProgram, WithoutTheWindowsProgramSaysSoAndEnds) {
  const testing::TemporaryFolder root;
  fs::create_directories(root / "bin");
  fs::copy_file(fs::canonical(MEISAISHO_BINARY), root / "bin/meisaisho");
  const std::string program = testing::Quoted((root / "bin/meisaisho").string());
  const std::string example = testing::Quoted(MEISAISHO_EXAMPLE_DIR);
  const testing::CommandRun window =
      testing::RunShell("QT_QPA_PLATFORM=offscreen CUPS_SERVER=/nonexistent/cups.sock " + program +
                        " --dir " + example + " 2>&1");
  EXPECT_EQ(window.ExitCode, 127);
  EXPECT_EQ(window.Out, "meisaisho: ウィンドウのプログラムが見つかりません（" +
                            (root / "lib/meisaisho/meisaisho-window").string() +
                            "）。meisaisho をインストールし直して下さい\n");
  const testing::CommandRun dump = testing::RunShell(
      "CUPS_SERVER=/nonexistent/cups.sock " + program + " --dump --dir " + example + " 2>&1");
  EXPECT_EQ(dump.ExitCode, 0);
  EXPECT_EQ(dump.Out, testing::FileText(fs::path(MEISAISHO_FIXTURES_DIR) / "dumps/example.json"));
}

}  // namespace
}  // namespace meisaisho
