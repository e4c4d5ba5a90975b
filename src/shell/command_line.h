#pragma once

#include <string>
#include <vector>

namespace meisaisho {

// What the command line asks for.
struct CommandLine {
  enum class Mode { Window, Dump, Pdf, Print, UsageError };
  Mode RunMode = Mode::Window;
  std::string Folder = ".";   // where the host's files are; --dir, else the current folder
  std::string PdfFile;        // where --pdf writes the printed statement
  std::string FirstArgument;  // the window's first argument; exactly "auto" prints at once
  std::string Error;          // one line, for a usage error
};

// "meisaisho --dump [--dir DIR]" loads without a window and prints the result; "meisaisho --pdf
// FILE [--dir DIR]" loads the same way and writes the printed statement to FILE; "meisaisho
// --print [--dir DIR]" loads the same way and prints the statement on the window's printer;
// anything else is the window's own command line, whose first argument "auto" (exactly) prints at
// once.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

inline constexpr const char* kUsage =
    "usage: meisaisho --dump [--dir DIR] | meisaisho --pdf FILE [--dir DIR] | "
    "meisaisho --print [--dir DIR] | meisaisho [auto]";

}  // namespace meisaisho
