// The statement window's size on the offscreen platform: where it opens on a screen, how its form
// scrolls on a screen smaller than the form, and who gets the room of a larger window. The same
// tests run at a scale factor of 1.75, where the screen's 1600 x 900 pixels are 914 x 514.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <map>

#include "platform/fonts.h"
#include "support/loaded_window.h"
#include "support/tab_order.h"
#include "visit/form_names.h"
#include "window/statement_grid.h"
#include "window/statement_model.h"
#include "window/statement_window.h"

namespace form = meisaisho::form;
using meisaisho::PlaceStatementWindow;
using meisaisho::WindowPlacement;
using meisaisho::testing::LoadedWindow;
using meisaisho::testing::ShowActive;

namespace {

const QString kExample = QStringLiteral(MEISAISHO_EXAMPLE_DIR);
// 56 rows: more than the grid shows even at the larger size.
const QString kLongStatement = QStringLiteral(MEISAISHO_FIXTURES_DIR "/visits/long_statement");
const QSize kClientSize(869, 673);          // the form and the status line below it
const QMargins kClassicFrame(4, 23, 4, 4);  // what the placement allows for a frame
constexpr int kScrollBar = 16;

using meisaisho::testing::kFormTabOrder;
using meisaisho::testing::kStatusLineButtons;

// Every control on the form's page but the grid, with its geometry.
std::map<QString, QRect> ControlsBesideTheGrid(const QWidget* window) {
  std::map<QString, QRect> controls;
  const auto* page = window->findChild<QWidget*>(QStringLiteral("form"));
  for (const QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control->objectName() != form::kStatementGrid)
      controls[control->objectName()] = control->geometry();
  }
  return controls;
}

// Resizes a shown window and waits for the platform to have done it.
bool ResizeShown(QWidget* window, QSize size) {
  window->resize(size);
  return QTest::qWaitFor([window, size] { return window->size() == size; });
}

}  // namespace

class WindowSizeTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { meisaisho::InstallFontSubstitutions(); }
  void init() { QApplication::setActiveWindow(nullptr); }

  void thePlacementKeepsTheWindowInsideTheScreen_data();
  void thePlacementKeepsTheWindowInsideTheScreen();
  void theWindowOpensInsideTheScreenAndItsFormScrolls();
  void aLargerWindowGivesTheRoomToTheGrid();
  void aNarrowerWindowKeepsThePointsAndCountsInView();
};

void WindowSizeTest::thePlacementKeepsTheWindowInsideTheScreen_data() {
  QTest::addColumn<QRect>("available");
  QTest::addColumn<QPoint>("position");
  QTest::addColumn<QSize>("client");
  QTest::newRow("1920 x 1080, room for the form at its place")
      << QRect(0, 0, 1920, 1040) << QPoint(373, 16) << kClientSize;
  QTest::newRow("a panel on the left that leaves the place free")
      << QRect(48, 0, 1232, 1024) << QPoint(373, 16) << kClientSize;
  QTest::newRow("1024 x 768 under a panel: moved left and down, not cut")
      << QRect(0, 28, 1024, 740) << QPoint(147, 28) << kClientSize;
  // 1600 x 900 at a scale of 1.75: cut to the screen's height, with room for the scroll bar.
  QTest::newRow("914 x 514") << QRect(0, 0, 914, 514) << QPoint(21, 0)
                             << QSize(869 + kScrollBar, 514 - 27);
  QTest::newRow("narrower than the form only")
      << QRect(0, 0, 800, 1000) << QPoint(0, 16) << QSize(792, 673 + kScrollBar);
  QTest::newRow("smaller than the form both ways")
      << QRect(0, 0, 640, 480) << QPoint(0, 0) << QSize(632, 453);
  QTest::newRow("a second screen to the right")
      << QRect(1920, 0, 1280, 1024) << QPoint(1920, 16) << kClientSize;
}

// The frame lies inside the screen's free area; the form keeps its size and its own place
// wherever they fit.
void WindowSizeTest::thePlacementKeepsTheWindowInsideTheScreen() {
  QFETCH(QRect, available);
  QFETCH(QPoint, position);
  QFETCH(QSize, client);
  const WindowPlacement placement = PlaceStatementWindow(available, kScrollBar);
  const QRect frame(placement.FramePosition, placement.ClientSize.grownBy(kClassicFrame));
  QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                     .arg(frame.x())
                                                     .arg(frame.y())
                                                     .arg(frame.width())
                                                     .arg(frame.height())));
  QCOMPARE(placement.FramePosition, position);
  QCOMPARE(placement.ClientSize, client);
}

// On the screen the test runs on, at its scale: the whole frame on the screen, and every control
// of the form reached by Tab in its order, and no other, and scrolled into view.
void WindowSizeTest::theWindowOpensInsideTheScreenAndItsFormScrolls() {
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  QScreen* screen = loaded.window->screen();
  QCOMPARE(screen->geometry().size(), QSize(1600, 900) / screen->devicePixelRatio());
  QCOMPARE(screen->devicePixelRatio(), qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? 1.75 : 1.0);
  const QRect frame = loaded.window->frameGeometry();
  QVERIFY2(screen->availableGeometry().contains(frame),
           qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                          .arg(frame.x())
                          .arg(frame.y())
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(screen->availableGeometry().width())
                          .arg(screen->availableGeometry().height())));

  if (qEnvironmentVariableIsSet("MEISAISHO_SCREENSHOT_DIR")) {
    loaded.window->grab().save(
        qEnvironmentVariable("MEISAISHO_SCREENSHOT_DIR") +
        QStringLiteral("/window-opened-%1.png").arg(screen->devicePixelRatio()));
  }
  auto* scroll = loaded.window->findChild<QScrollArea*>();
  QWidget* viewport = scroll->viewport();
  // Scaled, the screen is lower than the form, which scrolls.
  QCOMPARE(scroll->verticalScrollBar()->isVisible(), screen->devicePixelRatio() > 1);
  QCOMPARE(loaded.window->height() < kClientSize.height(), screen->devicePixelRatio() > 1);
  auto* status = loaded.Find<QLabel>("pointsCheck");
  QCOMPARE(status->geometry().bottom(), loaded.window->height() - 1);  // at the foot, always seen
  QCOMPARE(QApplication::focusWidget(), loaded.Find<QWidget>(form::kChartNumberEdit));
  for (const char* name : kFormTabOrder) {
    QWidget* control = loaded.Find<QWidget>(name);
    QVERIFY2(control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()), name);
    const QPoint corner = control->mapTo(viewport, QPoint(0, 0));
    QVERIFY2(viewport->rect().contains(corner), name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  for (const char* name : kStatusLineButtons) {
    QVERIFY2(loaded.Find<QWidget>(name)->hasFocus(), name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  // After the last, round to the first again: nothing else the window puts round the form takes
  // the focus.
  QCOMPARE(QApplication::focusWidget(), loaded.Find<QWidget>(form::kChartNumberEdit));
}

// 300 x 200 pixels more: the grid is that much larger, with the width in its item names and the
// height in more rows; every other control keeps its place and size; the status line stays at the
// foot, 読み直し at its right end and 発行済み before it.
void WindowSizeTest::aLargerWindowGivesTheRoomToTheGrid() {
  LoadedWindow loaded(kLongStatement);
  QVERIFY(ShowActive(loaded.window.get()));
  QVERIFY(ResizeShown(loaded.window.get(), kClientSize));
  meisaisho::StatementGrid* grid = loaded.Grid();
  const QRect gridBefore = grid->geometry();
  QCOMPARE(gridBefore, QRect(232, 8, 625, 641));
  const std::map<QString, QRect> before = ControlsBesideTheGrid(loaded.window.get());
  QCOMPARE(before.size(), std::size_t{33});  // 15 captions, 14 fields, the list, 3 buttons
  const int lastRowBefore = grid->rowAt(grid->viewport()->height() - 1);
  QCOMPARE(grid->rowAt(0), 0);

  QVERIFY(ResizeShown(loaded.window.get(), kClientSize + QSize(300, 200)));
  QCOMPARE(grid->geometry(), gridBefore.adjusted(0, 0, 300, 200));
  if (qEnvironmentVariableIsSet("MEISAISHO_SCREENSHOT_DIR")) {
    loaded.window->grab().save(qEnvironmentVariable("MEISAISHO_SCREENSHOT_DIR") +
                               QStringLiteral("/window-larger.png"));
  }
  QCOMPARE(ControlsBesideTheGrid(loaded.window.get()), before);
  QCOMPARE(loaded.window->ColumnWidth(1), 420 + 300);
  for (int column : {0, 2, 3})
    QCOMPARE(loaded.window->ColumnWidth(column), 60);
  QVERIFY(grid->rowAt(grid->viewport()->height() - 1) >= lastRowBefore + 200 / grid->rowHeight(0));
  // The status line: the points check, then the folder read up to 発行済み.
  auto* status = loaded.Find<QLabel>("pointsCheck");
  auto* folder = loaded.Find<QLabel>("readFolder");
  auto* reload = loaded.Find<QToolButton>("reloadButton");
  QCOMPARE(status->geometry().topLeft(), QPoint(0, 873 - 20));
  QCOMPARE(folder->geometry(),
           QRect(status->geometry().right() + 1, 873 - 20, 1169 - 220 - status->width(), 20));
  QCOMPARE(reload->geometry(), QRect(1169 - 110, 873 - 20, 110, 20));
  QCOMPARE(loaded.Find<QToolButton>("issuedButton")->geometry(),
           QRect(1169 - 220, 873 - 20, 110, 20));
  auto* scroll = loaded.window->findChild<QScrollArea*>();
  QVERIFY(!scroll->verticalScrollBar()->isVisible());
  QVERIFY(!scroll->horizontalScrollBar()->isVisible());

  // Back to the form's own size: the grid as it was.
  QVERIFY(ResizeShown(loaded.window.get(), kClientSize));
  QCOMPARE(grid->geometry(), gridBefore);
  QCOMPARE(loaded.window->ColumnWidth(1), 420);
}

// A window as narrow as a 1280 x 800 screen leaves at a scale of 1.75 (731 x 457): the item names
// give way, so the points and the counts stand whole in view, each column at least as wide as
// its text, "225" of the example's points included. A statement shorter than a taller window is
// followed by empty rows down to the grid's foot.
void WindowSizeTest::aNarrowerWindowKeepsThePointsAndCountsInView() {
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  const WindowPlacement placement = PlaceStatementWindow(QRect(0, 0, 731, 457), kScrollBar);
  QVERIFY(ResizeShown(loaded.window.get(), placement.ClientSize));
  if (qEnvironmentVariableIsSet("MEISAISHO_SCREENSHOT_DIR")) {
    loaded.window->grab().save(
        qEnvironmentVariable("MEISAISHO_SCREENSHOT_DIR") +
        QStringLiteral("/window-narrow-%1.png").arg(loaded.window->devicePixelRatio()));
  }
  meisaisho::StatementGrid* grid = loaded.Grid();
  meisaisho::StatementModel* model = loaded.Model();
  int row225 = -1;
  for (int row = 0; row < model->rowCount() && row225 < 0; ++row) {
    if (model->Cell(2, row + 1) == QStringLiteral("225")) row225 = row;
  }
  QVERIFY(row225 >= 0);
  QWidget* viewport = loaded.window->findChild<QScrollArea*>()->viewport();
  const QRect inView =
      QRect(grid->viewport()->mapTo(viewport, QPoint(0, 0)), grid->viewport()->size())
          .intersected(viewport->rect());
  for (const auto& [column, text] :
       {std::pair{2, QStringLiteral("225")}, std::pair{3, QStringLiteral(u"回数,日数")}}) {
    const QRect cell(grid->viewport()->mapTo(viewport, QPoint(grid->columnViewportPosition(column),
                                                              grid->rowViewportPosition(row225))),
                     QSize(grid->columnWidth(column), grid->rowHeight(row225)));
    const int shown = cell.intersected(inView).width();
    QVERIFY2(shown == cell.width() && shown >= grid->fontMetrics().horizontalAdvance(text) + 6,
             qPrintable(QStringLiteral("%1: %2 of %3 pixels shown for %4")
                            .arg(column)
                            .arg(shown)
                            .arg(cell.width())
                            .arg(grid->fontMetrics().horizontalAdvance(text))));
  }
  QVERIFY(loaded.window->ColumnWidth(1) < 420);

  QVERIFY(ResizeShown(loaded.window.get(), kClientSize + QSize(0, 400)));
  QCOMPARE(grid->rowAt(grid->viewport()->height() - 1), model->rowCount() - 1);
  QVERIFY(model->rowCount() > 39);
  QCOMPARE(model->Cell(1, model->rowCount()), QString());
}

QTEST_MAIN(WindowSizeTest)
#include "window_size_test.moc"
