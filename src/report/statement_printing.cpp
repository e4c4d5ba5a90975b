#include "report/statement_printing.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "report/statement_renderer.h"

namespace meisaisho {
namespace {

void UseJisB5(QPrinter& printer) {
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::JisB5), QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

}  // namespace

const QString& StatementTitle() {
  static const QString title = QStringLiteral(u"診療明細書兼領収書");
  return title;
}

void SetUpStatementPrinter(QPrinter& printer, const QString& printerName) {
  // The printer first: choosing one resets the page to what that printer offers.
  if (!printerName.isEmpty()) printer.setPrinterName(printerName);
  UseJisB5(printer);
  printer.setDocName(StatementTitle());
  printer.setCopyCount(1);
}

bool PrintStatement(QPrinter& printer, const ReportContent& content) {
  UseJisB5(printer);
  printer.setCopyCount(1);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const bool painted = PaintStatement(painter, content, [&printer] { return printer.newPage(); });
  const bool ended = painter.end();
  return painted && ended;
}

}  // namespace meisaisho
