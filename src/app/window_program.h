#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The window's module's one entry: the window on the program's command line, as main would run
// it, returning the program's exit status.
extern "C" int meisaisho_window_main(int argc, char** argv);

namespace meisaisho {

// The window is a module that meisaisho loads only to open it, so that the commands without a
// window never load Qt Widgets and Qt Print Support: they cost a PDF's start a tenth of its time.
inline constexpr char kWindowModuleName[] = "meisaisho-window.so";
inline constexpr char kWindowEntryName[] = "meisaisho_window_main";

// Where the window's module is for the program at `self`: beside it in a build folder, else in
// the package's private folder (lib/<multiarch>/meisaisho beside bin, as installed). Nothing when
// neither holds it.
std::optional<std::filesystem::path> FindWindowModule(const std::filesystem::path& self);

// Loads the window's module and runs the window on the command line; its exit status. When the
// module cannot be found or loaded, why, in one line of Japanese.
struct WindowRun {
  int ExitStatus = 0;
  std::string Error;
};
WindowRun RunWindowModule(int argc, char** argv);

}  // namespace meisaisho
