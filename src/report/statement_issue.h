#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/cups_job.h"
#include "storage/archive_files.h"

namespace meisaisho {

class VisitDocument;

// The report's title, which names the print job and a PDF saved in place of a print.
const QString& StatementTitle();

// Hands a finished document to the print server; SubmitPdfJob in the program, a recorder in tests.
using JobSubmission = std::function<CupsJobResult(const CupsJobRequest&, std::string_view)>;

// SubmitPdfJob for a window: the job is handed over on a thread of its own while the windows keep
// drawing; input waits meanwhile, so nothing can be printed twice.
CupsJobResult SubmitPdfJobWhileResponsive(const CupsJobRequest& request, std::string_view pdf);
// The same under an application-modal window of the caller's whose cancel sets request.Cancel:
// input is taken meanwhile, and only that window can take it.
CupsJobResult SubmitPdfJobUnderModalWindow(const CupsJobRequest& request, std::string_view pdf);

// Where an issued statement goes: a print server's queue (empty for the server's default), or,
// where no printer is installed, a PDF file.
struct IssueTarget {
  QString Printer;
  std::filesystem::path PdfFile;  // set: the statement is written to this file instead
  // The user agreed to issue the statement without the reissue mark when the archive cannot
  // tell whether the visit was issued before.
  bool WithoutArchiveCheck = false;
  // The user agreed to issue the statement though a host file it was read from changed since.
  bool AcceptChangedFiles = false;
  // How long to wait for another program's hold on the archive before nothing is issued.
  std::chrono::milliseconds ArchiveLockWait = kArchiveLockWait;
  // The time of the issue: its record's, and the day a reissue's mark names.
  std::function<std::time_t()> Clock = [] { return std::time(nullptr); };
};

// Said when another program held the archive for all of ArchiveLockWait.
const QString& ArchiveBusyMessage();

// What became of issuing a statement.
struct IssueOutcome {
  bool Issued = false;     // the print server took the job, or the PDF file was written whole
  QString Queue;           // the queue that took the job
  int JobId = 0;           // the print server's job number
  QString Error;           // why nothing was issued
  bool Cancelled = false;  // nothing was issued: the user gave the print up
  bool ArchiveUnchecked = false;  // nothing was issued: the archive could not be asked
  bool ArchiveBusy = false;       // nothing was issued: another program held the archive
  // Nothing was issued: a host file the statement was read from changed since (Error names it).
  bool FilesChanged = false;
  bool Reissue = false;
  int Issue = 0;                 // the visit's issue this was: 1 its first, 2 its first reissue...
  QByteArray Pdf;                // the document as issued
  std::filesystem::path Filed;   // its copy in the archive
  std::filesystem::path Record;  // the copy's record beside it (IssuedRecordJson)
  QString FilingError;           // issued, but the copy could not be filed
};

// Issues the statement as the document stands now, the one way the preview's print and the print
// command both take: refuses it when a host file it was read from changed since (unless the user
// accepted that), decides the reissue mark, draws the pages once into a PDF document, hands
// exactly those bytes to the print server (one copy, JIS B5, the report's title as the job's name)
// or writes them to the PDF file, and only when that was taken files the same bytes in the archive
// of the work folder with their record, which names the queue and job or the PDF file's whole
// path. From the check to the filing it holds the archive's lock,
// so that issues of one visit at once are numbered one after another and only the first goes
// without the mark; when another program holds it for all of target.ArchiveLockWait, nothing is
// issued (ArchiveBusy). Under the lock it also clears temporary files that a killed filing left
// (kLeftoverAge), and links the record to the archive's newest one (ChainLink), noting the new
// record as the newest. A print counts only when the server has taken the whole document and given
// it a job number; a PDF file that lies in the archive is not written, and nothing is issued
// (PdfInArchiveMessage); a copy that cannot be filed is told and the print still counts, its record
// kept with "pdf": "missing" where the record could still be filed. The record names the
// program's version as QCoreApplication::applicationVersion() gives it.
IssueOutcome IssueStatement(const VisitDocument& document, const std::filesystem::path& workFolder,
                            const IssueTarget& target, const JobSubmission& submit);

// Where a PDF document went: the queue and job of the print server that took it, or the file it
// was written to whole; or why neither.
struct PdfDelivery {
  bool Delivered = false;
  QString Queue;
  int JobId = 0;
  QString Error;
  bool Cancelled = false;  // the user gave the print up
};

// Hands exactly these bytes to the print server on target.Printer as one job of one copy on JIS
// B5 named by the title, or writes them whole to target.PdfFile when that is set: the one step by
// which every printed document leaves the program.
PdfDelivery DeliverPdf(std::string_view pdf, const IssueTarget& target, const QString& title,
                       const JobSubmission& submit);

// The paper every statement is printed on, by its standard name.
inline constexpr const char* kStatementMedia = "jis_b5_182x257mm";

// Why the print server did not take a job, as the window and the commands say it.
QString NotPrinted(const CupsJobResult& job);

// The line --print writes once the server took the job: "印刷しました: <queue>-<job>".
QString PrintedLine(const IssueOutcome& outcome);

}  // namespace meisaisho
