/*
 * Draws the yearly page into PDF bytes, hands them to DeliverPdf and maps its result onto the
 * outcome; a failed drawing submits nothing.
 */
#include "report/yearly_statement_print.h"

#include <string_view>

namespace meisaisho {

YearlyPrintOutcome PrintYearlyStatement(const YearlyPage& page, const IssueTarget& target,
                                        const JobSubmission& submit) {
  YearlyPrintOutcome outcome;
  const std::optional<QByteArray> pdf = YearlySummaryPdfBytes(page);
  if (!pdf) {
    outcome.Error = QStringLiteral(u"支払証明書のページを描けませんでした");
    return outcome;
  }
  // The view borrows the bytes held in pdf, which lives until this function returns.
  const PdfDelivery delivery =
      DeliverPdf(std::string_view(pdf->constData(), static_cast<std::size_t>(pdf->size())), target,
                 YearlyTitle(page.Year), submit);
  outcome.Printed = delivery.Delivered;
  outcome.Queue = delivery.Queue;
  outcome.JobId = delivery.JobId;
  outcome.Error = delivery.Error;
  return outcome;
}

}  // namespace meisaisho
