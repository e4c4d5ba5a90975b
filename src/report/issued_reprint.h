#pragma once

#include <filesystem>
#include <memory>

#include "report/report_content.h"
#include "report/statement_issue.h"

namespace meisaisho {

struct IssuedRecord;
class VisitDocument;

// The statement as its record says it was printed: every field by its dump name and the rows,
// each followed by an empty line before a row that starts a section, as CollectReportContent
// lays them out; the reissue mark as it was issued (any issue after the visit's first).
ReportContent RecordContent(const IssuedRecord& record);

// A document holding the record's fields and rows (row 1 on), as a load that ran to
// its end leaves it: what a reprint issues.
std::unique_ptr<VisitDocument> RecordDocument(const IssuedRecord& record);

// Issues an archived statement again from its record through IssueStatement: under the archive's
// lock, with the reissue mark, filed with its own record as the visit's next issue.
IssueOutcome ReissueFromRecord(const IssuedRecord& record, const std::filesystem::path& workFolder,
                               const IssueTarget& target, const JobSubmission& submit);

}  // namespace meisaisho
