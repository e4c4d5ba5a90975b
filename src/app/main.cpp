#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/exit_codes.h"
#include "app/headless_application.h"
#include "app/help_text.h"
#include "app/version.h"
#include "app/window_program.h"
#include "platform/qt_printer_system.h"
#include "report/headless_commands.h"
#include "visit/dump_json.h"
#include "visit/issued_archive.h"
#include "visit/load_sequence.h"
#include "visit/printer_choice.h"

namespace {

using meisaisho::kExitArchiveUnreadable;
using meisaisho::kExitComplete;
using meisaisho::kExitLoadEnded;
using meisaisho::kExitNotPrinted;
using meisaisho::kExitNotWritten;
using meisaisho::kExitUsage;

// Why, in one line, then how each command is typed, as --help begins.
int UsageError(const std::string& message) {
  const std::string text = "meisaisho: " + message + "\n" + meisaisho::UsageText();
  std::fwrite(text.data(), 1, text.size(), stderr);
  return kExitUsage;
}

// --help and --version need no display.
int PrintText(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return kExitComplete;
}

// Whether Qt can open windows here: a platform chosen by hand, or a display to show them on.
bool HasScreen() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
         !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// A command's end as the program's exit status.
int ExitStatus(meisaisho::CommandEnd end) {
  switch (end) {
    case meisaisho::CommandEnd::Done: return kExitComplete;
    case meisaisho::CommandEnd::LoadEnded: return kExitLoadEnded;
    case meisaisho::CommandEnd::NotWritten: return kExitNotWritten;
    case meisaisho::CommandEnd::NotPrinted: return kExitNotPrinted;
    case meisaisho::CommandEnd::ArchiveUnreadable: return kExitArchiveUnreadable;
  }
  return kExitNotWritten;
}

// The headless commands: the load into the document, then the JSON, the PDF (a draft, or an
// issue), the print or the yearly summary, each the report layer's.
int RunHeadless(int argc, char** argv, const meisaisho::CommandLine& command) {
  std::error_code error;
  if (!std::filesystem::is_directory(command.Folder, error)) {
    return UsageError("フォルダ「" + command.Folder + "」がありません");
  }
  // A PDF written over the host's files or the settings would destroy the visit it was made of.
  if (command.RunMode == meisaisho::CommandLine::Mode::Pdf ||
      command.RunMode == meisaisho::CommandLine::Mode::Yearly) {
    if (const char* own = meisaisho::WorkFolderFileAt(command.PdfFile, command.Folder)) {
      return UsageError("PDF ファイル「" + command.PdfFile + "」は作業フォルダの " + own +
                        " です。別のファイル名を指定して下さい");
    }
    // Nor may one take the place of an issued statement or its record: only an issue files
    // there, its own file kept elsewhere. An archive refused (open to all) is known all the same.
    const meisaisho::ArchiveLocation archive = meisaisho::FindArchive(command.Folder);
    if (!archive.Folder.empty() && meisaisho::LiesInArchive(command.PdfFile, archive.Folder)) {
      return UsageError(meisaisho::PdfInArchiveMessage(command.PdfFile, archive.Folder));
    }
  }
  // Only a page needs fonts; the dump is text.
  meisaisho::StartHeadlessApplication(argc, argv,
                                      command.RunMode == meisaisho::CommandLine::Mode::Dump
                                          ? meisaisho::HeadlessWork::Text
                                          : meisaisho::HeadlessWork::Pages);
  // The dump shows the printers as the window would list them; a PDF goes to no printer.
  const bool yearly = command.RunMode == meisaisho::CommandLine::Mode::Yearly;
  const bool pdf = command.RunMode == meisaisho::CommandLine::Mode::Pdf || yearly;
  meisaisho::VisitDocument window;
  const meisaisho::LoadResult loaded =
      pdf ? meisaisho::RunLoadSequence(window, command.Folder)
          : meisaisho::LoadVisitAndPrinters(window, meisaisho::QtPrinterSystem(), command.Folder);
  const bool complete = loaded.Complete;
  // A statement of a load that ended early, or of a file cut short, is not the visit: nothing is
  // printed or written, and an old file stays. The dump shows whatever the load gave.
  if (command.RunMode != meisaisho::CommandLine::Mode::Dump) {
    if (!complete) return ExitStatus(meisaisho::LoadEndedEarly(window));
    if (!window.Issuable()) return ExitStatus(meisaisho::CutShort(window, command.Folder));
  }
  switch (command.RunMode) {
    case meisaisho::CommandLine::Mode::Print:
      return ExitStatus(meisaisho::PrintLoadedStatement(window, command.Folder, command.Printer));
    case meisaisho::CommandLine::Mode::Yearly:
      // The patient and the clinic are the loaded visit's, loaded whole as for --pdf.
      return ExitStatus(meisaisho::WriteLoadedYearlySummary(
          window, command.Folder, command.PdfFile, command.Year,
          command.ByVisitDate ? meisaisho::YearBasis::VisitDate
                              : meisaisho::YearBasis::ReceiptDate));
    case meisaisho::CommandLine::Mode::Pdf:
      if (command.IssuePdf)
        return ExitStatus(
            meisaisho::IssueLoadedStatementPdf(window, command.Folder, command.PdfFile));
      return ExitStatus(meisaisho::WriteLoadedStatementPdf(window, command.Folder, command.PdfFile,
                                                           command.CheckArchive));
    default: break;
  }
  const meisaisho::CommandEnd written =
      meisaisho::WriteStandardOutput(meisaisho::DumpJson(window, loaded.Records.Sections));
  if (written != meisaisho::CommandEnd::Done) return ExitStatus(written);
  return window.Issuable() ? kExitComplete : kExitLoadEnded;
}

// Qt says in English on standard error that it chose a runtime folder of its own when the session
// names none, as when the billing system runs a command: the staff would read it as a fault. Every
// other message goes where it went.
QtMessageHandler previousMessageHandler = nullptr;
void QuietRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: ")) &&
      message.contains(QLatin1String("XDG_RUNTIME_DIR"))) {
    return;
  }
  if (previousMessageHandler != nullptr) previousMessageHandler(type, context, message);
}

// A standard stream the caller closed would be the next file the program opens, and a line meant
// for it would go into that file (an archived statement, say): each is opened on /dev/null first.
void KeepStandardStreamsOpen() {
  for (int stream = 0; stream <= 2; ++stream) {
    if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != stream) ::close(opened);
  }
}

}  // namespace

int main(int argc, char** argv) {
  KeepStandardStreamsOpen();
  previousMessageHandler = qInstallMessageHandler(QuietRuntimeFolderNote);
  // Every statement's record in the archive names the version that issued it.
  QCoreApplication::setApplicationVersion(QString::fromLatin1(meisaisho::kVersion));
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const meisaisho::CommandLine command = meisaisho::ParseCommandLine(arguments);
  switch (command.RunMode) {
    case meisaisho::CommandLine::Mode::Dump:
    case meisaisho::CommandLine::Mode::Pdf:
    case meisaisho::CommandLine::Mode::Print:
    case meisaisho::CommandLine::Mode::Yearly:
      meisaisho::EndHeadless(RunHeadless(argc, argv, command));
    case meisaisho::CommandLine::Mode::Issued: {
      std::error_code error;
      if (!std::filesystem::is_directory(command.Folder, error))
        return UsageError("フォルダ「" + command.Folder + "」がありません");
      return ExitStatus(meisaisho::ListIssued(command.Folder, command.AllIssued,
                                              {command.IssuedJson, command.VerifyIssued}));
    }
    case meisaisho::CommandLine::Mode::UsageError: return UsageError(command.Error);
    case meisaisho::CommandLine::Mode::Help: return PrintText(meisaisho::HelpText());
    case meisaisho::CommandLine::Mode::Version: return PrintText(meisaisho::VersionLine());
    case meisaisho::CommandLine::Mode::Window: break;
  }
  if (command.ChooseFolder && !HasScreen()) {
    std::fprintf(stderr, "meisaisho: 画面がないため作業フォルダを選べません\n");
    return kExitUsage;
  }
  if (!HasScreen()) {
    std::fprintf(stderr,
                 "meisaisho: 画面がないためウィンドウを開けません。読み込んだ内容を出力します\n");
    meisaisho::CommandLine dump = command;
    dump.RunMode = meisaisho::CommandLine::Mode::Dump;
    meisaisho::EndHeadless(RunHeadless(argc, argv, dump));
  }
  std::error_code error;
  if (!std::filesystem::is_directory(command.Folder, error)) {
    return UsageError("フォルダ「" + command.Folder + "」がありません");
  }
  return meisaisho::RunWindow(argc, argv, command);
}
