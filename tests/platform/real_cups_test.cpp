// Run through tests/support/private_cupsd.sh, which starts a print server of its own with one
// PDF queue as the default printer: the window must list that queue and know it as the default.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <memory>

#include "platform/fonts.h"
#include "platform/qt_printer_system.h"
#include "report/report_form.h"
#include "report/report_sources.h"
#include "shell/main_window.h"
#include "support/dialogs.h"
#include "support/recording_message_boxes.h"

namespace {

// The statement window loaded on the example visit with the system's printers.
struct ExampleWindow {
  ExampleWindow() {
    meisaisho::WindowServices services;
    services.Folder = MEISAISHO_EXAMPLE_DIR;
    services.Printers = &printers;
    services.Boxes = &boxes;
    window = std::make_unique<meisaisho::TForm1>(std::move(services));
    window->FormCreate();
  }
  meisaisho::QtPrinterSystem printers;
  meisaisho::testing::RecordingMessageBoxes boxes;
  std::unique_ptr<meisaisho::TForm1> window;
};

}  // namespace

class RealCupsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    queue_ = qEnvironmentVariable("MEISAISHO_CUPS_QUEUE");
    QVERIFY2(
        !queue_.isEmpty(),
        "MEISAISHO_CUPS_QUEUE is not set: run this test through tests/support/private_cupsd.sh");
  }

  void thePrinterSystemSeesTheQueueAsTheDefault() {
    meisaisho::QtPrinterSystem printers;
    const std::vector<std::string> entries = printers.PrinterEntries();
    QCOMPARE(entries.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(entries[0]), queue_);
    QCOMPARE(QString::fromStdString(printers.DefaultPrinterEntry()), queue_ + ",CUPS,");
    QVERIFY(printers.SelectPrinter(-1));
    QCOMPARE(printers.SelectedPrinterName(), queue_);
    QVERIFY(printers.SelectPrinter(0));
    QVERIFY(!printers.SelectPrinter(1));
  }

  void theWindowListsTheQueueAndKnowsItAsTheDefault() {
    ExampleWindow loaded;
    meisaisho::QtPrinterSystem& printers = loaded.printers;
    meisaisho::testing::RecordingMessageBoxes& boxes = loaded.boxes;
    meisaisho::TForm1& window = *loaded.window;
    QCOMPARE(boxes.Texts(), QStringList());  // a default printer: no message
    auto* list = window.findChild<QListWidget*>("CheckListBox1");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), queue_);
    QCOMPARE(QString::fromStdString(window.Visit().DefaultPrinterName), queue_);
    QCOMPARE(window.Visit().SelectedPrinterIndex, -1);
    QCOMPARE(printers.SelectedPrinterName(), queue_);
    QVERIFY(!printers.JisB5Forced());  // the default printer's paper is left alone
  }

  // Printing from the preview hands the page to the queue, which writes it as a JIS B5 PDF, and
  // the program ends.
  void printingFromThePreviewLandsAJisB5JobInTheQueue() {
    ExampleWindow loaded;
    meisaisho::QtPrinterSystem& printers = loaded.printers;
    meisaisho::testing::RecordingMessageBoxes& boxes = loaded.boxes;
    meisaisho::TForm1& window = *loaded.window;
    const meisaisho::WindowReportSource source(window);

    QTimer::singleShot(0, [] {
      QPrintPreviewDialog* preview = meisaisho::Form2->PreviewDialog();
      QVERIFY(preview != nullptr && preview->isVisible());
      QCOMPARE(meisaisho::Form2->Printer().printerName(),
               qEnvironmentVariable("MEISAISHO_CUPS_QUEUE"));
      meisaisho::testing::AnswerWhenShown<QPrintDialog>(
          [](QPrintDialog* print) { print->accept(); });
      for (QAction* action : preview->findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("Print")) action->trigger();
      }
    });
    meisaisho::PreviewStatement(source, printers.SelectedPrinterName(), boxes, &window);
    QVERIFY(meisaisho::ApplicationTerminating());

    // The queue's page log names the job's paper once cups-pdf has written it.
    const QString pageLog = qEnvironmentVariable("MEISAISHO_CUPS_PAGE_LOG");
    QString logged;
    for (int waited = 0; waited < 300 && !logged.contains(queue_); ++waited) {
      QTest::qWait(100);
      QFile log(pageLog);
      if (log.open(QIODevice::ReadOnly)) logged = QString::fromUtf8(log.readAll());
    }
    QVERIFY2(logged.contains(queue_), "no job reached the queue's page log");
    QVERIFY2(logged.contains(QStringLiteral("JISB5")), qPrintable(logged));

    QStringList pdfs;
    const QDir out(qEnvironmentVariable("MEISAISHO_CUPS_PDF_OUT"));
    for (int waited = 0; waited < 300 && pdfs.isEmpty(); ++waited) {
      QProcess lpstat;
      lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("not-completed"),
                                              QStringLiteral("-o"), queue_});
      lpstat.waitForFinished();
      if (lpstat.readAllStandardOutput().trimmed().isEmpty()) {
        pdfs = out.entryList({QStringLiteral("*.pdf")}, QDir::Files);
      }
      if (pdfs.isEmpty()) QTest::qWait(100);
    }
    QCOMPARE(pdfs.size(), 1);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {out.filePath(pdfs[0])});
    info.waitForFinished();
    const QString details = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(details.contains(QStringLiteral("518 x 727 pts")),
             qPrintable(details));  // the queue's JIS B5
  }

 private:
  QString queue_;
};

QTEST_MAIN(RealCupsTest)
#include "real_cups_test.moc"
