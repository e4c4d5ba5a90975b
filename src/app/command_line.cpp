#include "app/command_line.h"

#include <algorithm>

namespace meisaisho {

namespace {

// Anything that begins with "-" is meant as an option, "-x" as much as "--prnt": a typo must be
// told, not open the window. A lone "-" is a word.
bool IsOption(const std::string& argument) {
  return argument.size() > 1 && argument.front() == '-';
}

bool TakesValue(const std::string& option) {
  return option == "--pdf" || option == "--printer" || option == "--dir" || option == "--yearly" ||
         option == "--by";
}

// The arguments with the short forms "-h" and "-v" written as "--help" and "--version"; a value
// after an option that takes one ("--pdf -v") stays as it is.
std::vector<std::string> WithLongForms(const std::vector<std::string>& arguments) {
  std::vector<std::string> written = arguments;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (TakesValue(written[i])) {
      ++i;
    } else if (written[i] == "-h") {
      written[i] = "--help";
    } else if (written[i] == "-v") {
      written[i] = "--version";
    }
  }
  return written;
}

bool IsModeOption(const std::string& argument) {
  return argument == "--dump" || argument == "--pdf" || argument == "--print" ||
         argument == "--issued" || argument == "--yearly";
}

bool IsKnownOption(const std::string& argument) {
  return IsModeOption(argument) || argument == "--dir" || argument == "--no-archive-check" ||
         argument == "--issue" || argument == "--all" || argument == "--printer" ||
         argument == "--json" || argument == "--verify" || argument == "--by" ||
         argument == "--help" || argument == "--version" || argument == "--choose-folder";
}

// Why an argument has no place on the command line, with the first command given when there is
// one: an option given twice, two commands, an option of no command, a word too many.
std::string MisplacedArgumentMessage(const std::string& argument, const std::string* mode) {
  if (mode != nullptr && IsModeOption(argument)) {
    if (*mode == argument) return "「" + argument + "」が 2 回あります";
    return "「" + *mode + "」と「" + argument + "」は一緒に使えません";
  }
  if (IsKnownOption(argument)) return "「" + argument + "」が 2 回あります";
  if (IsOption(argument)) return "「" + argument + "」というオプションはありません";
  return "余分な引数「" + argument + "」があります";
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& given) {
  const std::vector<std::string> arguments = WithLongForms(given);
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
  // The billing system starts the window with "auto" or nothing; whatever word follows the first
  // one is passed over.
  if (std::none_of(arguments.begin(), arguments.end(), IsOption)) {
    if (!arguments.empty()) command.FirstArgument = arguments.front();
    return command;
  }

  auto usageError = [&command](std::string message) {
    command.RunMode = CommandLine::Mode::UsageError;
    command.Error = std::move(message);
    return command;
  };
  const std::string* modeOption = nullptr;  // the command given, once there is one
  bool modeSeen = false;
  bool folderSeen = false;
  bool noArchiveCheckSeen = false;
  bool issueSeen = false;
  bool allSeen = false;
  bool printerSeen = false;
  bool jsonSeen = false;
  bool verifySeen = false;
  bool yearlyPdfSeen = false;  // --pdf FILE with --yearly, before or after it
  bool bySeen = false;
  const std::string* windowArgument = nullptr;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (IsModeOption(argument) && !modeSeen) modeOption = &argument;
    if (argument == "--dump" && !modeSeen) {
      command.RunMode = CommandLine::Mode::Dump;
      modeSeen = true;
    } else if (argument == "--yearly" &&
               (!modeSeen || (command.RunMode == CommandLine::Mode::Pdf && !yearlyPdfSeen))) {
      if (i + 1 >= arguments.size())
        return usageError("「--yearly」の後に年（4 桁の数字）がありません");
      const std::string& year = arguments[++i];
      if (year.size() != 4 ||
          !std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return usageError("「--yearly」の年「" + year + "」は 4 桁の数字ではありません");
      // A --pdf before it names the summary's file.
      yearlyPdfSeen = modeSeen;
      command.RunMode = CommandLine::Mode::Yearly;
      command.Year = std::stoi(year);
      modeOption = &argument;
      modeSeen = true;
    } else if (argument == "--pdf" && command.RunMode == CommandLine::Mode::Yearly) {
      if (yearlyPdfSeen) return usageError("「--pdf」が 2 回あります");
      if (i + 1 >= arguments.size())
        return usageError("「--pdf」の後に書き込む PDF ファイルがありません");
      command.PdfFile = arguments[++i];
      yearlyPdfSeen = true;
    } else if (argument == "--pdf" && !modeSeen) {
      if (i + 1 >= arguments.size())
        return usageError("「--pdf」の後に書き込む PDF ファイルがありません");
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
    } else if (argument == "--issue" && !issueSeen) {
      command.IssuePdf = true;
      issueSeen = true;
    } else if (argument == "--printer" && !printerSeen) {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty())
        return usageError("「--printer」の後にプリンタの名前がありません");
      command.Printer = arguments[++i];
      printerSeen = true;
    } else if (argument == "--all" && !allSeen) {
      command.AllIssued = true;
      allSeen = true;
    } else if (argument == "--json" && !jsonSeen) {
      command.IssuedJson = true;
      jsonSeen = true;
    } else if (argument == "--verify" && !verifySeen) {
      command.VerifyIssued = true;
      verifySeen = true;
    } else if (argument == "--by" && !bySeen) {
      if (i + 1 >= arguments.size() ||
          (arguments[i + 1] != "receipt" && arguments[i + 1] != "visit"))
        return usageError("「--by」の後には「receipt」(領収日) か「visit」(診療日) が要ります");
      command.ByVisitDate = arguments[++i] == "visit";
      bySeen = true;
    } else if (argument == "--dir" && !folderSeen) {
      if (i + 1 >= arguments.size()) return usageError("「--dir」の後に作業フォルダがありません");
      command.Folder = arguments[++i];
      folderSeen = true;
    } else if (argument == "--help" || argument == "--version" || argument == "--choose-folder") {
      return usageError("「" + argument + "」はほかの引数と一緒に使えません");
    } else if (!IsOption(argument) && windowArgument == nullptr) {
      windowArgument = &argument;
    } else {
      return usageError(MisplacedArgumentMessage(argument, modeOption));
    }
  }
  if (command.RunMode == CommandLine::Mode::Yearly && !yearlyPdfSeen)
    return usageError("「--yearly」には「--pdf」で書き込む PDF ファイルが要ります");
  if (issueSeen && command.RunMode == CommandLine::Mode::Yearly)
    return usageError("「--issue」は「--yearly」と一緒に使えません");
  if (issueSeen && command.RunMode != CommandLine::Mode::Pdf)
    return usageError("「--issue」は「--pdf」と一緒にだけ使えます");
  // An issue is numbered by the archive: one that was not asked could be a reissue without its
  // mark.
  if (issueSeen && noArchiveCheckSeen)
    return usageError("「--issue」と「--no-archive-check」は一緒に使えません");
  if (bySeen && command.RunMode != CommandLine::Mode::Yearly)
    return usageError("「--by」は「--yearly」と一緒にだけ使えます");
  if (noArchiveCheckSeen && command.RunMode != CommandLine::Mode::Pdf)
    return usageError("「--no-archive-check」は「--pdf」と一緒にだけ使えます");
  if (allSeen && command.RunMode != CommandLine::Mode::Issued)
    return usageError("「--all」は「--issued」と一緒にだけ使えます");
  if (printerSeen && command.RunMode != CommandLine::Mode::Print)
    return usageError("「--printer」は「--print」と一緒にだけ使えます");
  if (jsonSeen && command.RunMode != CommandLine::Mode::Issued)
    return usageError("「--json」は「--issued」と一緒にだけ使えます");
  if (verifySeen && command.RunMode != CommandLine::Mode::Issued)
    return usageError("「--verify」は「--issued」と一緒にだけ使えます");
  if (jsonSeen && verifySeen) return usageError("「--json」と「--verify」は一緒に使えません");
  if (windowArgument != nullptr) {
    if (modeSeen) return usageError(MisplacedArgumentMessage(*windowArgument, modeOption));
    command.FirstArgument = *windowArgument;
  }
  return command;
}

}  // namespace meisaisho
