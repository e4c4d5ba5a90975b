#include "report/report_form.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QToolBar>

#include "platform/message_boxes.h"
#include "report/statement_renderer.h"

namespace meisaisho {

TForm2* Form2 = nullptr;

namespace {

bool terminating = false;

const QString kReportTitle = QStringLiteral(u"診療明細書兼領収書");

// The preview draws on a picture engine of its own; a print draws on the printer's.
bool IsPreviewRendering(QPrinter* printer) {
  return printer->paintEngine() != nullptr &&
         printer->paintEngine()->type() == QPaintEngine::Picture;
}

}  // namespace

TForm2::TForm2(const ReportSource& source, const QString& printerName, MessageBoxes& boxes,
               QWidget* owner)
    : QObject(owner),
      source_(source),
      boxes_(boxes),
      printer_(QPrinter::HighResolution),
      owner_(owner) {
  if (!printerName.isEmpty()) printer_.setPrinterName(printerName);
  // The page is JIS B5 on every printer, and its millimetres count from the paper's corner.
  printer_.setFullPage(true);
  printer_.setPageLayout(QPageLayout(QPageSize(QPageSize::JisB5), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  printer_.setDocName(kReportTitle);
  // Without any printer the page goes to a PDF file: offer one in the user's home folder.
  if (printer_.outputFormat() == QPrinter::PdfFormat && printer_.outputFileName().isEmpty()) {
    printer_.setOutputFileName(QDir::home().filePath(kReportTitle + QStringLiteral(".pdf")));
  }
  printer_.setCopyCount(1);
}

TForm2::~TForm2() {
  delete dialog_;
  if (Form2 == this) Form2 = nullptr;
}

ReportContent TForm2::QuickRep1NeedData() const {
  return meisaisho::QuickRep1NeedData(source_, StartRow);
}

void TForm2::Render(QPrinter* printer) {
  const bool preview = IsPreviewRendering(printer);
  QPainter painter;
  if (!painter.begin(printer)) {
    if (!preview) printFailed_ = true;
    return;
  }
  const bool painted =
      PaintStatement(painter, QuickRep1NeedData(), [printer] { return printer->newPage(); });
  const bool ended = painter.end();
  if (!preview) {
    if (painted && ended) {
      printed_ = true;
    } else {
      printFailed_ = true;
    }
  }
}

void TForm2::Preview() {
  dialog_ = new QPrintPreviewDialog(&printer_, owner_);
  dialog_->setWindowTitle(kReportTitle);
  dialog_->setWindowModality(Qt::NonModal);
  dialog_->resize(900, 1000);
  connect(dialog_, &QPrintPreviewDialog::paintRequested, this, &TForm2::Render);
  AddPreviewCommands();

  QEventLoop loop;
  connect(dialog_, &QDialog::finished, &loop, &QEventLoop::quit);
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
  dialog_->show();
  loop.exec();

  if (printed_) {
    QuickRep1AfterPrint();
  } else if (dialog_ && dialog_->result() == QDialog::Accepted) {
    // The preview reports success even when nothing could be printed.
    boxes_.ShowMessage(owner_, QStringLiteral(u"診療明細書"), NothingPrintedMessage());
  }
  printed_ = false;
  printFailed_ = false;
  if (dialog_) dialog_->hide();
}

void TForm2::AddPreviewCommands() {
  // Qt's preview offers whole page, page width, zooming, page by page, page set-up and print;
  // add 100 % and a close button.
  auto* view = dialog_->findChild<QPrintPreviewWidget*>();
  auto* toolbar = dialog_->findChild<QToolBar*>();
  if (view == nullptr || toolbar == nullptr) return;
  view->fitInView();
  QAction* actualSize = toolbar->addAction(QStringLiteral(u"100 %"));
  actualSize->setObjectName(QStringLiteral("actualSize"));
  connect(actualSize, &QAction::triggered, view, [view] {
    view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    view->setZoomFactor(1.0);
  });
  QAction* close = toolbar->addAction(QStringLiteral(u"閉じる"));
  close->setObjectName(QStringLiteral("closePreview"));
  connect(close, &QAction::triggered, dialog_, &QDialog::reject);
}

void TForm2::ClosePreview() {
  if (dialog_ && dialog_->isVisible()) dialog_->reject();
}

void TForm2::QuickRep1AfterPrint() {
  terminating = true;
  QCoreApplication::quit();
}

void PreviewStatement(const ReportSource& source, const QString& printerName, MessageBoxes& boxes,
                      QWidget* owner) {
  Form2 = new TForm2(source, printerName, boxes, owner);
  Form2->Preview();
}

bool ApplicationTerminating() {
  return terminating;
}

void SetApplicationTerminating(bool value) {
  terminating = value;
}

const QString& NothingPrintedMessage() {
  static const QString message = QStringLiteral(
      u"印刷できませんでした。プリンタの状態や保存先を確かめて、もう一度「印刷」を押して下さい");
  return message;
}

}  // namespace meisaisho
