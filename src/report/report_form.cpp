/*
 * Shows the statement in a preview and prints it from there, ending the application after a
 * successful print. Preview blocks in a local event loop while the dialog's signals call
 * RenderPreview and PrintFromPreview. PrintFromPreview leaves its result in printed_, which
 * Preview reads once the loop has ended. The form and the dialog share printer_, so a PDF file
 * name chosen for printing is kept there.
 */
#include "report/report_form.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QProgressDialog>

#include "platform/message_boxes.h"
#include "report/statement_preview.h"
#include "report/statement_printing.h"
#include "report/statement_renderer.h"

namespace meisaisho {

TForm2* Form2 = nullptr;

namespace {

// Set before the application is asked to quit, so that code running during the shutdown can tell
// through ApplicationTerminating.
bool terminating = false;

const QString kWindowTitle = QStringLiteral(u"診療明細書");

}  // namespace

TForm2::TForm2(const VisitDocument& document, const QString& printerName, MessageBoxes& boxes,
               QWidget* owner)
    : QObject(owner),
      document_(document),
      boxes_(boxes),
      printer_(QPrinter::HighResolution),
      owner_(owner) {
  SetUpStatementPrinter(printer_, printerName);
}

TForm2::~TForm2() {
  delete preview_;
  // A newer form may already have taken the global pointer, which must then stay as it is.
  if (Form2 == this) Form2 = nullptr;
}

ReportContent TForm2::QuickRep1NeedData() const {
  return CollectReportContent(document_, StartRow);
}

void TForm2::RenderPreview(QPrinter* printer) {
  QPainter painter;
  if (!painter.begin(printer)) return;
  // PaintStatement gets the page break as a callback, as only the printer can start a new page.
  PaintStatement(painter, QuickRep1NeedData(), [printer] { return printer->newPage(); });
  painter.end();
}

bool TForm2::ChoosePdfFile() {
  QFileDialog dialog(preview_, QStringLiteral(u"PDFファイルに保存"));
  dialog.setObjectName(QStringLiteral("savePdf"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral(u"PDFファイル (*.pdf)"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  // A file chosen earlier is suggested again, for instance after a failed print; otherwise the
  // statement's title in the home folder.
  const QString suggested = printer_.outputFileName().isEmpty()
                                ? QDir::home().filePath(StatementTitle() + QStringLiteral(".pdf"))
                                : printer_.outputFileName();
  dialog.setDirectory(QFileInfo(suggested).absolutePath());
  dialog.selectFile(QFileInfo(suggested).fileName());
  // Cancelling returns before the printer is touched, so its earlier output file stays set.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  printer_.setOutputFileName(dialog.selectedFiles().constFirst());
  return true;
}

void TForm2::PrintFromPreview() {
  // Without any printer installed Qt prints to a PDF file: the user says where.
  if (printer_.outputFormat() == QPrinter::PdfFormat && !ChoosePdfFile()) return;

  // The range 0 to 0 shows a busy bar without a percentage.
  QProgressDialog progress(QStringLiteral(u"印刷しています…"), QString(), 0, 0, preview_);
  progress.setObjectName(QStringLiteral("printProgress"));
  progress.setWindowTitle(kWindowTitle);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  progress.setCancelButton(nullptr);
  progress.show();
  // Lets the progress window be drawn before printing occupies this thread. User input is held
  // back, so no click is handled in between.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  const bool printed = PrintStatement(printer_, QuickRep1NeedData());
  progress.close();

  if (!printed) {
    // Nothing reached the printer or the file: the preview stays, to try again.
    boxes_.ShowMessage(preview_, kWindowTitle, NothingPrintedMessage());
    return;
  }
  // accept() emits finished, which ends the loop in Preview; printed_ tells it that the dialog
  // closed after a print and was not merely dismissed.
  printed_ = true;
  preview_->accept();
}

void TForm2::Preview() {
  preview_ = new StatementPreview(&printer_, owner_);
  preview_->setWindowTitle(StatementTitle());
  preview_->resize(900, 1000);
  connect(preview_, &StatementPreview::paintRequested, this, &TForm2::RenderPreview);
  connect(preview_, &StatementPreview::printRequested, this, &TForm2::PrintFromPreview);

  // Keeps the caller waiting until the dialog finishes or the application quits, whichever comes
  // first.
  QEventLoop loop;
  connect(preview_, &QDialog::finished, &loop, &QEventLoop::quit);
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
  preview_->show();
  loop.exec();

  if (printed_) QuickRep1AfterPrint();
  printed_ = false;
  if (preview_) preview_->hide();
}

// Rejecting the dialog ends the loop in Preview with printed_ still false, so the application
// keeps running.
void TForm2::ClosePreview() {
  if (preview_ && preview_->isVisible()) preview_->reject();
}

void TForm2::QuickRep1AfterPrint() {
  terminating = true;
  QCoreApplication::quit();
}

void PreviewStatement(const VisitDocument& document, const QString& printerName,
                      MessageBoxes& boxes, QWidget* owner) {
  // The owner is the form's QObject parent and deletes it; Form2 only points to it.
  Form2 = new TForm2(document, printerName, boxes, owner);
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
