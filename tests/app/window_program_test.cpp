// The window is a module: meisaisho finds it beside itself in a build folder or in the package's
// private folder, loads it to open the window, and says so when it is not there.
#include "app/window_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/command_run.h"
#include "support/files.h"
#include "support/temp_folder.h"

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

// A machine without printers, drawing offscreen.
const std::string kOffscreen = "QT_QPA_PLATFORM=offscreen CUPS_SERVER=/nonexistent/cups.sock ";

// A copy of the built program in <root>/bin, as an installation without the module holds it.
fs::path ProgramCopy(const testing::TemporaryFolder& root) {
  fs::create_directories(root / "bin");
  fs::copy_file(fs::canonical(MEISAISHO_BINARY), root / "bin/meisaisho");
  return root / "bin/meisaisho";
}

// Starts the program for the window on the example visit and says whether the process mapped the
// module before it ended or 30 s passed; then ends it.
bool LoadsForTheWindow(const fs::path& program, const fs::path& module) {
  const testing::TemporaryFolder runtime;
  const testing::CommandRun run = testing::RunShell(
      kOffscreen + "XDG_RUNTIME_DIR=" + testing::Quoted(runtime.Path().string()) + " " +
      testing::Quoted(program.string()) + " --dir " + testing::Quoted(MEISAISHO_EXAMPLE_DIR) +
      " >/dev/null 2>&1 & pid=$!; loaded=no; for i in $(seq 600); do"
      " if grep -qF -- " +
      testing::Quoted(" " + module.string()) +
      " /proc/$pid/maps 2>/dev/null; then loaded=yes; break; fi;"
      " kill -0 $pid 2>/dev/null || break; sleep 0.05; done;"
      " kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null; echo $loaded");
  return run.Out == "yes\n";
}

TEST(WindowModule, TheWindowIsLoadedFromBesideTheBuiltProgram) {
  const fs::path built = fs::canonical(MEISAISHO_BINARY);
  EXPECT_TRUE(LoadsForTheWindow(built, built.parent_path() / kWindowModuleName));
}

TEST(WindowModule, AnInstalledProgramLoadsTheWindowFromThePackagesPrivateFolder) {
  const testing::TemporaryFolder root;
  const fs::path program = ProgramCopy(root);
  const fs::path module = InstalledModule(program.parent_path());
  fs::create_directories(module.parent_path());
  fs::copy_file(fs::canonical(MEISAISHO_BINARY).parent_path() / kWindowModuleName, module);
  EXPECT_TRUE(LoadsForTheWindow(program, module));
}

// The commands without a window never load it, nor the widgets.
TEST(WindowModule, APdfLoadsNoWidgets) {
  const testing::TemporaryFolder scratch;
  const testing::CommandRun run = testing::RunShell(
      kOffscreen + "XDG_DATA_HOME=" + testing::Quoted((scratch / "data").string()) +
      " LD_DEBUG=files " + testing::Quoted(fs::canonical(MEISAISHO_BINARY).string()) + " --pdf " +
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
  const std::string program = testing::Quoted(ProgramCopy(root).string());
  const std::string example = testing::Quoted(MEISAISHO_EXAMPLE_DIR);
  const testing::CommandRun window =
      testing::RunShell(kOffscreen + program + " --dir " + example + " 2>&1");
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
  const fs::path program = ProgramCopy(root);
  const fs::path module = program.parent_path() / kWindowModuleName;
  testing::WriteFile(module, "not a module");
  const testing::CommandRun window =
      testing::RunShell(kOffscreen + testing::Quoted(program.string()) + " --dir " +
                        testing::Quoted(MEISAISHO_EXAMPLE_DIR) + " 2>&1");
  EXPECT_EQ(window.ExitCode, 127);
  EXPECT_TRUE(window.Out.starts_with("meisaisho: ウィンドウのモジュール " + module.string() +
                                     " を読み込めません（"))
      << window.Out;
}

}  // namespace
}  // namespace meisaisho
