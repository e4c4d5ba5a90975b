#include "app/command_line.h"

#include <algorithm>

namespace meisaisho {

namespace {

bool IsOption(const std::string& argument) {
  return argument.rfind("--", 0) == 0;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  if (arguments.size() == 1) {
    if (arguments.front() == "--help") {
      command.RunMode = CommandLine::Mode::Help;
      return command;
    }
    if (arguments.front() == "--version") {
      command.RunMode = CommandLine::Mode::Version;
      return command;
    }
    if (arguments.front() == "--choose-folder") {
      command.ChooseFolder = true;
      return command;
    }
  }
  // The billing system starts the window with "auto" or nothing; whatever follows the first
  // argument has always been ignored.
  if (std::none_of(arguments.begin(), arguments.end(), IsOption)) {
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
  bool noArchiveCheckSeen = false;
  bool allSeen = false;
  const std::string* windowArgument = nullptr;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--dump" && !modeSeen) {
      command.RunMode = CommandLine::Mode::Dump;
      modeSeen = true;
    } else if (argument == "--pdf" && !modeSeen) {
      if (i + 1 >= arguments.size()) return usageError("--pdf needs a file");
      command.RunMode = CommandLine::Mode::Pdf;
      command.PdfFile = arguments[++i];
      modeSeen = true;
    } else if (argument == "--print" && !modeSeen) {
      command.RunMode = CommandLine::Mode::Print;
      modeSeen = true;
    } else if (argument == "--issued" && !modeSeen) {
      command.RunMode = CommandLine::Mode::Issued;
      modeSeen = true;
    } else if (argument == "--no-archive-check" && !noArchiveCheckSeen) {
      command.CheckArchive = false;
      noArchiveCheckSeen = true;
    } else if (argument == "--all" && !allSeen) {
      command.AllIssued = true;
      allSeen = true;
    } else if (argument == "--dir" && !folderSeen) {
      if (i + 1 >= arguments.size()) return usageError("--dir needs a folder");
      command.Folder = arguments[++i];
      folderSeen = true;
    } else if (argument == "--help" || argument == "--version" || argument == "--choose-folder") {
      return usageError(argument + " takes no other argument");
    } else if (!IsOption(argument) && windowArgument == nullptr) {
      windowArgument = &argument;
    } else {
      return usageError("unexpected argument '" + argument + "'");
    }
  }
  if (noArchiveCheckSeen && command.RunMode != CommandLine::Mode::Pdf)
    return usageError("--no-archive-check goes with --pdf only");
  if (allSeen && command.RunMode != CommandLine::Mode::Issued)
    return usageError("--all goes with --issued only");
  if (windowArgument != nullptr) {
    if (modeSeen) return usageError("unexpected argument '" + *windowArgument + "'");
    command.FirstArgument = *windowArgument;
  }
  return command;
}

}  // namespace meisaisho
