#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace meisaisho {

// The window is a program of its own, so that the commands without a window never load the
// widget and print support libraries: they cost a PDF's start a tenth of its time.
inline constexpr char kWindowProgramName[] = "meisaisho-window";

// Where the window's program is for the program at `self`: beside it in a build folder, else in
// the package's private folder (installed as lib/meisaisho beside bin). Nothing when neither holds
// it.
std::optional<std::filesystem::path> FindWindowProgram(const std::filesystem::path& self);

// Runs the window's program in this process, on the same command line. Returns only when it
// cannot be started, with why, in one line of Japanese.
std::string RunWindowProgram(char** argv);

}  // namespace meisaisho
