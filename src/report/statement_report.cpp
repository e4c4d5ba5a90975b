#include "report/statement_report.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QScreen>
#include <cstdio>
#include <string_view>
#include <utility>

#include "platform/message_boxes.h"
#include "report/issued_statements.h"
#include "report/statement_issue.h"
#include "report/statement_preview.h"
#include "report/statement_printing.h"
#include "report/statement_renderer.h"
#include "visit/completeness.h"
#include "visit/copay_check.h"
#include "visit/issued_archive.h"
#include "visit/points_check.h"
#include "visit/visit_document.h"

namespace meisaisho {

namespace {

const QString kWindowTitle = QStringLiteral(u"診療明細書");

// Typing pauses this long before the preview draws the page again.
constexpr int kRedrawPauseMilliseconds = 150;

// The print's progress window. Its キャンセル (or Escape, or closing it) gives the print up, yet
// the window stays until the print has ended: while the print server is being waited for, no other
// window may be used, and the print must end with everything it refers to still there.
class PrintProgress : public QProgressDialog {
 public:
  PrintProgress(QWidget* parent, CupsCancel& cancel)
      : QProgressDialog(QStringLiteral(u"印刷しています…"), QStringLiteral(u"キャンセル"), 0, 0,
                        parent) {
    setObjectName(QStringLiteral("printProgress"));
    setWindowTitle(kWindowTitle);
    setWindowModality(Qt::ApplicationModal);
    setMinimumDuration(0);
    // QProgressDialog hides itself on its cancel; this one waits for the print to end.
    QObject::disconnect(this, SIGNAL(canceled()), this, SLOT(cancel()));
    connect(this, &QProgressDialog::canceled, this, [this, &cancel] {
      cancel.Request();
      setLabelText(QStringLiteral(u"印刷を取り消しています…"));
    });
  }

 protected:
  void reject() override { emit canceled(); }
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    emit canceled();
  }
};

}  // namespace

StatementReport::StatementReport(const VisitDocument& document, const QString& printerName,
                                 const std::filesystem::path& workFolder, MessageBoxes& boxes,
                                 QWidget* owner)
    : QObject(owner),
      document_(document),
      workFolder_(workFolder),
      boxes_(boxes),
      printer_(QPrinter::HighResolution),
      printerName_(printerName),
      owner_(owner) {
  SetUpStatementPrinter(printer_, printerName);
  redraw_.setSingleShot(true);
  redraw_.setInterval(kRedrawPauseMilliseconds);
  connect(&redraw_, &QTimer::timeout, this, [this] {
    if (preview_ && preview_->isVisible()) preview_->UpdatePreview();
  });
}

StatementReport::~StatementReport() {
  delete preview_;
}

ReportContent StatementReport::CollectContent() const {
  ReportContent content = CollectReportContent(document_);
  content.Reissue = reissue_;
  content.Issue = issue_;
  content.IssueDate = QDate::currentDate();
  return content;
}

void StatementReport::RenderPreview(QPrinter* printer) {
  const ReissueCheck check = CheckReissue(document_, workFolder_);
  reissue_ = check.Reissue;
  issue_ = check.Issue;
  // Whoever prints sees whether the statement adds up, even when the start was "auto".
  // A statement that is not whole, then one that does not add up.
  if (preview_) {
    QStringList banner;
    for (const std::string& warning :
         {CompletenessWarning(document_), PointsCheckWarning(CheckPoints(document_)),
          CopayCheckWarning(CheckCopay(document_)), SettingsWarning(document_)}) {
      if (!warning.empty()) banner << QString::fromStdString(warning);
    }
    preview_->SetBanner(banner.join(u'\n'));
  }
  QPainter painter;
  if (!painter.begin(printer)) return;
  PaintStatement(painter, CollectContent(), [printer] { return printer->newPage(); });
  painter.end();
}

bool StatementReport::ChoosePdfFile() {
  // Each patient's statement gets a name of its own, in the folder used last.
  static QString lastFolder = QDir::homePath();
  const QString suggested =
      StatementTitle() + u'_' +
      QString::fromStdString(FileNamePart(document_.FieldText(Field::ChartNumber))) + u'_' +
      QString::fromStdString(FileNamePart(document_.FieldText(Field::VisitDate))) +
      QStringLiteral(".pdf");
  const std::optional<QString> chosen = AskPdfFile(preview_, lastFolder, suggested);
  if (!chosen) return false;
  printer_.setOutputFileName(*chosen);
  lastFolder = QFileInfo(*chosen).absolutePath();
  return true;
}

void StatementReport::PrintFromPreview() {
  // Without any printer installed the page goes to a PDF file: the user says where.
  const bool toFile = printer_.outputFormat() == QPrinter::PdfFormat;
  if (toFile && !ChoosePdfFile()) return;

  CupsCancel cancel;
  PrintProgress progress(preview_, cancel);
  progress.show();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // The same deadline as the print command's; the progress window's キャンセル ends it sooner.
  const JobSubmission submit = [&cancel](const CupsJobRequest& request, std::string_view pdf) {
    CupsJobRequest cancellable = request;
    cancellable.Cancel = &cancel;
    return SubmitPdfJobUnderModalWindow(cancellable, pdf);
  };

  IssueTarget target;
  // The printer chosen in the preview, for this print only.
  target.Printer = preview_->ChosenPrinter().isEmpty() ? printerName_ : preview_->ChosenPrinter();
  if (toFile) target.PdfFile = QFile::encodeName(printer_.outputFileName()).toStdString();
  target.WithoutArchiveCheck = withoutArchiveCheck_;
  target.AcceptChangedFiles = changedFilesAccepted_;
  IssueOutcome outcome = IssueStatement(document_, workFolder_, target, submit);
  if (outcome.FilesChanged) {
    // The files were read, then another visit's may have taken their place: the user decides.
    progress.close();
    if (!boxes_.Ask(preview_, kWindowTitle,
                    outcome.Error + u'\n' + QStringLiteral(u"それでもこの明細書を印刷しますか?")))
      return;
    changedFilesAccepted_ = true;
    target.AcceptChangedFiles = true;
    outcome = IssueStatement(document_, workFolder_, target, submit);
  }
  if (outcome.ArchiveUnchecked) {
    // The archive could be read when the preview opened, but not now: the user decides again.
    progress.close();
    if (!boxes_.Ask(preview_, kWindowTitle, outcome.Error + u'\n' + UncheckedReissueQuestion()))
      return;
    withoutArchiveCheck_ = true;
    target.WithoutArchiveCheck = true;
    outcome = IssueStatement(document_, workFolder_, target, submit);
  }
  reissue_ = outcome.Reissue;
  issue_ = outcome.Issue;
  progress.close();
  if (!outcome.Issued) {
    // Nothing reached the printer or the file: the preview stays, to try again.
    std::fprintf(stderr, "meisaisho: %s\n", outcome.Error.toUtf8().constData());
    boxes_.ShowMessage(preview_, kWindowTitle,
                       outcome.Cancelled ? CancelledPrintMessage()
                                         : NothingPrintedMessage() + u'\n' + outcome.Error);
    return;
  }
  printed_ = true;
  if (!outcome.FilingError.isEmpty()) {
    std::fprintf(stderr, "meisaisho: %s\n", outcome.FilingError.toUtf8().constData());
    boxes_.ShowError(preview_, kWindowTitle, outcome.FilingError);
  }
  preview_->accept();
}

bool StatementReport::Preview() {
  // Whether this is a reissue must be known before the page is shown as a first issue.
  const ReissueCheck check = CheckReissue(document_, workFolder_);
  if (!check.Error.isEmpty()) {
    std::fprintf(stderr, "meisaisho: %s\n", check.Error.toUtf8().constData());
    if (!boxes_.Ask(owner_, kWindowTitle, check.Error + u'\n' + UncheckedReissueQuestion()))
      return false;
    withoutArchiveCheck_ = true;
  }
  preview_ = new StatementPreview(&printer_, owner_);
  preview_->setWindowTitle(StatementTitle());
  // Inside the free area of the window's screen, at any scale, so that the whole page can be
  // reached.
  QScreen* screen = owner_ != nullptr ? owner_->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) preview_->setGeometry(PreviewGeometry(screen->availableGeometry()));
  connect(preview_, &StatementPreview::paintRequested, this, &StatementReport::RenderPreview);
  connect(preview_, &StatementPreview::printRequested, this, &StatementReport::PrintFromPreview);
  if (printer_.outputFormat() == QPrinter::NativeFormat) {
    QStringList printers;
    for (const std::string& name : document_.Printers())
      printers << QString::fromStdString(name);
    preview_->SetPrinters(printers, printerName_);
  }

  QEventLoop loop;
  connect(preview_, &QDialog::finished, &loop, &QEventLoop::quit);
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
  preview_->show();
  // In front with the focus on 印刷, also when it opens before the window, at an "auto" start.
  preview_->raise();
  preview_->activateWindow();
  loop.exec();

  const bool printed = std::exchange(printed_, false);
  if (printed) AfterPrint();
  if (preview_) preview_->hide();
  return printed;
}

void StatementReport::ClosePreview() {
  if (preview_ && preview_->isVisible()) preview_->reject();
}

void StatementReport::DocumentChanged() {
  if (preview_ && preview_->isVisible()) redraw_.start();
}

void StatementReport::AfterPrint() {
  QCoreApplication::quit();
}

const QString& CancelledPrintMessage() {
  static const QString message = QStringLiteral(
      u"印刷を取り消しました。明細書は印刷されず、発行済みにもなっていません。"
      u"印刷するときは、もう一度「印刷」を押して下さい");
  return message;
}

const QString& NothingPrintedMessage() {
  static const QString message = QStringLiteral(
      u"印刷できませんでした。プリンタの状態や保存先を確かめて、もう一度「印刷」を押して下さい");
  return message;
}

}  // namespace meisaisho
