#include "shell/command_line.h"

#include <algorithm>

namespace meisaisho {

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  const bool dump = std::find(arguments.begin(), arguments.end(), "--dump") != arguments.end();
  const bool folderGiven =
      std::find(arguments.begin(), arguments.end(), "--dir") != arguments.end();
  if (!dump && !folderGiven) {
    if (!arguments.empty()) command.FirstArgument = arguments.front();
    return command;
  }

  auto usageError = [&command](std::string message) {
    command.RunMode = CommandLine::Mode::UsageError;
    command.Error = std::move(message);
    return command;
  };
  command.RunMode = CommandLine::Mode::Dump;
  bool dumpSeen = false;
  bool folderSeen = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--dump" && !dumpSeen) {
      dumpSeen = true;
    } else if (argument == "--dir" && !folderSeen) {
      if (i + 1 >= arguments.size()) return usageError("--dir needs a folder");
      command.Folder = arguments[++i];
      folderSeen = true;
    } else {
      return usageError("unexpected argument '" + argument + "'");
    }
  }
  if (!dumpSeen) return usageError("--dir is only for --dump");
  return command;
}

}  // namespace meisaisho
