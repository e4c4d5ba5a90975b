/*
 * Sorts the arguments into the window's command line or one of the modes without a window. The
 * four known options decide which; once one appears, every argument must fit, in any order, or the
 * result is a usage error.
 */
#include "shell/command_line.h"

#include <algorithm>

namespace meisaisho {

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  auto given = [&arguments](const char* option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
  };
  // Without any of these options the mode stays Window, and arguments after the first are ignored.
  if (!given("--dump") && !given("--pdf") && !given("--print") && !given("--dir")) {
    if (!arguments.empty()) command.FirstArgument = arguments.front();
    return command;
  }

  auto usageError = [&command](std::string message) {
    command.RunMode = CommandLine::Mode::UsageError;
    command.Error = std::move(message);
    return command;
  };
  bool modeSeen = false;
  bool folderSeen = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--dump" && !modeSeen) {
      command.RunMode = CommandLine::Mode::Dump;
      modeSeen = true;
    } else if (argument == "--pdf" && !modeSeen) {
      if (i + 1 >= arguments.size()) return usageError("--pdf needs a file");
      command.RunMode = CommandLine::Mode::Pdf;
      // Taken as it stands, even when it looks like an option: "--pdf --dump" names the file
      // "--dump".
      command.PdfFile = arguments[++i];
      modeSeen = true;
    } else if (argument == "--print" && !modeSeen) {
      command.RunMode = CommandLine::Mode::Print;
      modeSeen = true;
    } else if (argument == "--dir" && !folderSeen) {
      if (i + 1 >= arguments.size()) return usageError("--dir needs a folder");
      command.Folder = arguments[++i];
      folderSeen = true;
    } else {
      // A repeated mode or folder ends here too: "--dump --print" fails on "--print".
      return usageError("unexpected argument '" + argument + "'");
    }
  }
  if (!modeSeen) return usageError("--dir is only for --dump, --pdf and --print");
  return command;
}

}  // namespace meisaisho
