// The statement grid on the offscreen platform: its 40 rows and how it grows, editing in place, the
// statement's end, Tab out of it, and its painter: where the texts stand, a selection that does
// not show and the current cell's focus frame.
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <cmath>

#include "platform/fonts.h"
#include "support/loaded_window.h"
#include "visit/form_names.h"
#include "window/statement_grid.h"
#include "window/statement_model.h"
#include "window/statement_window.h"

namespace form = meisaisho::form;
using meisaisho::StatementGrid;
using meisaisho::StatementModel;
using meisaisho::testing::LoadedWindow;
using meisaisho::testing::ShowActive;

namespace {

const QString kFixtures = QStringLiteral(MEISAISHO_FIXTURES_DIR);
const QString kExample = QStringLiteral(MEISAISHO_EXAMPLE_DIR);

// The bounding box of the pixels darker than the background within the area.
QRect InkWithin(const QImage& image, const QRect& area) {
  QRect ink;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (qGray(image.pixel(x, y)) < 160) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

}  // namespace

class StatementGridTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    meisaisho::InstallFontSubstitutions();
    meisaisho::InstallWindowFont();  // as the program does
  }
  void init() { QApplication::setActiveWindow(nullptr); }

  void gridStartsWith40RowsAndGrowsToHoldALongStatement();
  void cellsAreEditableInPlaceAndTheHeaderIsNot();
  void theStatementEndsAtTheFirstEmptyItemName();
  void tabLeavesTheGrid();
  void painterAlignsNamesTopLeftAndNumbersFlushRight();
  void selectionIsNotShown();
  void aDisabledGridGreysItsText();
  void theCurrentCellShowsAFocusFrameAfterAClickAndAnArrowKey();
};

void StatementGridTest::gridStartsWith40RowsAndGrowsToHoldALongStatement() {
  {
    LoadedWindow loaded(kExample);
    QCOMPARE(loaded.Model()->GridRowCount(), 40);
    QCOMPARE(loaded.Model()->rowCount(), 39);
  }
  LoadedWindow loaded(kFixtures + "/visits/long_statement");
  QCOMPARE(loaded.Model()->GridRowCount(), 57);
  QCOMPARE(loaded.Model()->rowCount(), 56);
  QVERIFY(!loaded.Model()->Cell(1, 56).isEmpty());
  StatementGrid* grid = loaded.Grid();
  QCOMPARE(grid->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  QCOMPARE(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QVERIFY(ShowActive(loaded.window.get()));
  QVERIFY(grid->verticalScrollBar()->isVisible());
  grid->scrollToBottom();
  QCOMPARE(grid->rowAt(grid->viewport()->height() - 2), 55);  // the last row can be reached
  QCOMPARE(grid->rowHeight(0), 19);                           // 18 pixels and the grid line
}

void StatementGridTest::cellsAreEditableInPlaceAndTheHeaderIsNot() {
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  StatementGrid* grid = loaded.Grid();
  const QModelIndex points = loaded.Model()->index(0, 2);  // grid row 1, points
  grid->setFocus();
  grid->setCurrentIndex(points);
  QTest::keyClick(grid, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY(editor != nullptr);
  QCOMPARE(editor->text(), QStringLiteral("73"));
  editor->selectAll();
  QTest::keyClicks(editor, "80");
  QTest::keyClick(editor, Qt::Key_Return);  // the edit is committed from the event loop
  QTRY_COMPARE(loaded.Model()->Cell(2, 1), QStringLiteral("80"));
  QCOMPARE(loaded.window->Cell(2, 0), std::string("80"));

  // Every statement cell is editable; the header row is the view's fixed header, not a cell.
  for (int column = 0; column < 4; ++column) {
    QVERIFY(loaded.Model()->flags(loaded.Model()->index(30, column)) & Qt::ItemIsEditable);
  }
  QCOMPARE(grid->horizontalHeader()->sectionsMovable(), false);
  QCOMPARE(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  QCOMPARE(grid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  QCOMPARE(grid->selectionMode(), QAbstractItemView::ContiguousSelection);
}

void StatementGridTest::theStatementEndsAtTheFirstEmptyItemName() {
  LoadedWindow loaded(kExample);
  StatementModel* model = loaded.Model();
  QCOMPARE(model->StatementEnd(), 27);
  model->setData(model->index(4, 1), QString(), Qt::EditRole);  // grid row 5's item name
  QCOMPARE(model->StatementEnd(), 5);
  model->setData(model->index(4, 1), QStringLiteral(u"訂正"), Qt::EditRole);
  QCOMPARE(model->StatementEnd(), 27);
  model->setData(model->index(26, 1), QStringLiteral(u"追加の行"), Qt::EditRole);
  QCOMPARE(model->StatementEnd(), 28);
}

void StatementGridTest::tabLeavesTheGrid() {
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  loaded.Grid()->setFocus();
  loaded.Grid()->setCurrentIndex(loaded.Model()->index(0, 0));
  QTest::keyClick(loaded.Grid(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), loaded.Find<QWidget>("issuedButton"));
  QCOMPARE(loaded.Grid()->currentIndex(), loaded.Model()->index(0, 0));
}

// A points cell holding 120 ends 4 pixels inside the column's right edge, centred between 2
// pixels below the top and the bottom; an item name starts 2 pixels in from the left and top.
void StatementGridTest::painterAlignsNamesTopLeftAndNumbersFlushRight() {
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  StatementModel* model = loaded.Model();
  model->SetCell(1, 1, QStringLiteral("ITEM"));
  model->SetCell(2, 1, QStringLiteral("120"));
  StatementGrid* grid = loaded.Grid();
  const QImage image = grid->viewport()->grab().toImage();

  const QRect nameCell = grid->visualRect(model->index(0, 1));
  const QRect pointsCell = grid->visualRect(model->index(0, 2));
  QCOMPARE(nameCell.width(), 420);
  QCOMPARE(pointsCell.width(), 60);
  QCOMPARE(pointsCell.height(), 18);

  const QRect nameInk = InkWithin(image, nameCell);
  QVERIFY(!nameInk.isNull());
  QVERIFY2(nameInk.left() >= nameCell.left() + 2 && nameInk.left() <= nameCell.left() + 4,
           qPrintable(QString("name ink starts at %1 of a cell at %2")
                          .arg(nameInk.left())
                          .arg(nameCell.left())));
  QVERIFY(nameInk.top() >= nameCell.top() + 2);
  QVERIFY(nameInk.top() <= nameCell.top() + 6);  // top-aligned, not centred

  const QRect pointsInk = InkWithin(image, pointsCell);
  QVERIFY(!pointsInk.isNull());
  const int rightEdge = pointsCell.left() + pointsCell.width();  // first pixel past the cell
  QVERIFY2(pointsInk.right() < rightEdge - 4 && pointsInk.right() >= rightEdge - 4 - 2,
           qPrintable(QString("points ink ends at %1, cell ends before %2")
                          .arg(pointsInk.right())
                          .arg(rightEdge)));
  const double inkCentre = (pointsInk.top() + pointsInk.bottom() + 1) / 2.0;
  const double areaCentre = (pointsCell.top() + 2 + pointsCell.top() + pointsCell.height()) / 2.0;
  QVERIFY2(std::abs(inkCentre - areaCentre) <= 1.5,
           qPrintable(QString("ink centre %1, area centre %2").arg(inkCentre).arg(areaCentre)));

  if (qEnvironmentVariableIsSet("MEISAISHO_SCREENSHOT_DIR")) {
    loaded.window->grab().save(qEnvironmentVariable("MEISAISHO_SCREENSHOT_DIR") + "/window.png");
  }
}

void StatementGridTest::selectionIsNotShown() {
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  StatementModel* model = loaded.Model();
  StatementGrid* grid = loaded.Grid();
  // Grid rows 28 to 31 are empty in the example; give them the same text.
  for (int row = 28; row <= 31; ++row)
    model->SetCell(2, row, QStringLiteral("120"));
  loaded.Find<QWidget>(form::kChartNumberEdit)->setFocus();
  grid->selectionModel()->select(QItemSelection(model->index(27, 2), model->index(28, 2)),
                                 QItemSelectionModel::ClearAndSelect);
  grid->selectionModel()->setCurrentIndex(model->index(27, 2), QItemSelectionModel::NoUpdate);
  QVERIFY(!grid->hasFocus());
  const QImage image = grid->viewport()->grab().toImage();
  const QImage selected = image.copy(grid->visualRect(model->index(27, 2)));
  const QImage alsoSelected = image.copy(grid->visualRect(model->index(28, 2)));
  const QImage plain = image.copy(grid->visualRect(model->index(30, 2)));
  QVERIFY(!InkWithin(plain, plain.rect()).isNull());
  QCOMPARE(selected, plain);
  QCOMPARE(alsoSelected, plain);
}

// While the window takes no edits (a 読み直し reading), the cells' text is greyed with the rest of
// the form; the cells keep their place and background.
void StatementGridTest::aDisabledGridGreysItsText() {
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  StatementGrid* grid = loaded.Grid();
  const QRect cell = grid->visualRect(loaded.Model()->index(0, 2));
  const auto darkest = [&] {
    const QImage image = grid->viewport()->grab().toImage().copy(cell);
    int gray = 255;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x)
        gray = std::min(gray, qGray(image.pixel(x, y)));
    }
    return gray;
  };
  const int enabled = darkest();
  loaded.window->setEnabled(false);
  const int disabled = darkest();
  loaded.window->setEnabled(true);
  QVERIFY2(enabled < 100, qPrintable(QString::number(enabled)));
  QVERIFY2(disabled > enabled + 40 && disabled < 250,
           qPrintable(QString("%1 against %2").arg(disabled).arg(enabled)));
  QCOMPARE(darkest(), enabled);
}

// The current cell carries the focus frame while the grid has focus, whether it became current by
// a click or by an arrow key; selection itself stays invisible.
void StatementGridTest::theCurrentCellShowsAFocusFrameAfterAClickAndAnArrowKey() {
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  StatementModel* model = loaded.Model();
  StatementGrid* grid = loaded.Grid();
  // Grid rows 28 to 31 are empty in the example: four cells that paint alike when plain.
  auto cellImage = [grid, model](int row) {
    return grid->viewport()->grab().toImage().copy(grid->visualRect(model->index(row - 1, 2)));
  };
  const QImage plain = cellImage(31);
  QCOMPARE(cellImage(28), plain);

  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                    grid->visualRect(model->index(27, 2)).center());
  QVERIFY(grid->hasFocus());
  QCOMPARE(grid->currentIndex(), model->index(27, 2));
  QVERIFY2(cellImage(28) != plain, "no focus frame on the clicked cell");
  QCOMPARE(cellImage(29), plain);

  QTest::keyClick(grid, Qt::Key_Down);
  QCOMPARE(grid->currentIndex(), model->index(28, 2));
  QVERIFY2(cellImage(29) != plain, "no focus frame on the cell the arrow key reached");
  QCOMPARE(cellImage(28), plain);
  QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) == nullptr);  // nor edits

  loaded.Find<QWidget>(form::kChartNumberEdit)->setFocus();  // without focus the frame goes
  QCOMPARE(cellImage(29), plain);
}

QTEST_MAIN(StatementGridTest)
#include "statement_grid_test.moc"
