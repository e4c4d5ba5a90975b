#pragma once

#include <QString>

class QPrinter;

namespace meisaisho {

// Sets the preview's printer up for the statement: the named printer (empty for the system's
// default), JIS B5 portrait whatever the printer's own default paper is, the whole sheet with no
// margins so that the layout's millimetres count from the paper's corner, one copy, and the
// report's title as the document's name. The print itself goes through IssueStatement.
void SetUpStatementPrinter(QPrinter& printer, const QString& printerName);

// The report's title, which names the print job and a PDF saved in place of a print.
const QString& StatementTitle();

}  // namespace meisaisho
