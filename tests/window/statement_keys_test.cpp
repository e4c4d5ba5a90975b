// The statement window from the keyboard, on the offscreen platform: Return, Enter and Space on
// its buttons, Ctrl+P and F7 from any control, and the frame that shows which button has the focus.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "platform/fonts.h"
#include "support/fake_printer_system.h"
#include "support/loaded_window.h"
#include "support/visit_copy.h"
#include "support/window_under_test.h"
#include "text/cp932.h"
#include "visit/form_names.h"
#include "window/statement_grid.h"
#include "window/statement_model.h"
#include "window/statement_window.h"

namespace form = meisaisho::form;
using meisaisho::StatementGrid;
using meisaisho::testing::FakePrinterSystem;
using meisaisho::testing::LoadedWindow;
using meisaisho::testing::ShowActive;
using meisaisho::testing::VisitCopy;

namespace {

const QString kExample = QStringLiteral(MEISAISHO_EXAMPLE_DIR);

// How many pixels of the outermost rings differ between two pictures of a control.
int FrameDifference(const QImage& a, const QImage& b, int ring) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const bool onFrame = x < ring || y < ring || x >= a.width() - ring || y >= a.height() - ring;
      if (onFrame && a.pixel(x, y) != b.pixel(x, y)) ++differing;
    }
  }
  return differing;
}

}  // namespace

class StatementKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { meisaisho::InstallFontSubstitutions(); }
  void init() { QApplication::setActiveWindow(nullptr); }

  void aKeyPressesTheFocusedButton_data();
  void aKeyPressesTheFocusedButton();
  void ctrlPPrintsFromAnyControl_data();
  void ctrlPPrintsFromAnyControl();
  void f7OpensTheIssuedListFromAnyControl_data();
  void f7OpensTheIssuedListFromAnyControl();
  void theFocusedButtonIsFramed_data();
  void theFocusedButtonIsFramed();
};

void StatementKeysTest::aKeyPressesTheFocusedButton_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("key");
  const struct {
    const char* label;
    int key;
  } keys[] = {{"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Space", Qt::Key_Space}};
  for (const char* button : {form::kPrintButton, form::kCancelButton, form::kSaveSettingsButton}) {
    for (const auto& key : keys) {
      // The row's name made here: GCC's format check misjudges addRow's "%s" at -O3.
      const QByteArray row = QByteArray(key.label) + " on " + button;
      QTest::newRow(row.constData()) << QString::fromLatin1(button) << key.key;
    }
  }
}

// Each key does what a click does: the print request, closing, saving the settings.
void StatementKeysTest::aKeyPressesTheFocusedButton() {
  QFETCH(QString, button);
  QFETCH(int, key);
  VisitCopy visit(kExample);  // 設定保存 writes into the folder
  LoadedWindow loaded(visit.Path());
  QVERIFY(ShowActive(loaded.window.get()));
  loaded.Find<QLineEdit>(form::kClinicNameEdit)->setText(QStringLiteral(u"つばき内科"));
  auto* pressed = loaded.Find<QPushButton>(qPrintable(button));
  QSignalSpy clicked(pressed, &QAbstractButton::clicked);
  pressed->setFocus(Qt::TabFocusReason);
  QVERIFY(pressed->hasFocus());

  QTest::keyClick(pressed, static_cast<Qt::Key>(key));
  QCOMPARE(clicked.count(), 1);
  const bool print = button == form::kPrintButton;
  const bool cancel = button == form::kCancelButton;
  const bool save = button == form::kSaveSettingsButton;
  QCOMPARE(loaded.previews, print ? 1 : 0);
  QCOMPARE(loaded.reportCloses, cancel ? 1 : 0);
  QCOMPARE(loaded.window->isVisible(), !cancel);
  QCOMPARE(visit.Read("dorvex.ini")
               .contains(std::string(meisaisho::ToCp932Lossy("つばき内科").Bytes()).c_str()),
           save);
}

void StatementKeysTest::ctrlPPrintsFromAnyControl_data() {
  QTest::addColumn<QString>("focused");
  for (const char* control :
       {form::kChartNumberEdit, form::kBilledAmountEdit, form::kRemarksSelector, form::kPrinterList,
        form::kStatementGrid, form::kCancelButton, form::kSaveSettingsButton, form::kPrintButton}) {
    QTest::newRow(control) << QString::fromLatin1(control);
  }
  QTest::newRow("a cell being typed into") << QString();
}

// Ctrl+P makes the one print request of the 印刷 button, with the window as it stands: a cell
// still being typed into included.
void StatementKeysTest::ctrlPPrintsFromAnyControl() {
  QFETCH(QString, focused);
  meisaisho::testing::WindowUnderTest<FakePrinterSystem> under(
      FakePrinterSystem({"PrinterA", "PrinterB"}, "PrinterB"));
  int previews = 0;
  QString nameWhenPrinted;
  under.Load(kExample.toStdString(), {}, [&under, &previews, &nameWhenPrinted] {
    ++previews;
    nameWhenPrinted = under.window->Statement()->Cell(1, 1);
  });
  meisaisho::StatementWindow* window = under.window.get();
  QVERIFY(ShowActive(window));
  QWidget* target = nullptr;
  if (focused.isEmpty()) {
    auto* grid = window->findChild<StatementGrid*>(form::kStatementGrid);
    grid->setFocus();
    grid->setCurrentIndex(window->Statement()->index(0, 1));  // 再診料
    QTest::keyClick(grid, Qt::Key_F2);
    target = QApplication::focusWidget();
    auto* editor = qobject_cast<QLineEdit*>(target);
    QVERIFY(editor != nullptr);
    editor->setText(QStringLiteral(u"再診料（訂正）"));
  } else {
    target = window->findChild<QWidget*>(focused);
    if (auto* combo = qobject_cast<QComboBox*>(target)) target = combo->lineEdit();
    target->setFocus(Qt::TabFocusReason);
  }
  QVERIFY(target->hasFocus());

  QTest::keyClick(target, Qt::Key_P, Qt::ControlModifier);
  QCOMPARE(previews, 1);
  QCOMPARE(nameWhenPrinted,
           focused.isEmpty() ? QStringLiteral(u"再診料（訂正）") : QStringLiteral(u"再診料"));
  QVERIFY(window->isVisible());
}

void StatementKeysTest::f7OpensTheIssuedListFromAnyControl_data() {
  QTest::addColumn<QString>("focused");
  for (const char* control : {form::kChartNumberEdit, form::kRemarksSelector, form::kPrinterList,
                              form::kStatementGrid, form::kPrintButton}) {
    QTest::newRow(control) << QString::fromLatin1(control);
  }
}

// F7 opens the list of issued statements wherever the focus is, as 発行済み does; the button
// is reached by Tab, but a click takes no focus from where the staff were typing.
void StatementKeysTest::f7OpensTheIssuedListFromAnyControl() {
  QFETCH(QString, focused);
  meisaisho::testing::WindowUnderTest<FakePrinterSystem> under(
      FakePrinterSystem({"PrinterA"}, "PrinterA"));
  int lists = 0;
  under.Load(kExample.toStdString(), {}, {}, {}, {}, [&lists] { ++lists; });
  meisaisho::StatementWindow* window = under.window.get();
  QVERIFY(ShowActive(window));
  QWidget* target = window->findChild<QWidget*>(focused);
  if (auto* combo = qobject_cast<QComboBox*>(target)) target = combo->lineEdit();
  target->setFocus(Qt::TabFocusReason);
  QVERIFY(target->hasFocus());

  QTest::keyClick(target, Qt::Key_F7);
  QCOMPARE(lists, 1);
  auto* button = window->findChild<QToolButton*>(QStringLiteral("issuedButton"));
  QCOMPARE(button->text(), QStringLiteral(u"発行済み (F7)"));
  QCOMPARE(button->focusPolicy(), Qt::TabFocus);
  QTest::mouseClick(button, Qt::LeftButton);
  QCOMPARE(lists, 2);
  QVERIFY(target->hasFocus());
  // Reached by Tab, Return presses it as on the form's buttons.
  button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(button, Qt::Key_Return);
  QCOMPARE(lists, 3);
}

void StatementKeysTest::theFocusedButtonIsFramed_data() {
  QTest::addColumn<QString>("button");
  for (const char* button : {form::kPrintButton, form::kCancelButton, form::kSaveSettingsButton}) {
    QTest::newRow(button) << QString::fromLatin1(button);
  }
}

// Tab reaches each button, and the button then looks different on its edges from the same
// button without the focus: the style's frame shows where Return would go.
void StatementKeysTest::theFocusedButtonIsFramed() {
  QFETCH(QString, button);
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  auto* framed = loaded.Find<QPushButton>(qPrintable(button));
  QVERIFY(framed->focusPolicy() & Qt::TabFocus);
  loaded.Find<QWidget>(form::kChartNumberEdit)->setFocus(Qt::OtherFocusReason);
  const QImage unfocused = framed->grab().toImage();
  for (int tab = 0; tab < 40 && !framed->hasFocus(); ++tab)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QVERIFY(framed->hasFocus());
  const QImage focused = framed->grab().toImage();
  QCOMPARE(focused.size(), unfocused.size());
  QVERIFY2(FrameDifference(focused, unfocused, 3) > framed->width(),
           qPrintable(QString::number(FrameDifference(focused, unfocused, 3))));

  // The frame goes with the focus.
  QTest::keyClick(framed, Qt::Key_Tab);
  QVERIFY(!framed->hasFocus());
  QCOMPARE(FrameDifference(framed->grab().toImage(), unfocused, 3), 0);
}

QTEST_MAIN(StatementKeysTest)
#include "statement_keys_test.moc"
