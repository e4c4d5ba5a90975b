#pragma once

#include <QString>

#include "report/report_content.h"

class QPrinter;

namespace meisaisho {

// Sets a printer up for the statement: the named printer (empty for the system's default), JIS
// B5 portrait whatever the printer's own default paper is, the whole sheet with no margins so
// that the layout's millimetres count from the paper's corner, one copy, and the report's title
// as the job's name.
void SetUpStatementPrinter(QPrinter& printer, const QString& printerName);

// Prints the statement on the printer as set up, without asking anything. True only when the job
// could be started and every page was handed over; the page is JIS B5 again just before the job
// starts, so nothing that touched the printer since can send it out on other paper.
bool PrintStatement(QPrinter& printer, const ReportContent& content);

// The report's title, which names the print job and a PDF saved in place of a print.
const QString& StatementTitle();

}  // namespace meisaisho
