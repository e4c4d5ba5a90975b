#include "report/statement_issue.h"

#include <QFile>
#include <optional>

#include "platform/qt_text.h"
#include "report/issued_statements.h"
#include "report/report_content.h"
#include "report/statement_pdf.h"
#include "report/statement_printing.h"
#include "visit/atomic_file.h"

namespace meisaisho {
namespace {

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
    case CupsJobResult::Outcome::Accepted: break;
  }
  return {};
}

}  // namespace

QString PrintedLine(const IssueOutcome& outcome) {
  return QStringLiteral(u"印刷しました: %1-%2").arg(outcome.Queue).arg(outcome.JobId);
}

IssueOutcome IssueStatement(const VisitDocument& document, int startRow,
                            const std::filesystem::path& workFolder, const IssueTarget& target,
                            const JobSubmission& submit) {
  IssueOutcome outcome;
  ReportContent content = CollectReportContent(document, startRow);
  // Decided on the visit as it is printed now, since the window stays editable under a preview.
  const ReissueCheck check = CheckReissue(document, workFolder);
  if (!check.Error.isEmpty() && !target.WithoutArchiveCheck) {
    outcome.Error = check.Error;
    outcome.ArchiveUnchecked = true;
    return outcome;
  }
  content.Reissue = check.Reissue;
  outcome.Reissue = content.Reissue;
  const std::optional<QByteArray> pdf = StatementPdfBytes(content);
  if (!pdf) {
    outcome.Error = QStringLiteral(u"明細書のページを描けませんでした");
    return outcome;
  }
  outcome.Pdf = *pdf;
  const std::string_view bytes(pdf->constData(), static_cast<std::size_t>(pdf->size()));

  if (!target.PdfFile.empty()) {
    const AtomicWriteResult written = WriteFileAtomically(target.PdfFile, bytes);
    if (!written) {
      outcome.Error = QStringLiteral(u"%1 に書き込めません: %2")
                          .arg(QFile::decodeName(target.PdfFile.c_str()),
                               FromShiftJis(WriteFailureCause(written.Error)));
      return outcome;
    }
  } else {
    CupsJobRequest request;
    request.Queue = target.Printer.toStdString();
    request.Title = StatementTitle().toStdString();
    request.Media = kStatementMedia;
    request.Timeout = PrintServerTimeout();
    const CupsJobResult job = submit(request, bytes);
    if (!job) {
      outcome.Error = NotPrinted(job);
      return outcome;
    }
    outcome.Queue = QString::fromStdString(job.Queue);
    outcome.JobId = job.JobId;
  }
  outcome.Issued = true;

  // The archive keeps exactly what the patient was given; the print counts whatever becomes of it.
  const FilingResult filed = FileIssuedStatement(document, content.Reissue, *pdf, workFolder);
  outcome.Filed = filed.File;
  outcome.FilingError = filed.Error;
  return outcome;
}

}  // namespace meisaisho
