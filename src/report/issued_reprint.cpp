/*
 * Rebuilds the document an archived record holds, then either collects its texts for showing or
 * hands it to IssueStatement to be issued again.
 */
#include "report/issued_reprint.h"

#include <memory>

#include "visit/issued_record.h"
#include "visit/record_document.h"
#include "visit/visit_document.h"

namespace meisaisho {

ReportContent RecordContent(const IssuedRecord& record) {
  ReportContent content = CollectReportContent(*RecordDocument(record));
  content.Reissue = record.Issue > 1;
  content.Issue = record.Issue;
  // The first ten characters carry the day: "2026-12-17T09:30:00" gives 2026-12-17. Text that is
  // no ISO date leaves IssueDate null.
  content.IssueDate =
      QDate::fromString(QString::fromStdString(record.IssuedAt.substr(0, 10)), Qt::ISODate);
  return content;
}

IssueOutcome ReissueFromRecord(const IssuedRecord& record, const std::filesystem::path& workFolder,
                               const IssueTarget& target, const JobSubmission& submit) {
  const std::unique_ptr<VisitDocument> document = RecordDocument(record);
  return IssueStatement(*document, workFolder, target, submit);
}

}  // namespace meisaisho
