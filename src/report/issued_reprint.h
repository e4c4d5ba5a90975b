#pragma once

#include <filesystem>

#include "report/report_content.h"
#include "report/statement_issue.h"

namespace meisaisho {

struct IssuedRecord;

// The statement as its record says it was printed, collected as any statement is
// (CollectReportContent) from the document the record holds (RecordDocument); the reissue mark as
// it was issued (any issue after the visit's first), with the day the record's issue time names.
ReportContent RecordContent(const IssuedRecord& record);

// Issues an archived statement again from its record through IssueStatement: under the archive's
// lock, with the reissue mark, filed with its own record as the visit's next issue.
IssueOutcome ReissueFromRecord(const IssuedRecord& record, const std::filesystem::path& workFolder,
                               const IssueTarget& target, const JobSubmission& submit);

}  // namespace meisaisho
