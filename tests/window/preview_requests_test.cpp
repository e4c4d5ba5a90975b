// When the statement window opens the preview and closes the report, on the offscreen platform:
// the "auto" start before the window is shown and not on 読み直し, 印刷, and キャンセル.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdio>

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
  void aHostFileReplacedSinceTheLoadIsSaidAndThePrintAsks();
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

// The next visit's summary renamed into the folder while this one is shown: the status line says it
// in red, and 印刷 asks before the preview, going back unless the staff agree.
void PreviewRequestsTest::aHostFileReplacedSinceTheLoadIsSaidAndThePrintAsks() {
  VisitCopy visit(kExample);
  LoadedWindow loaded(visit.Path());
  auto* status = loaded.Find<QLabel>("pointsCheck");
  QVERIFY(status != nullptr);
  loaded.window->CheckHostFiles();
  QVERIFY(!status->text().contains(QStringLiteral(u"読み込んだ後に変わりました")));

  const QString next = visit.FilePath(QStringLiteral("next.txt"));
  QVERIFY(QFile::copy(visit.FilePath(QStringLiteral("meisai.txt")), next));
  QVERIFY(std::rename(
              QFile::encodeName(next).constData(),
              QFile::encodeName(visit.FilePath(QStringLiteral("meisai.txt"))).constData()) == 0);
  loaded.window->CheckHostFiles();
  QVERIFY2(status->text().startsWith(QStringLiteral(u"meisai.txt が読み込んだ後に変わりました")),
           qPrintable(status->text()));

  loaded.boxes.boxes.clear();
  loaded.window->Print();
  QCOMPARE(loaded.previews, 0);
  QCOMPARE(loaded.boxes.boxes.size(), std::size_t{1});
  QVERIFY(loaded.boxes.boxes.front().Question);
  QVERIFY(loaded.boxes.boxes.front().Text.contains(
      QStringLiteral(u"それでもこの明細書を印刷しますか?")));
  loaded.boxes.Answer = true;
  loaded.window->Print();
  QCOMPARE(loaded.previews, 1);

  // Read again, the window is the new files' and says nothing of a change.
  loaded.window->Reload();
  QVERIFY(!status->text().contains(QStringLiteral(u"読み込んだ後に変わりました")));
}

QTEST_MAIN(PreviewRequestsTest)
#include "preview_requests_test.moc"
