#include "report/statement_issue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <atomic>
#include <ctime>
#include <optional>
#include <system_error>
#include <thread>

#include "report/issued_statements.h"
#include "report/report_content.h"
#include "report/statement_pdf.h"
#include "storage/atomic_file.h"
#include "storage/file_bytes.h"
#include "visit/completeness.h"
#include "visit/issued_archive.h"
#include "visit/issued_record.h"
#include "visit/visit_document.h"
#include "visit/write_failure.h"

namespace meisaisho {

QString NotPrinted(const CupsJobResult& job) {
  const QString queue = QString::fromStdString(job.Queue);
  const QString reason = QString::fromStdString(job.Reason);
  switch (job.Result) {
    case CupsJobResult::Outcome::NoSuchQueue:
      return QStringLiteral(u"プリンタ %1 が見つかりません").arg(queue);
    case CupsJobResult::Outcome::NoServer:
      return QStringLiteral(u"印刷サーバにつながりません (%1)").arg(reason);
    case CupsJobResult::Outcome::TimedOut:
      return QStringLiteral(u"印刷サーバが %1 秒のうちに答えませんでした")
          .arg(PrintServerTimeout().count() / 1000.0);
    case CupsJobResult::Outcome::ConnectionLost:
      return QStringLiteral(u"印刷サーバとのつながりが、明細書を送る途中で切れました");
    case CupsJobResult::Outcome::Refused:
      return QStringLiteral(u"プリンタ %1 が印刷を受け付けませんでした (%2)").arg(queue, reason);
    case CupsJobResult::Outcome::Cancelled: return QStringLiteral(u"印刷を取り消しました");
    case CupsJobResult::Outcome::Accepted: break;
  }
  return {};
}

PdfDelivery DeliverPdf(std::string_view pdf, const IssueTarget& target, const QString& title,
                       const JobSubmission& submit) {
  PdfDelivery delivery;
  if (!target.PdfFile.empty()) {
    const AtomicWriteResult written = WriteFileAtomically(target.PdfFile, pdf);
    if (!written) {
      delivery.Error = QStringLiteral(u"PDF ファイル %1 に書き込めません: %2")
                           .arg(QFile::decodeName(target.PdfFile.c_str()),
                                QString::fromStdString(WriteFailureCause(written.Error)));
      return delivery;
    }
    delivery.Delivered = true;
    return delivery;
  }
  CupsJobRequest request;
  request.Queue = target.Printer.toStdString();
  request.Title = title.toStdString();
  request.Media = kStatementMedia;
  request.Timeout = PrintServerTimeout();
  const CupsJobResult job = submit(request, pdf);
  if (!job) {
    delivery.Error = NotPrinted(job);
    delivery.Cancelled = job.Result == CupsJobResult::Outcome::Cancelled;
    return delivery;
  }
  delivery.Delivered = true;
  delivery.Queue = QString::fromStdString(job.Queue);
  delivery.JobId = job.JobId;
  return delivery;
}

const QString& StatementTitle() {
  static const QString title = QStringLiteral(u"診療明細書兼領収書");
  return title;
}

namespace {

CupsJobResult SubmitOnAThreadOfItsOwn(const CupsJobRequest& request, std::string_view pdf,
                                      QEventLoop::ProcessEventsFlags meanwhile) {
  CupsJobResult result;
  std::atomic<bool> done = false;
  std::thread worker([&] {
    result = SubmitPdfJob(request, pdf);
    done = true;
  });
  QEventLoop waiting;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, &waiting, [&] {
    if (done) waiting.quit();
  });
  poll.start();
  if (!done) waiting.exec(meanwhile);
  worker.join();
  return result;
}

}  // namespace

CupsJobResult SubmitPdfJobWhileResponsive(const CupsJobRequest& request, std::string_view pdf) {
  return SubmitOnAThreadOfItsOwn(request, pdf, QEventLoop::ExcludeUserInputEvents);
}

CupsJobResult SubmitPdfJobUnderModalWindow(const CupsJobRequest& request, std::string_view pdf) {
  return SubmitOnAThreadOfItsOwn(request, pdf, QEventLoop::AllEvents);
}

QString PrintedLine(const IssueOutcome& outcome) {
  return QStringLiteral(u"印刷しました: %1-%2").arg(outcome.Queue).arg(outcome.JobId);
}

const QString& ArchiveBusyMessage() {
  static const QString message = QStringLiteral(
      u"発行済みの保管場所を他のプログラムが使用中です。しばらくしてから、もう一度印刷して下さい");
  return message;
}

namespace {

// The link to the archive's newest record, which the new record vouches for; none in an archive
// without records. A record that cannot be read is linked with no hash, which matches nothing.
std::optional<ChainLink> LinkToNewestRecord(const std::filesystem::path& archive) {
  const NewestRecord newest = FindNewestRecord(archive);
  if (newest.File.empty()) return std::nullopt;
  const std::optional<std::string> bytes = ReadFileBytes(newest.File);
  return ChainLink{ArchivePathOf(newest.File), bytes ? Sha256Hex(*bytes) : std::string()};
}

}  // namespace

IssueOutcome IssueStatement(const VisitDocument& document, const std::filesystem::path& workFolder,
                            const IssueTarget& target, const JobSubmission& submit) {
  IssueOutcome outcome;
  ReportContent content = CollectReportContent(document);
  // Held until the statement is filed: another issue of the visit meanwhile would take the same
  // number and go out as a first issue too, and two records would link to the same one.
  std::optional<ArchiveLock> lock;
  const ArchiveLocation archive = FindArchive(workFolder);
  // The file given would take the place of an issued statement or its record.
  if (!target.PdfFile.empty() && !archive.Folder.empty() &&
      LiesInArchive(target.PdfFile, archive.Folder)) {
    outcome.Error = QString::fromStdString(PdfInArchiveMessage(target.PdfFile, archive.Folder));
    return outcome;
  }
  if (archive.Error.empty()) {
    lock.emplace(archive, target.ArchiveLockWait);
    // Whoever holds it may be issuing this very visit: nothing goes out unnumbered.
    if (lock->Busy()) {
      outcome.Error = ArchiveBusyMessage();
      outcome.ArchiveBusy = true;
      return outcome;
    }
    if (!*lock && document.LoadComplete() && !target.WithoutArchiveCheck) {
      outcome.Error = QStringLiteral(u"発行した明細書の保存先 %1 を使えません: %2")
                          .arg(QFile::decodeName(archive.Folder.c_str()),
                               QString::fromStdString(WriteFailureCause(lock->Error())));
      outcome.ArchiveUnchecked = true;
      return outcome;
    }
  }
  // Decided on the visit as it is printed now, since the window stays editable under a preview.
  const ReissueCheck check = CheckReissue(document, workFolder);
  if (!check.Error.isEmpty() && !target.WithoutArchiveCheck) {
    outcome.Error = check.Error;
    outcome.ArchiveUnchecked = true;
    return outcome;
  }
  // Checked under the lock, right before the page is drawn: another visit's files renamed into the
  // folder since the load make this statement no longer theirs.
  if (!target.AcceptChangedFiles) {
    const std::vector<std::string> changed = HostFilesChanged(document.Visit());
    if (!changed.empty()) {
      outcome.Error = QString::fromStdString(ChangedFilesWarning(changed));
      outcome.FilesChanged = true;
      return outcome;
    }
  }
  content.Reissue = check.Reissue;
  outcome.Reissue = content.Reissue;
  outcome.Issue = check.Error.isEmpty() ? check.Issue : 1;
  // One time for the page and the record, taken before the page is drawn: the mark names the day
  // the record files it under.
  const std::time_t issuedAt = target.Clock();
  content.Issue = outcome.Issue;
  content.IssueDate = QDateTime::fromSecsSinceEpoch(issuedAt).date();
  const std::optional<QByteArray> pdf = StatementPdfBytes(content);
  if (!pdf) {
    outcome.Error = QStringLiteral(u"明細書のページを描けませんでした");
    return outcome;
  }
  outcome.Pdf = *pdf;
  const std::string_view bytes(pdf->constData(), static_cast<std::size_t>(pdf->size()));

  IssueFacts facts;
  if (!target.PdfFile.empty()) {
    // The record says where the file went from wherever it is read later.
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(target.PdfFile, error);
    facts.Destination.PdfFile = (error ? target.PdfFile : whole).string();
  }
  const PdfDelivery delivery = DeliverPdf(bytes, target, StatementTitle(), submit);
  if (!delivery.Delivered) {
    outcome.Error = delivery.Error;
    outcome.Cancelled = delivery.Cancelled;
    return outcome;
  }
  if (target.PdfFile.empty()) {
    outcome.Queue = delivery.Queue;
    outcome.JobId = delivery.JobId;
    facts.Destination.Queue = delivery.Queue.toStdString();
    facts.Destination.Job = delivery.JobId;
  }
  outcome.Issued = true;

  // The archive keeps exactly what the patient was given; the print counts whatever becomes of it.
  facts.IssuedAt = issuedAt;
  facts.Issue = outcome.Issue;
  facts.Sha256 = Sha256Hex(bytes);
  facts.Version = QCoreApplication::applicationVersion().toStdString();
  if (archive.Error.empty()) {
    if (lock && *lock) RemoveLeftoverTemporaries(archive.Folder, facts.IssuedAt);
    facts.Previous = LinkToNewestRecord(archive.Folder);
  }
  const std::string record = IssuedRecordJson(document, facts);
  const FilingResult filed =
      FileIssuedStatement(document, content.Reissue, *pdf, workFolder, facts.IssuedAt, record);
  outcome.Filed = filed.File;
  outcome.Record = filed.Record;
  outcome.FilingError = filed.Error;
  if (filed.Record.empty()) return outcome;
  // The record of a statement whose PDF could not be filed says so; should that fail too, the
  // record as filed still keeps the statement's number.
  if (!filed.Error.isEmpty()) {
    facts.PdfMissing = true;
    ReplaceRecord(archive, filed.Record, IssuedRecordJson(document, facts));
  }
  // Vouches for the new record until a later one links to it; without the note an edit of the
  // newest record would not show.
  if (const std::optional<std::string> filedRecord = ReadFileBytes(filed.Record))
    WriteNewestRecordNote(archive, {ArchivePathOf(filed.Record), Sha256Hex(*filedRecord)});
  return outcome;
}

}  // namespace meisaisho
