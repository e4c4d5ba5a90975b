// When the statement window opens the preview and closes the report, on the offscreen platform:
// the "auto" start before the window is shown and not on 読み直し, 印刷, and キャンセル.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "platform/fonts.h"
#include "support/loaded_window.h"
#include "support/visit_copy.h"
#include "visit/form_names.h"
#include "window/statement_window.h"

namespace form = meisaisho::form;
using meisaisho::testing::LoadedWindow;
using meisaisho::testing::ShowActive;
using meisaisho::testing::VisitCopy;

namespace {

const QString kExample = QStringLiteral(MEISAISHO_EXAMPLE_DIR);

}  // namespace

class PreviewRequestsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    meisaisho::InstallFontSubstitutions();
    meisaisho::InstallWindowFont();  // as the program does
  }
  void init() { QApplication::setActiveWindow(nullptr); }

  void autoStartPreviewsBeforeTheWindowIsShown_data();
  void autoStartPreviewsBeforeTheWindowIsShown();
  void printButtonRequestsThePreview();
  void cancelClosesTheReportThenTheWindow();
};

void PreviewRequestsTest::autoStartPreviewsBeforeTheWindowIsShown_data() {
  QTest::addColumn<QString>("argument");
  QTest::addColumn<QString>("missing");
  QTest::addColumn<int>("previews");
  QTest::newRow("auto") << "auto"
                        << "" << 1;
  QTest::newRow("none") << ""
                        << "" << 0;
  QTest::newRow("capitals") << "AUTO"
                            << "" << 0;
  QTest::newRow("more") << "autoprint"
                        << "" << 0;
  QTest::newRow("auto, no meistemp") << "auto"
                                     << "meistemp" << 0;
  QTest::newRow("auto, no meisai.txt") << "auto"
                                       << "meisai.txt" << 0;
  QTest::newRow("trailing blank") << "auto "
                                  << "" << 0;
  QTest::newRow("first capital") << "Auto"
                                 << "" << 0;
  QTest::newRow("more letters") << "autox"
                                << "" << 0;
}

void PreviewRequestsTest::autoStartPreviewsBeforeTheWindowIsShown() {
  QFETCH(QString, argument);
  QFETCH(QString, missing);
  QFETCH(int, previews);
  VisitCopy visit(kExample);
  if (!missing.isEmpty()) visit.Remove(missing);
  LoadedWindow loaded(visit.Path(), argument.toStdString());
  QCOMPARE(loaded.previews, previews);
  QCOMPARE(loaded.previewsWhileHidden, previews);
  // Reading the files again is no start: it opens no preview.
  loaded.window->Reload();
  QCOMPARE(loaded.previews, previews);
}

void PreviewRequestsTest::printButtonRequestsThePreview() {
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  QTest::mouseClick(loaded.Find<QPushButton>(form::kPrintButton), Qt::LeftButton);
  QTest::mouseClick(loaded.Find<QPushButton>(form::kPrintButton), Qt::LeftButton);
  QCOMPARE(loaded.previews, 2);
  QCOMPARE(loaded.previewsWhileHidden, 0);
}

void PreviewRequestsTest::cancelClosesTheReportThenTheWindow() {
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  QTest::mouseClick(loaded.Find<QPushButton>(form::kCancelButton), Qt::LeftButton);
  QCOMPARE(loaded.reportCloses, 1);
  QVERIFY(!loaded.window->isVisible());
}

QTEST_MAIN(PreviewRequestsTest)
#include "preview_requests_test.moc"
