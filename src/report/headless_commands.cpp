#include "report/headless_commands.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "report/issued_statements.h"
#include "report/report_content.h"
#include "report/statement_issue.h"
#include "report/statement_pdf.h"
#include "report/yearly_summary_pdf.h"
#include "storage/atomic_file.h"
#include "storage/file_bytes.h"
#include "text/sjis_text.h"
#include "visit/completeness.h"
#include "visit/issued_archive.h"
#include "visit/load_sequence.h"
#include "visit/message_recorder.h"
#include "visit/visit_document.h"
#include "visit/write_failure.h"
#include "visit/yearly_summary.h"

namespace meisaisho {

std::string ErrorText(const std::string& text) {
  std::string utf8 = ValidUtf8(text);
  for (std::size_t at = utf8.find('\0'); at != std::string::npos; at = utf8.find('\0', at))
    utf8.replace(at, 1, "\uFFFD");
  return utf8;
}

CommandEnd LoadEndedEarly(const VisitDocument& window) {
  for (const std::string& message : window.Messages()) {
    if (message.empty()) continue;
    const std::string text = ErrorText(message) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  return CommandEnd::LoadEnded;
}

CommandEnd CutShort(const VisitDocument& document, const std::filesystem::path& folder) {
  const std::string text =
      ErrorText(CompletenessWarning(document)) + "\n" + "フォルダ: " + folder.string() + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  return CommandEnd::LoadEnded;
}

namespace {

// One line on standard error: what could not be written and why.
CommandEnd NotWritten(const std::string& what, int error) {
  std::fprintf(stderr, "meisaisho: %sに書き込めません: %s\n", what.c_str(),
               ErrorText(WriteFailureCause(error)).c_str());
  return CommandEnd::NotWritten;
}

}  // namespace

CommandEnd WriteStandardOutput(const std::string& bytes) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0) {
    return NotWritten("標準出力", errno != 0 ? errno : EIO);
  }
  return CommandEnd::Done;
}

CommandEnd PrintLoadedStatement(const VisitDocument& window, const std::filesystem::path& folder,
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
    return CommandEnd::NotPrinted;
  }
  if (printerName.empty()) {
    std::fprintf(stderr, "meisaisho: 印刷できるプリンタがありません\n");
    return CommandEnd::NotPrinted;
  }
  IssueTarget target;
  target.Printer = QString::fromStdString(printerName);
  const IssueOutcome outcome = IssueStatement(window, folder, target, SubmitPdfJob);
  if (!outcome.Issued) {
    std::fprintf(stderr, "meisaisho: %s\n", outcome.Error.toUtf8().constData());
    // Without the archive nobody can tell a first issue from a reissue: nothing is printed.
    return outcome.ArchiveUnchecked ? CommandEnd::ArchiveUnreadable : CommandEnd::NotPrinted;
  }
  // The print counts whatever becomes of its copy in the archive; a failure is only told.
  if (!outcome.FilingError.isEmpty())
    std::fprintf(stderr, "meisaisho: %s\n", outcome.FilingError.toUtf8().constData());
  // The job is taken and kept: a caller told otherwise would print the statement again. A line
  // that cannot be written is said on standard error, and the print still counts.
  WriteStandardOutput((PrintedLine(outcome) + u'\n').toStdString());
  return CommandEnd::Done;
}

namespace {

// Output of many thousand lines, written a block at a time.
class BlockOutput {
 public:
  CommandEnd Add(const std::string& text) {
    block_ += text;
    return block_.size() < (1u << 16) ? CommandEnd::Done : Flush();
  }
  CommandEnd Flush() {
    const CommandEnd status = block_.empty() ? CommandEnd::Done : WriteStandardOutput(block_);
    block_.clear();
    return status;
  }

 private:
  std::string block_;
};

// Checks every PDF of the listing against its record: each PDF without a record, record without
// its PDF and PDF whose SHA-256 is not its record's is named on a line of its own.
CommandEnd VerifyIssued(const IssuedStatements& read) {
  BlockOutput out;
  std::size_t disagreeing = 0;
  const auto tell = [&](const char* what, const std::string& file) {
    ++disagreeing;
    return out.Add(std::string(what) + "\t" + OnOneLine(file) + "\n");
  };
  for (const IssuedStatement& statement : read.Statements) {
    const IssuedEntry& entry = statement.Entry;
    CommandEnd status = CommandEnd::Done;
    if (entry.Record.empty()) {
      status = tell("記録のない PDF", entry.Path);
    } else if (statement.RecordUnreadable) {
      status = tell("読めない記録", entry.Record);
    } else if (const std::optional<std::string> pdf = ReadFileBytes(entry.Path); !pdf) {
      status = tell("読めない PDF", entry.Path);
    } else {
      const QByteArray hash =
          QCryptographicHash::hash(QByteArrayView(pdf->data(), static_cast<qsizetype>(pdf->size())),
                                   QCryptographicHash::Sha256)
              .toHex();
      if (QString::fromLatin1(hash) != QString::fromStdString(statement.Record->Sha256).toLower())
        status = tell("記録と違う PDF", entry.Path);
    }
    if (status != CommandEnd::Done) return status;
  }
  for (const IssuedStatement& lone : read.LoneRecords) {
    if (const CommandEnd status = tell("PDF のない記録", lone.Entry.Record);
        status != CommandEnd::Done)
      return status;
  }
  if (const CommandEnd status = out.Flush(); status != CommandEnd::Done) return status;
  const std::size_t checked = read.Statements.size() + read.LoneRecords.size();
  if (disagreeing == 0) {
    std::fprintf(stderr, "meisaisho: %zu 件の明細書がすべて記録と一致しました\n", checked);
    return CommandEnd::Done;
  }
  std::fprintf(stderr, "meisaisho: %zu 件のうち %zu 件が記録と一致しません\n", checked,
               disagreeing);
  return CommandEnd::ArchiveUnreadable;
}

}  // namespace

CommandEnd ListIssued(const std::filesystem::path& folder, bool allIssued,
                      const IssuedOutput& output) {
  const ArchiveLocation archive = FindArchive(folder);
  if (!archive.Error.empty()) {
    std::fprintf(stderr, "meisaisho: %s\n", ErrorText(archive.Error).c_str());
    return CommandEnd::ArchiveUnreadable;
  }
  std::optional<VisitNames> visit;
  if (!allIssued) {
    // The visit's own statements: its chart number and visit date as the load gives them.
    VisitDocument window;
    MessageRecorder boxes;
    if (!RunLoadSequence(window, boxes, folder)) return LoadEndedEarly(window);
    visit = VisitNames{window.FieldText(Field::ChartNumber), window.FieldText(Field::VisitDate)};
  }
  const IssuedStatements read = ReadIssued(archive.Folder, visit);
  if (!read.Error.empty()) {
    std::fprintf(stderr, "meisaisho: %s\n", ErrorText(read.Error).c_str());
    return CommandEnd::ArchiveUnreadable;
  }
  if (output.Verify) return VerifyIssued(read);

  BlockOutput out;
  if (output.Json) {
    // The records as filed, one after another; statements without one have none to show.
    CommandEnd status = out.Add("[");
    bool first = true;
    for (const IssuedStatement& statement : read.Statements) {
      if (!statement.Record || status != CommandEnd::Done) continue;
      std::string record = statement.Record->Json;
      while (!record.empty() && (record.back() == '\n' || record.back() == ' '))
        record.pop_back();
      status = out.Add((first ? "\n" : ",\n") + record);
      first = false;
    }
    if (status == CommandEnd::Done) status = out.Add("\n]\n");
    return status == CommandEnd::Done ? out.Flush() : status;
  }
  if (read.Statements.empty())
    std::fprintf(stderr, "meisaisho: %s に発行した明細書はありません\n", archive.Folder.c_str());
  for (const IssuedStatement& statement : read.Statements) {
    if (const CommandEnd status = out.Add(IssuedLine(statement) + "\n"); status != CommandEnd::Done)
      return status;
  }
  return out.Flush();
}

CommandEnd WriteLoadedYearlySummary(const VisitDocument& window,
                                    const std::filesystem::path& folder, const std::string& pdfFile,
                                    int year) {
  const ArchiveLocation archive = FindArchive(folder);
  if (!archive.Error.empty()) {
    std::fprintf(stderr, "meisaisho: %s\n", ErrorText(archive.Error).c_str());
    return CommandEnd::ArchiveUnreadable;
  }
  // A summary of only the folders that could be read would leave visits out unseen.
  const IssuedStatements read = ReadIssued(archive.Folder);
  if (!read.Error.empty()) {
    std::fprintf(stderr, "meisaisho: %s\n", ErrorText(read.Error).c_str());
    return CommandEnd::ArchiveUnreadable;
  }
  // The records hold the chart number as printed.
  YearlySummary summary =
      SummarizeYear(read.Statements, window.FieldText(Field::ChartNumber), year);
  const AtomicWriteResult written =
      WriteYearlySummaryPdf(pdfFile, CollectYearlyPage(window, year, std::move(summary)));
  if (!written) return NotWritten("PDF ファイル " + pdfFile + " ", written.Error);
  return CommandEnd::Done;
}

CommandEnd WriteLoadedStatementPdf(const VisitDocument& window, const std::filesystem::path& folder,
                                   const std::string& pdfFile, bool checkArchive) {
  ReportContent content = CollectReportContent(window);
  if (checkArchive) {
    const ReissueCheck check = CheckReissue(window, folder);
    if (!check.Error.isEmpty())
      std::fprintf(stderr, "meisaisho: %s\n", check.Error.toUtf8().constData());
    content.Reissue = check.Reissue;
  }
  const AtomicWriteResult written = WriteStatementPdf(pdfFile, content);
  if (!written) return NotWritten("PDF ファイル " + pdfFile + " ", written.Error);
  return CommandEnd::Done;
}

}  // namespace meisaisho
