// The remarks selector (備考) on the offscreen platform: a fee chosen or typed adds to the copay in
// the billed amount, a copay that is no amount is an error, and its list opens wide enough for its
// entries.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>

#include "platform/fonts.h"
#include "support/loaded_window.h"
#include "visit/form_names.h"
#include "window/statement_window.h"

namespace form = meisaisho::form;
using meisaisho::Field;
using meisaisho::testing::LoadedWindow;
using meisaisho::testing::ShowActive;
using meisaisho::testing::TypeText;

namespace {

const QString kExample = QStringLiteral(MEISAISHO_EXAMPLE_DIR);

}  // namespace

class RemarksSelectorTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    meisaisho::InstallFontSubstitutions();
    meisaisho::InstallWindowFont();  // as the program does
  }
  void init() { QApplication::setActiveWindow(nullptr); }

  void remarksSelectorAddsTheFeeToTheCopay();
  void typingIntoTheSelector();
  void theRemarksListOpensWideEnoughForItsEntries();
  void theWheelTurnsTheRemarksOnlyOnceTheyHaveTheFocus();
};

// The form scrolled with the wheel over 備考 changes neither the remarks nor the billed amount;
// once a click or Tab put the focus in the box, the wheel turns it.
void RemarksSelectorTest::theWheelTurnsTheRemarksOnlyOnceTheyHaveTheFocus() {
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  auto* combo = loaded.Find<QComboBox>(form::kRemarksSelector);
  auto* billed = loaded.Find<QLineEdit>(form::kBilledAmountEdit);
  const QString amount = billed->text();
  const auto turn = [combo] {
    const QPointF inside(combo->width() / 2.0, combo->height() / 2.0);
    QWheelEvent down(inside, combo->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &down);
  };
  loaded.Find<QLineEdit>(form::kChartNumberEdit)->setFocus();
  for (int notch = 0; notch < 3; ++notch)
    turn();
  QCOMPARE(combo->currentIndex(), -1);
  QCOMPARE(combo->currentText(), QString());
  QCOMPARE(billed->text(), amount);
  QVERIFY(!loaded.window->Document().HasEdits());

  combo->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(combo->hasFocus());
  turn();
  turn();
  QVERIFY(combo->currentIndex() >= 0);
  QVERIFY(billed->text() != amount);
}

void RemarksSelectorTest::remarksSelectorAddsTheFeeToTheCopay() {
  LoadedWindow loaded(kExample);
  auto* edit6 = loaded.Find<QLineEdit>(form::kCopayAmountEdit);
  auto* edit7 = loaded.Find<QLineEdit>(form::kBilledAmountEdit);
  auto* combo = loaded.Find<QComboBox>(form::kRemarksSelector);
  edit6->setText(QStringLiteral(u"1230 円"));
  combo->setCurrentIndex(1);
  QCOMPARE(edit7->text(), QStringLiteral(u"4930 円"));
  combo->setCurrentIndex(2);
  QCOMPARE(edit7->text(), QStringLiteral(u"3080 円"));
  combo->setCurrentIndex(0);  // "予防接種" names no fee: the billed amount stands
  QCOMPARE(edit7->text(), QStringLiteral(u"3080 円"));
  QCOMPARE(edit6->text(), QStringLiteral(u"1230 円"));

  // A copay edited to a text without " 円": the conversion error, and the billed amount unchanged.
  edit6->setText(QStringLiteral("1000"));
  combo->setCurrentIndex(1);
  QCOMPARE(edit7->text(), QStringLiteral(u"3080 円"));
  QCOMPARE(loaded.boxes.boxes.size(), std::size_t{1});
  QVERIFY(loaded.boxes.boxes[0].Error);
  QCOMPARE(loaded.boxes.boxes[0].Text, QStringLiteral(u"'' は数値ではありません"));
}

void RemarksSelectorTest::typingIntoTheSelector() {
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  auto* combo = loaded.Find<QComboBox>(form::kRemarksSelector);
  auto* edit7 = loaded.Find<QLineEdit>(form::kBilledAmountEdit);
  combo->setFocus();
  TypeText(combo->lineEdit(), QStringLiteral(u"500円"));
  QCOMPARE(edit7->text(), QStringLiteral(u"8410 円"));  // 7910 + 500
  QCOMPARE(loaded.boxes.boxes.size(), std::size_t{0});
  QCOMPARE(loaded.window->FieldText(Field::Remarks), std::string("500円"));

  combo->lineEdit()->clear();
  TypeText(combo->lineEdit(), QStringLiteral(u"円"));
  QCOMPARE(loaded.boxes.Texts(), QStringList{u"'' は数値ではありません"_qs});
  QCOMPARE(edit7->text(), QStringLiteral(u"8410 円"));
}

// The box is narrower than its entries; its list shows each one whole.
void RemarksSelectorTest::theRemarksListOpensWideEnoughForItsEntries() {
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  auto* combo = loaded.Find<QComboBox>(form::kRemarksSelector);
  combo->showPopup();
  QAbstractItemView* list = combo->view();
  QTRY_VERIFY(list->isVisible());
  const QFontMetrics metrics(list->font());
  int widest = 0;
  for (int row = 0; row < combo->count(); ++row) {
    const QString entry = combo->itemText(row);
    const int needed = metrics.horizontalAdvance(entry);
    widest = std::max(widest, needed);
    QVERIFY2(list->viewport()->width() >= needed,
             qPrintable(entry + " does not fit the list's width"));
  }
  QVERIFY2(widest > combo->width() - 20, "no entry is as wide as the box");
  combo->hidePopup();
}

QTEST_MAIN(RemarksSelectorTest)
#include "remarks_selector_test.moc"
