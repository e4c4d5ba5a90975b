// The window is a module: meisaisho finds it beside itself in a build folder or in the package's
// private folder, loads it to open the window, and says so when it is not there.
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

// Where an installed program in the folder finds the window's module (under the architecture's
// library folder, as the package installs it).
fs::path InstalledModule(const fs::path& binFolder) {
  return (binFolder / MEISAISHO_WINDOW_MODULE_FROM_BINDIR).lexically_normal();
}

TEST(FindWindowModule, LooksBesideItselfThenInThePackagesPrivateFolder) {
  enum class Found { Beside, Installed, None };
  const struct {
    const char* what;
    bool beside, installed;
    Found found;
  } cases[] = {
      {"a build folder", true, false, Found::Beside},
      {"the installed package", false, true, Found::Installed},
      {"both: the one beside", true, true, Found::Beside},
      {"neither", false, false, Found::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::TemporaryFolder root;
    const fs::path bin = root / "usr/bin";
    fs::create_directories(bin);
    if (c.beside) testing::WriteFile(bin / kWindowModuleName, "");
    if (c.installed) testing::WriteFileMakingFolders(InstalledModule(bin), "");
    const std::optional<fs::path> found = FindWindowModule(bin / "meisaisho");
    switch (c.found) {
      case Found::Beside: EXPECT_EQ(found, bin / kWindowModuleName); break;
      case Found::Installed: EXPECT_EQ(found, InstalledModule(bin)); break;
      case Found::None: EXPECT_EQ(found, std::nullopt); break;
    }
  }
  // Under /usr/lib, in a folder of the package's own.
  EXPECT_TRUE(InstalledModule("/usr/bin").string().starts_with("/usr/lib/"));
  EXPECT_TRUE(InstalledModule("/usr/bin").string().ends_with("/meisaisho/meisaisho-window.so"));
}

// Whether the process maps the file.
bool Maps(pid_t process, const fs::path& file) {
  const std::string maps = testing::FileText("/proc/" + std::to_string(process) + "/maps");
  return maps.find(" " + file.string() + "\n") != std::string::npos;
}

// Starts the program for the window on the example visit, offscreen, and says whether the process
// loaded the module while it ran; then ends it.
bool LoadsForTheWindow(const fs::path& program, const fs::path& module) {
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
  if (spawned != 0) return false;

  // Until it maps the module, or ends (a window that fails to open, or none loaded).
  bool loaded = false;
  for (int tries = 0; tries < 600 && !loaded; ++tries) {
    if (::waitpid(child, nullptr, WNOHANG) == child) return false;
    loaded = Maps(child, module);
    if (!loaded) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return loaded;
}

TEST(WindowModule, TheWindowIsLoadedFromBesideTheBuiltProgram) {
  const fs::path built = fs::canonical(MEISAISHO_BINARY);
  EXPECT_TRUE(LoadsForTheWindow(built, built.parent_path() / kWindowModuleName));
}

TEST(WindowModule, AnInstalledProgramLoadsTheWindowFromThePackagesPrivateFolder) {
  const fs::path built = fs::canonical(MEISAISHO_BINARY);
  const testing::TemporaryFolder root;
  const fs::path bin = root / "usr/bin";
  fs::create_directories(bin);
  fs::create_directories(InstalledModule(bin).parent_path());
  fs::copy_file(built, bin / "meisaisho");
  fs::copy_file(built.parent_path() / kWindowModuleName, InstalledModule(bin));
  EXPECT_TRUE(LoadsForTheWindow(bin / "meisaisho", InstalledModule(bin)));
}

// The commands without a window never load it, nor the widgets.
TEST(WindowModule, APdfLoadsNoWidgets) {
  const testing::TemporaryFolder scratch;
  const testing::CommandRun run = testing::RunShell(
      "QT_QPA_PLATFORM=offscreen CUPS_SERVER=/nonexistent/cups.sock XDG_DATA_HOME=" +
      testing::Quoted((scratch / "data").string()) + " LD_DEBUG=files " +
      testing::Quoted(fs::canonical(MEISAISHO_BINARY).string()) + " --pdf " +
      testing::Quoted((scratch / "statement.pdf").string()) + " --dir " +
      testing::Quoted(MEISAISHO_EXAMPLE_DIR) + " 2>&1");
  ASSERT_EQ(run.ExitCode, 0) << run.Out;
  EXPECT_NE(run.Out.find("libQt6Gui.so"), std::string::npos);
  EXPECT_EQ(run.Out.find("libQt6Widgets.so"), std::string::npos);
  EXPECT_EQ(run.Out.find("libQt6PrintSupport.so"), std::string::npos);
  EXPECT_EQ(run.Out.find(kWindowModuleName), std::string::npos);
}

// A package missing its window module is broken: said, with where it was looked for, and the
// status of a command that cannot be run. The commands without a window still run.
TEST(WindowModule, WithoutTheModuleSaysSoAndEnds) {
  const testing::TemporaryFolder root;
  fs::create_directories(root / "bin");
  fs::copy_file(fs::canonical(MEISAISHO_BINARY), root / "bin/meisaisho");
  const std::string program = testing::Quoted((root / "bin/meisaisho").string());
  const std::string example = testing::Quoted(MEISAISHO_EXAMPLE_DIR);
  const testing::CommandRun window =
      testing::RunShell("QT_QPA_PLATFORM=offscreen CUPS_SERVER=/nonexistent/cups.sock " + program +
                        " --dir " + example + " 2>&1");
  EXPECT_EQ(window.ExitCode, 127);
  EXPECT_EQ(window.Out, "meisaisho: ウィンドウのモジュールが見つかりません（" +
                            InstalledModule(root / "bin").string() +
                            "）。meisaisho をインストールし直して下さい\n");
  const testing::CommandRun dump = testing::RunShell(
      "CUPS_SERVER=/nonexistent/cups.sock " + program + " --dump --dir " + example + " 2>&1");
  EXPECT_EQ(dump.ExitCode, 0);
  EXPECT_EQ(dump.Out, testing::FileText(fs::path(MEISAISHO_FIXTURES_DIR) / "dumps/example.json"));
}

// A module that is no module is said as the loader says it.
TEST(WindowModule, AModuleThatCannotBeLoadedIsSaid) {
  const testing::TemporaryFolder root;
  fs::create_directories(root / "bin");
  fs::copy_file(fs::canonical(MEISAISHO_BINARY), root / "bin/meisaisho");
  testing::WriteFile(root / "bin" / kWindowModuleName, "not a module");
  const testing::CommandRun window =
      testing::RunShell("QT_QPA_PLATFORM=offscreen CUPS_SERVER=/nonexistent/cups.sock " +
                        testing::Quoted((root / "bin/meisaisho").string()) + " --dir " +
                        testing::Quoted(MEISAISHO_EXAMPLE_DIR) + " 2>&1");
  EXPECT_EQ(window.ExitCode, 127);
  EXPECT_TRUE(window.Out.starts_with("meisaisho: ウィンドウのモジュール " +
                                     (root / "bin" / kWindowModuleName).string() +
                                     " を読み込めません（"))
      << window.Out;
}

}  // namespace
}  // namespace meisaisho
