#pragma once

#include <QString>
#include <optional>

class QPrinter;
class QWidget;

namespace meisaisho {

// Sets the preview's printer up for the statement: the named printer (empty for the system's
// default), JIS B5 portrait whatever the printer's own default paper is, the whole sheet with no
// margins so that the layout's millimetres count from the paper's corner, one copy, and the
// report's title as the document's name. The print itself goes through IssueStatement.
void SetUpStatementPrinter(QPrinter& printer, const QString& printerName);

// Asks where a statement is saved as a PDF file, suggesting the name in the folder; nothing when
// the user cancels.
std::optional<QString> AskPdfFile(QWidget* parent, const QString& folder, const QString& name);

}  // namespace meisaisho
