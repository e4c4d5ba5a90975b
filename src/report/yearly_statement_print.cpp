#include "report/yearly_statement_print.h"

#include <QFile>
#include <string_view>

#include "platform/cups_job.h"
#include "storage/atomic_file.h"
#include "visit/write_failure.h"

namespace meisaisho {

YearlyPrintOutcome PrintYearlyStatement(const YearlyPage& page, const IssueTarget& target,
                                        const JobSubmission& submit) {
  YearlyPrintOutcome outcome;
  const std::optional<QByteArray> pdf = YearlySummaryPdfBytes(page);
  if (!pdf) {
    outcome.Error = QStringLiteral(u"支払証明書のページを描けませんでした");
    return outcome;
  }
  const std::string_view bytes(pdf->constData(), static_cast<std::size_t>(pdf->size()));
  if (!target.PdfFile.empty()) {
    const AtomicWriteResult written = WriteFileAtomically(target.PdfFile, bytes);
    if (!written) {
      outcome.Error = QStringLiteral(u"%1 に書き込めません: %2")
                          .arg(QFile::decodeName(target.PdfFile.c_str()),
                               QString::fromStdString(WriteFailureCause(written.Error)));
      return outcome;
    }
    outcome.Printed = true;
    return outcome;
  }
  CupsJobRequest request;
  request.Queue = target.Printer.toStdString();
  request.Title = YearlyTitle(page.Year).toStdString();
  request.Media = kStatementMedia;
  request.Timeout = PrintServerTimeout();
  const CupsJobResult job = submit(request, bytes);
  if (!job) {
    outcome.Error = NotPrinted(job);
    return outcome;
  }
  outcome.Printed = true;
  outcome.Queue = QString::fromStdString(job.Queue);
  outcome.JobId = job.JobId;
  return outcome;
}

}  // namespace meisaisho
