#pragma once

#include <QString>
#include <filesystem>

#include "report/statement_issue.h"
#include "report/yearly_summary_pdf.h"

namespace meisaisho {

// What became of printing a payment statement.
struct YearlyPrintOutcome {
  bool Printed = false;  // the print server took the job, or the PDF file was written whole
  QString Queue;         // the queue that took the job
  int JobId = 0;
  QString Error;  // why not
};

// Prints the payment statement the way a statement is issued, without filing it: its pages drawn
// once into a PDF document, exactly those bytes handed to the print server (one copy, JIS B5, the
// statement's title as the job's name) on target.Printer, or written whole to target.PdfFile when
// that is set. A payment statement is no issue of a visit's statement: the archive is left as it
// is.
YearlyPrintOutcome PrintYearlyStatement(const YearlyPage& page, const IssueTarget& target,
                                        const JobSubmission& submit);

}  // namespace meisaisho
