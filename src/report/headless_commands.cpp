#include "report/headless_commands.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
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
      ErrorText(CompletenessWarning(document)) + "\n" + FolderLine(folder) + "\n";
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

namespace {

// Why nothing was issued, on standard error. Without the archive nobody can tell a first issue
// from a reissue: that is the archive's end, any other the issue's own.
CommandEnd NotIssued(const IssueOutcome& outcome, CommandEnd otherwise) {
  std::fprintf(stderr, "meisaisho: %s\n", ErrorText(outcome.Error.toStdString()).c_str());
  // Files that changed since the load leave a statement that is not the visit's, as a load that
  // ended early does.
  if (outcome.FilesChanged) return CommandEnd::LoadEnded;
  return outcome.ArchiveUnchecked || outcome.ArchiveBusy ? CommandEnd::ArchiveUnreadable
                                                         : otherwise;
}

// The issue counts whatever becomes of its copy in the archive; a failure is only told.
void TellFilingError(const IssueOutcome& outcome) {
  if (!outcome.FilingError.isEmpty())
    std::fprintf(stderr, "meisaisho: %s\n", ErrorText(outcome.FilingError.toStdString()).c_str());
}

}  // namespace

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
    // The names there are, so that a mistyped one can be put right at once.
    std::string there;
    for (const std::string& name : listed)
      there += (there.empty() ? "" : "、") + name;
    std::fprintf(stderr, "meisaisho: プリンタ %s が見つかりません。%s\n", namedPrinter.c_str(),
                 listed.empty() ? "プリンタが1台もありません"
                                : ("使えるプリンタ: " + ErrorText(there)).c_str());
    return CommandEnd::NotPrinted;
  }
  if (printerName.empty()) {
    std::fprintf(stderr, "meisaisho: 印刷できるプリンタがありません\n");
    return CommandEnd::NotPrinted;
  }
  IssueTarget target;
  target.Printer = QString::fromStdString(printerName);
  const IssueOutcome outcome = IssueStatement(window, folder, target, SubmitPdfJob);
  if (!outcome.Issued) return NotIssued(outcome, CommandEnd::NotPrinted);
  TellFilingError(outcome);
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

// What vouches for each record of the archive, checked: the link each later record holds to the one
// before it, and the archive's note of its newest record.
struct ChainCheck {
  std::set<std::string> Edited;    // records (ArchivePathOf) whose text is not what vouches for it
  std::set<std::string> Orphaned;  // records whose link names a record that is not there
  std::string NoteMissing;         // the newest record the note names, when it is not there
};

ChainCheck CheckChain(const std::filesystem::path& archive, const IssuedStatements& all) {
  std::map<std::string, std::string> hashes;  // of every record read, by ArchivePathOf
  for (const IssuedStatement& statement : all.Statements) {
    if (statement.Record)
      hashes.emplace(ArchivePathOf(statement.Entry.Record), Sha256Hex(statement.Record->Json));
  }
  // The hash of a record a link names, read from the disk when it is no record of the listing
  // (one that is no JSON); nothing when it is not there.
  const auto hashOf = [&](const std::string& path) -> std::optional<std::string> {
    if (const auto found = hashes.find(path); found != hashes.end()) return found->second;
    const std::filesystem::path file = RecordAtArchivePath(archive, path);
    if (file.empty()) return std::nullopt;
    const std::optional<std::string> bytes = ReadFileBytes(file);
    if (!bytes) return std::nullopt;
    return Sha256Hex(*bytes);
  };
  ChainCheck check;
  std::vector<std::pair<std::string, std::string>> disagreeing;  // the record, and who vouches
  for (const IssuedStatement& statement : all.Statements) {
    if (!statement.Record || !statement.Record->Previous) continue;
    const ChainLink& link = *statement.Record->Previous;
    const std::string self = ArchivePathOf(statement.Entry.Record);
    const std::optional<std::string> hash = hashOf(link.Record);
    if (!hash)
      check.Orphaned.insert(self);
    else if (*hash != link.Sha256)
      disagreeing.emplace_back(link.Record, self);
  }
  if (const std::optional<ChainLink> note = ReadNewestRecordNote(archive)) {
    const std::optional<std::string> hash = hashOf(note->Record);
    if (!hash)
      check.NoteMissing = note->Record;
    else if (*hash != note->Sha256)
      disagreeing.emplace_back(note->Record, std::string());
  }
  // A record that was itself changed may have had its link changed too: it accuses no one.
  std::set<std::string> accused;
  for (const auto& [record, voucher] : disagreeing)
    accused.insert(record);
  for (const auto& [record, voucher] : disagreeing) {
    if (voucher.empty() || !accused.contains(voucher)) check.Edited.insert(record);
  }
  return check;
}

// Checks every statement of the listing: its PDF against the SHA-256 in its record, and its
// record against what vouches for it in the archive's chain of records. Each PDF without a record,
// record without its PDF, PDF whose SHA-256 is not its record's, record whose text was changed
// since it was filed and record whose link names a record that is gone is named on a line of its
// own, in the order of issue; then the archive's newest record, when it is gone.
CommandEnd VerifyIssued(const std::filesystem::path& archive, const IssuedStatements& read,
                        const IssuedStatements& all) {
  const ChainCheck chain = CheckChain(archive, all);
  BlockOutput out;
  std::size_t disagreeing = 0;
  const auto tell = [&](const char* what, const std::string& file) {
    ++disagreeing;
    return out.Add(std::string(what) + "\t" + OnOneLine(file) + "\n");
  };
  for (const IssuedStatement& statement : read.Statements) {
    const IssuedEntry& entry = statement.Entry;
    const std::string self = entry.Record.empty() ? std::string() : ArchivePathOf(entry.Record);
    CommandEnd status = CommandEnd::Done;
    if (entry.Record.empty()) {
      status = tell("記録のない PDF", entry.Path);
    } else if (statement.RecordUnreadable) {
      status = tell("読めない記録", entry.Record);
    } else if (chain.Edited.contains(self)) {
      status = tell("書き換えられた記録", entry.Record);
    } else if (chain.Orphaned.contains(self)) {
      status = tell("前の記録がない記録", entry.Record);
    } else if (entry.Path.empty()) {
      status = tell("PDF のない記録", entry.Record);
    } else if (const std::optional<std::string> pdf = ReadFileBytes(entry.Path); !pdf) {
      status = tell("読めない PDF", entry.Path);
    } else if (Sha256Hex(*pdf) !=
               QString::fromStdString(statement.Record->Sha256).toLower().toStdString()) {
      status = tell("記録と違う PDF", entry.Path);
    }
    if (status != CommandEnd::Done) return status;
  }
  // The newest record, gone with its PDF, leaves only the note that names it. It is told to the
  // check of one visit too, whoever's it was: taking a visit's last issue away would otherwise
  // leave that visit's check clean.
  const bool newestGone = !chain.NoteMissing.empty();
  if (newestGone) {
    if (const CommandEnd status =
            out.Add("なくなった記録\t" + OnOneLine((archive / chain.NoteMissing).string()) + "\n");
        status != CommandEnd::Done)
      return status;
  }
  if (const CommandEnd status = out.Flush(); status != CommandEnd::Done) return status;
  const std::size_t checked = read.Statements.size();
  if (disagreeing == 0 && !newestGone) {
    std::fprintf(stderr, "meisaisho: %zu 件の明細書がすべて記録と一致しました\n", checked);
    return CommandEnd::Done;
  }
  if (disagreeing == 0) {
    std::fprintf(stderr,
                 "meisaisho: %zu 件の明細書は記録と一致しましたが、保存先の最新の記録がなくなって"
                 "います\n",
                 checked);
  } else {
    std::fprintf(stderr, "meisaisho: %zu 件のうち %zu 件が記録と一致しません%s\n", checked,
                 disagreeing, newestGone ? "。保存先の最新の記録もなくなっています" : "");
  }
  return CommandEnd::ArchiveUnreadable;
}

// Says each record of the statements that could not be read; whether there was one.
bool SayUnreadableRecords(const IssuedStatements& read) {
  bool said = false;
  for (const IssuedStatement& statement : read.Statements) {
    if (!statement.RecordUnreadable) continue;
    std::fprintf(stderr, "meisaisho: %s\n", ErrorText(statement.RecordError).c_str());
    said = true;
  }
  return said;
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
    if (!RunLoadSequence(window, folder).Complete) return LoadEndedEarly(window);
    visit = VisitNames{window.FieldText(Field::ChartNumber), window.FieldText(Field::VisitDate)};
  }
  const IssuedStatements read = ReadIssued(archive.Folder, visit);
  if (!read.Error.empty()) {
    std::fprintf(stderr, "meisaisho: %s\n", ErrorText(read.Error).c_str());
    return CommandEnd::ArchiveUnreadable;
  }
  if (output.Verify) {
    // The chain runs through every visit's records.
    if (allIssued) return VerifyIssued(archive.Folder, read, read);
    const IssuedStatements all = ReadIssued(archive.Folder);
    if (!all.Error.empty()) {
      std::fprintf(stderr, "meisaisho: %s\n", ErrorText(all.Error).c_str());
      return CommandEnd::ArchiveUnreadable;
    }
    return VerifyIssued(archive.Folder, read, all);
  }

  BlockOutput out;
  CommandEnd status = CommandEnd::Done;
  if (output.Json) {
    // The records as filed, one after another; statements without one have none to show.
    status = out.Add("[");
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
  } else {
    if (read.Statements.empty())
      std::fprintf(stderr, "meisaisho: %s に発行した明細書はありません\n", archive.Folder.c_str());
    for (const IssuedStatement& statement : read.Statements) {
      if (status != CommandEnd::Done) break;
      status = out.Add(IssuedLine(statement) + "\n");
    }
  }
  if (status == CommandEnd::Done) status = out.Flush();
  if (status != CommandEnd::Done) return status;
  // A record that cannot be read is no statement less: the list is not whole.
  return SayUnreadableRecords(read) ? CommandEnd::ArchiveUnreadable : CommandEnd::Done;
}

CommandEnd WriteLoadedYearlySummary(const VisitDocument& window,
                                    const std::filesystem::path& folder, const std::string& pdfFile,
                                    int year, YearBasis basis,
                                    const std::function<std::time_t()>& clock) {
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
  // A record of the patient that cannot be read might be a visit of the year.
  const std::string chartLabel = FileNamePart(window.FieldText(Field::ChartNumber));
  bool unread = false;
  for (const IssuedStatement& statement : read.Statements) {
    if (!statement.RecordUnreadable || statement.Entry.ChartNumber != chartLabel) continue;
    std::fprintf(stderr, "meisaisho: %s\n", ErrorText(statement.RecordError).c_str());
    unread = true;
  }
  if (unread) return CommandEnd::ArchiveUnreadable;
  // The records hold the chart number as printed.
  YearlySummary summary =
      SummarizeYear(read.Statements, window.FieldText(Field::ChartNumber), year, basis);
  const QDate made = QDateTime::fromSecsSinceEpoch(clock()).date();
  const AtomicWriteResult written = WriteYearlySummaryPdf(
      pdfFile, CollectYearlyPage(window, year, basis, made, std::move(summary)));
  if (!written) return NotWritten("PDF ファイル " + pdfFile + " ", written.Error);
  return CommandEnd::Done;
}

CommandEnd IssueLoadedStatementPdf(const VisitDocument& window, const std::filesystem::path& folder,
                                   const std::string& pdfFile) {
  IssueTarget target;
  target.PdfFile = pdfFile;
  // Nothing goes to standard output: the PDF file may be standard output itself.
  const IssueOutcome outcome = IssueStatement(window, folder, target, {});
  if (!outcome.Issued) return NotIssued(outcome, CommandEnd::NotWritten);
  TellFilingError(outcome);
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
    content.Issue = check.Issue;
    content.IssueDate = QDate::currentDate();
  }
  // A draft too is the visit's only while its files stand as they were read.
  if (const std::vector<std::string> changed = HostFilesChanged(window.Visit()); !changed.empty()) {
    std::fprintf(stderr, "meisaisho: %s\n", ErrorText(ChangedFilesWarning(changed)).c_str());
    return CommandEnd::LoadEnded;
  }
  const AtomicWriteResult written = WriteStatementPdf(pdfFile, content);
  if (!written) return NotWritten("PDF ファイル " + pdfFile + " ", written.Error);
  return CommandEnd::Done;
}

}  // namespace meisaisho
