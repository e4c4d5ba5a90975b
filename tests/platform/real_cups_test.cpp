// Run through tests/support/private_cupsd.sh, which starts a print server of its own with one
// PDF queue as the default printer: the window must list that queue and know it as the default.
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <memory>

#include "platform/fonts.h"
#include "platform/qt_printer_system.h"
#include "shell/main_window.h"
#include "support/recording_message_boxes.h"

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
    meisaisho::QtPrinterSystem printers;
    meisaisho::testing::RecordingMessageBoxes boxes;
    meisaisho::WindowServices services;
    services.Folder = MEISAISHO_EXAMPLE_DIR;
    services.Printers = &printers;
    services.Boxes = &boxes;
    meisaisho::TForm1 window(std::move(services));
    window.FormCreate();
    QCOMPARE(boxes.Texts(), QStringList());  // a default printer: no message
    auto* list = window.findChild<QListWidget*>("CheckListBox1");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), queue_);
    QCOMPARE(QString::fromStdString(window.Visit().DefaultPrinterName), queue_);
    QCOMPARE(window.Visit().SelectedPrinterIndex, -1);
    QCOMPARE(printers.SelectedPrinterName(), queue_);
    QVERIFY(!printers.JisB5Forced());  // the default printer's paper is left alone
  }

 private:
  QString queue_;
};

QTEST_MAIN(RealCupsTest)
#include "real_cups_test.moc"
