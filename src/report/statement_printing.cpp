/*
 * Sets a QPrinter up for the statement and asks for the path of a PDF file; neither prints or
 * writes anything. The caller keeps the path and hands it on.
 */
#include "report/statement_printing.h"

#include <QFileDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "report/statement_issue.h"

namespace meisaisho {
namespace {

void UseJisB5(QPrinter& printer) {
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::JisB5), QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

}  // namespace

std::optional<QString> AskPdfFile(QWidget* parent, const QString& folder, const QString& name) {
  QFileDialog dialog(parent, QStringLiteral(u"PDFファイルに保存"));
  dialog.setObjectName(QStringLiteral("savePdf"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral(u"PDFファイル (*.pdf)"));
  // Added when the typed name has no suffix: "a" comes back as "a.pdf".
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  dialog.setDirectory(folder);
  // Selected after the folder is set, so that a bare name is suggested inside it.
  dialog.selectFile(name);
  // Accepting without a selected file counts as cancelling, which also keeps constFirst off an
  // empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

void SetUpStatementPrinter(QPrinter& printer, const QString& printerName) {
  // The printer first: choosing one resets the page to what that printer offers.
  if (!printerName.isEmpty()) printer.setPrinterName(printerName);
  UseJisB5(printer);
  printer.setDocName(StatementTitle());
  printer.setCopyCount(1);
}

}  // namespace meisaisho
