#include <QApplication>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/folder_choice.h"
#include "app/help_text.h"
#include "app/version.h"
#include "platform/fonts.h"
#include "platform/message_boxes.h"
#include "platform/qt_printer_system.h"
#include "platform/qt_translations.h"
#include "report/issued_list_dialog.h"
#include "report/issued_statements.h"
#include "report/statement_issue.h"
#include "report/statement_pdf.h"
#include "report/statement_report.h"
#include "report/yearly_summary_pdf.h"
#include "storage/atomic_file.h"
#include "storage/file_bytes.h"
#include "text/sjis_text.h"
#include "visit/completeness.h"
#include "visit/dump_json.h"
#include "visit/issued_archive.h"
#include "visit/load_sequence.h"
#include "visit/message_recorder.h"
#include "visit/printer_choice.h"
#include "visit/write_failure.h"
#include "visit/yearly_summary.h"
#include "window/statement_window.h"

namespace {

constexpr int kExitComplete = 0;
constexpr int kExitUsage = 2;
constexpr int kExitLoadEnded = 3;
constexpr int kExitNotWritten = 4;
constexpr int kExitNotPrinted = 5;
constexpr int kExitArchiveUnreadable = 6;

// Why, in one line, then how each command is typed, as --help begins.
int UsageError(const std::string& message) {
  const std::string text = "meisaisho: " + message + "\n" + meisaisho::UsageText();
  std::fwrite(text.data(), 1, text.size(), stderr);
  return kExitUsage;
}

// The headless commands draw nothing on a screen; Qt still gives them the printers and fonts.
void UseNoScreen() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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

// A text of the program as one piece of standard error's UTF-8; a NUL byte of a host's file, or a
// byte of a folder's name that is no UTF-8, shows as U+FFFD.
std::string ErrorText(const std::string& text) {
  std::string utf8 = meisaisho::ValidUtf8(text);
  for (std::size_t at = utf8.find('\0'); at != std::string::npos; at = utf8.find('\0', at))
    utf8.replace(at, 1, "\uFFFD");
  return utf8;
}

// A load that ended early writes no output: its messages go to standard error, one after another.
int LoadEndedEarly(const meisaisho::VisitDocument& window) {
  for (const std::string& message : window.Messages()) {
    if (message.empty()) continue;
    const std::string text = ErrorText(message) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  return kExitLoadEnded;
}

// A statement read from a host file cut short is not issued: why goes to standard error.
int CutShort(const meisaisho::VisitDocument& document, const std::filesystem::path& folder) {
  const std::string text = ErrorText(meisaisho::CompletenessWarning(document)) + "\n" +
                           "フォルダ: " + folder.string() + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  return kExitLoadEnded;
}

// One line on standard error: what could not be written and why.
int NotWritten(const std::string& what, int error) {
  std::fprintf(stderr, "meisaisho: %sに書き込めません: %s\n", what.c_str(),
               ErrorText(meisaisho::WriteFailureCause(error)).c_str());
  return kExitNotWritten;
}

// Standard output, every byte of it checked: a full disk or /dev/full is no success.
int WriteStandardOutput(const std::string& bytes) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0) {
    return NotWritten("標準出力", errno != 0 ? errno : EIO);
  }
  return kExitComplete;
}

// Prints the loaded statement straight to the printer the window would use, on JIS B5, through
// the same issuing path as the preview's print, and files what it printed in the archive. A
// statement the archive holds already carries the reissue mark. Counts as printed only once the
// print server has taken the job: its number goes to standard output.
int PrintLoaded(const meisaisho::VisitDocument& window, const std::filesystem::path& folder,
                const std::string& namedPrinter) {
  // What the load said (a saved printer that is gone, say) is said here too: nobody sees a window.
  for (const std::string& message : window.Messages()) {
    if (message.empty()) continue;
    const std::string text = "meisaisho: " + ErrorText(message) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  // A printer named on the command line must be one the window would list.
  const std::string& printerName = namedPrinter.empty() ? window.ChosenPrinter() : namedPrinter;
  const std::vector<std::string>& listed = window.Printers();
  if (!namedPrinter.empty() &&
      std::find(listed.begin(), listed.end(), namedPrinter) == listed.end()) {
    std::fprintf(stderr, "meisaisho: プリンタ %s が見つかりません\n", namedPrinter.c_str());
    return kExitNotPrinted;
  }
  if (printerName.empty()) {
    std::fprintf(stderr, "meisaisho: 印刷できるプリンタがありません\n");
    return kExitNotPrinted;
  }
  meisaisho::IssueTarget target;
  target.Printer = QString::fromStdString(printerName);
  const meisaisho::IssueOutcome outcome =
      meisaisho::IssueStatement(window, folder, target, meisaisho::SubmitPdfJob);
  if (!outcome.Issued) {
    std::fprintf(stderr, "meisaisho: %s\n", outcome.Error.toUtf8().constData());
    // Without the archive nobody can tell a first issue from a reissue: nothing is printed.
    return outcome.ArchiveUnchecked ? kExitArchiveUnreadable : kExitNotPrinted;
  }
  // The print counts whatever becomes of its copy in the archive; a failure is only told.
  if (!outcome.FilingError.isEmpty())
    std::fprintf(stderr, "meisaisho: %s\n", outcome.FilingError.toUtf8().constData());
  return WriteStandardOutput((meisaisho::PrintedLine(outcome) + u'\n').toStdString());
}

// Output of many thousand lines, written a block at a time.
class BlockOutput {
 public:
  int Add(const std::string& text) {
    block_ += text;
    return block_.size() < (1u << 16) ? kExitComplete : Flush();
  }
  int Flush() {
    const int status = block_.empty() ? kExitComplete : WriteStandardOutput(block_);
    block_.clear();
    return status;
  }

 private:
  std::string block_;
};

// Checks every PDF of the listing against its record: each PDF without a record, record without
// its PDF and PDF whose SHA-256 is not its record's is named on a line of its own.
int VerifyIssued(const meisaisho::IssuedStatements& read) {
  using meisaisho::OnOneLine;
  BlockOutput out;
  std::size_t disagreeing = 0;
  const auto tell = [&](const char* what, const std::string& file) {
    ++disagreeing;
    return out.Add(std::string(what) + "\t" + OnOneLine(file) + "\n");
  };
  for (const meisaisho::IssuedStatement& statement : read.Statements) {
    const meisaisho::IssuedEntry& entry = statement.Entry;
    int status = kExitComplete;
    if (entry.Record.empty()) {
      status = tell("記録のない PDF", entry.Path);
    } else if (statement.RecordUnreadable) {
      status = tell("読めない記録", entry.Record);
    } else if (const std::optional<std::string> pdf = meisaisho::ReadFileBytes(entry.Path); !pdf) {
      status = tell("読めない PDF", entry.Path);
    } else {
      const QByteArray hash =
          QCryptographicHash::hash(QByteArrayView(pdf->data(), static_cast<qsizetype>(pdf->size())),
                                   QCryptographicHash::Sha256)
              .toHex();
      if (QString::fromLatin1(hash) != QString::fromStdString(statement.Record->Sha256).toLower())
        status = tell("記録と違う PDF", entry.Path);
    }
    if (status != kExitComplete) return status;
  }
  for (const meisaisho::IssuedStatement& lone : read.LoneRecords) {
    if (const int status = tell("PDF のない記録", lone.Entry.Record); status != kExitComplete)
      return status;
  }
  if (const int status = out.Flush(); status != kExitComplete) return status;
  const std::size_t checked = read.Statements.size() + read.LoneRecords.size();
  if (disagreeing == 0) {
    std::fprintf(stderr, "meisaisho: %zu 件の明細書がすべて記録と一致しました\n", checked);
    return kExitComplete;
  }
  std::fprintf(stderr, "meisaisho: %zu 件のうち %zu 件が記録と一致しません\n", checked,
               disagreeing);
  return kExitArchiveUnreadable;
}

// Lists the archive's statements of the visit in the folder, or all of them, one line each, oldest
// first; or prints their records as one JSON array; or checks them against their records.
int ListIssuedStatements(const meisaisho::CommandLine& command) {
  const std::filesystem::path folder = command.Folder;
  const meisaisho::ArchiveLocation archive = meisaisho::FindArchive(folder);
  if (!archive.Error.empty()) {
    std::fprintf(stderr, "meisaisho: %s\n", ErrorText(archive.Error).c_str());
    return kExitArchiveUnreadable;
  }
  std::optional<meisaisho::VisitNames> visit;
  if (!command.AllIssued) {
    // The visit's own statements: its chart number and visit date as the load gives them.
    meisaisho::VisitDocument window;
    meisaisho::MessageRecorder boxes;
    if (!meisaisho::RunLoadSequence(window, boxes, folder)) return LoadEndedEarly(window);
    visit = meisaisho::VisitNames{window.FieldText(meisaisho::Field::ChartNumber),
                                  window.FieldText(meisaisho::Field::VisitDate)};
  }
  const meisaisho::IssuedStatements read = meisaisho::ReadIssued(archive.Folder, visit);
  if (!read.Error.empty()) {
    std::fprintf(stderr, "meisaisho: %s\n", ErrorText(read.Error).c_str());
    return kExitArchiveUnreadable;
  }
  if (command.VerifyIssued) return VerifyIssued(read);

  BlockOutput out;
  if (command.IssuedJson) {
    // The records as filed, one after another; statements without one have none to show.
    int status = out.Add("[");
    bool first = true;
    for (const meisaisho::IssuedStatement& statement : read.Statements) {
      if (!statement.Record || status != kExitComplete) continue;
      std::string record = statement.Record->Json;
      while (!record.empty() && (record.back() == '\n' || record.back() == ' '))
        record.pop_back();
      status = out.Add((first ? "\n" : ",\n") + record);
      first = false;
    }
    if (status == kExitComplete) status = out.Add("\n]\n");
    return status == kExitComplete ? out.Flush() : status;
  }
  if (read.Statements.empty())
    std::fprintf(stderr, "meisaisho: %s に発行した明細書はありません\n", archive.Folder.c_str());
  for (const meisaisho::IssuedStatement& statement : read.Statements) {
    if (const int status = out.Add(meisaisho::IssuedLine(statement) + "\n");
        status != kExitComplete)
      return status;
  }
  return out.Flush();
}

// Writes the year's summary of the loaded visit's patient from the archive's records: every first
// issue of the chart number with a visit date in the year.
int WriteYearlySummary(const meisaisho::VisitDocument& window,
                       const meisaisho::CommandLine& command) {
  const meisaisho::ArchiveLocation archive = meisaisho::FindArchive(command.Folder);
  if (!archive.Error.empty()) {
    std::fprintf(stderr, "meisaisho: %s\n", ErrorText(archive.Error).c_str());
    return kExitArchiveUnreadable;
  }
  // A summary of only the folders that could be read would leave visits out unseen.
  const meisaisho::IssuedStatements read = meisaisho::ReadIssued(archive.Folder);
  if (!read.Error.empty()) {
    std::fprintf(stderr, "meisaisho: %s\n", ErrorText(read.Error).c_str());
    return kExitArchiveUnreadable;
  }
  // The records hold the chart number as printed.
  meisaisho::YearlySummary summary = meisaisho::SummarizeYear(
      read.Statements, window.FieldText(meisaisho::Field::ChartNumber), command.Year);
  const meisaisho::AtomicWriteResult written = meisaisho::WriteYearlySummaryPdf(
      command.PdfFile, meisaisho::CollectYearlyPage(window, command.Year, std::move(summary)));
  if (!written) return NotWritten("PDF ファイル " + command.PdfFile + " ", written.Error);
  return kExitComplete;
}

// The headless commands: the load into the document, then the JSON, the PDF, the print or the
// yearly summary.
int RunHeadless(int argc, char** argv, const meisaisho::CommandLine& command) {
  std::error_code error;
  if (!std::filesystem::is_directory(command.Folder, error)) {
    return UsageError("フォルダ「" + command.Folder + "」がありません");
  }
  UseNoScreen();
  QGuiApplication application(argc, argv);
  meisaisho::InstallQtJapanese(application);
  meisaisho::InstallFontSubstitutions();
  // The dump shows the printers as the window would list them; a PDF goes to no printer, so the
  // print server is never asked.
  const bool yearly = command.RunMode == meisaisho::CommandLine::Mode::Yearly;
  const bool pdf = command.RunMode == meisaisho::CommandLine::Mode::Pdf || yearly;
  meisaisho::VisitDocument window;
  meisaisho::MessageRecorder boxes;
  const bool complete = pdf ? meisaisho::RunLoadSequence(window, boxes, command.Folder)
                            : meisaisho::LoadVisitAndPrinters(
                                  window, boxes, meisaisho::QtPrinterSystem(), command.Folder);
  if (command.RunMode == meisaisho::CommandLine::Mode::Print) {
    if (!complete) return LoadEndedEarly(window);
    if (!window.Issuable()) return CutShort(window, command.Folder);
    return PrintLoaded(window, command.Folder, command.Printer);
  }
  if (yearly) {
    // The patient and the clinic are the loaded visit's, loaded whole as for --pdf.
    if (!complete) return LoadEndedEarly(window);
    if (!window.Issuable()) return CutShort(window, command.Folder);
    return WriteYearlySummary(window, command);
  }
  if (pdf) {
    // A statement of a load that ended early, or of a file cut short, is not the visit: no file
    // is written and an old one stays.
    if (!complete) return LoadEndedEarly(window);
    if (!window.Issuable()) return CutShort(window, command.Folder);
    // A PDF is no issue of the statement: it files nothing, but shows a reissue as the print would.
    meisaisho::ReportContent content = meisaisho::CollectReportContent(window);
    if (command.CheckArchive) {
      const meisaisho::ReissueCheck check = meisaisho::CheckReissue(window, command.Folder);
      if (!check.Error.isEmpty())
        std::fprintf(stderr, "meisaisho: %s\n", check.Error.toUtf8().constData());
      content.Reissue = check.Reissue;
    }
    const meisaisho::AtomicWriteResult written =
        meisaisho::WriteStatementPdf(command.PdfFile, content);
    if (!written) return NotWritten("PDF ファイル " + command.PdfFile + " ", written.Error);
    return kExitComplete;
  }
  const int status = WriteStandardOutput(meisaisho::DumpJson(window));
  if (status != kExitComplete) return status;
  return window.Issuable() ? kExitComplete : kExitLoadEnded;
}

int RunWindow(int argc, char** argv, const meisaisho::CommandLine& command) {
  QApplication application(argc, argv);
  meisaisho::InstallQtJapanese(application);
  meisaisho::InstallFontSubstitutions();
  meisaisho::InstallWindowFont();
  std::filesystem::path folder = command.Folder;
  if (command.ChooseFolder) {
    const std::optional<std::filesystem::path> chosen = meisaisho::ChooseVisitFolder();
    if (!chosen) return kExitComplete;
    folder = *chosen;
  }
  meisaisho::QtMessageBoxes boxes;
  try {
    meisaisho::QtPrinterSystem printers;
    meisaisho::WindowServices services;
    services.Folder = folder;
    services.Printers = &printers;
    services.Boxes = &boxes;
    services.FirstArgument = command.FirstArgument;
    // The report reads the document of the window it stands over, once the window is made. Each
    // print request makes one, which lives while its preview is open.
    meisaisho::StatementWindow* form = nullptr;
    meisaisho::StatementReport* openReport = nullptr;
    bool printed = false;
    services.PreviewStatement = [&form, &boxes, &openReport, &printed, folder] {
      meisaisho::StatementReport report(form->Document(),
                                        QString::fromStdString(form->Document().ChosenPrinter()),
                                        folder, boxes, form);
      const auto restore = qScopeGuard(
          [&openReport, outer = std::exchange(openReport, &report)] { openReport = outer; });
      if (report.Preview()) printed = true;
    };
    // The list reprints to the printer the window would use now, or to a PDF file without any.
    services.ShowIssued = [&form, &boxes, folder] {
      meisaisho::ReprintPrinter printer;
      printer.Printer = QString::fromStdString(form->Document().ChosenPrinter());
      printer.ToFile = form->Document().Printers().empty();
      printer.Submit = meisaisho::SubmitPdfJobWhileResponsive;
      meisaisho::ShowIssuedList(folder, printer, boxes, form);
    };
    services.DocumentChanged = [&openReport] {
      if (openReport != nullptr) openReport->DocumentChanged();
    };
    services.CloseReport = [&openReport] {
      if (openReport != nullptr) openReport->ClosePreview();
    };
    meisaisho::StatementWindow window(std::move(services));
    form = &window;
    window.Load();
    // A print ends the application; an "auto" one, before its event loop has started.
    if (!printed) {
      window.show();
      application.exec();
    }
  } catch (const std::exception& error) {
    boxes.ShowError(nullptr, QStringLiteral(u"診療明細書"), QString::fromLocal8Bit(error.what()));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Every statement's record in the archive names the version that issued it.
  QCoreApplication::setApplicationVersion(QString::fromLatin1(meisaisho::kVersion));
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const meisaisho::CommandLine command = meisaisho::ParseCommandLine(arguments);
  switch (command.RunMode) {
    case meisaisho::CommandLine::Mode::Dump:
    case meisaisho::CommandLine::Mode::Pdf:
    case meisaisho::CommandLine::Mode::Print:
    case meisaisho::CommandLine::Mode::Yearly: return RunHeadless(argc, argv, command);
    case meisaisho::CommandLine::Mode::Issued: {
      std::error_code error;
      if (!std::filesystem::is_directory(command.Folder, error))
        return UsageError("フォルダ「" + command.Folder + "」がありません");
      return ListIssuedStatements(command);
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
    return RunHeadless(argc, argv, dump);
  }
  std::error_code error;
  if (!std::filesystem::is_directory(command.Folder, error)) {
    return UsageError("フォルダ「" + command.Folder + "」がありません");
  }
  return RunWindow(argc, argv, command);
}
