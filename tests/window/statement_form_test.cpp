// The statement window's form on the offscreen platform: every control at its place with its first
// text, the labels sized to their captions, the window's title, font and place, the tab order and
// the Japanese glyphs of its fonts.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "platform/fonts.h"
#include "support/fake_printer_system.h"
#include "support/loaded_window.h"
#include "support/tab_order.h"
#include "support/window_under_test.h"
#include "visit/form_names.h"
#include "window/statement_grid.h"
#include "window/statement_window.h"

namespace form = meisaisho::form;
using meisaisho::StatementWindow;
using meisaisho::testing::FakePrinterSystem;
using meisaisho::testing::LoadedWindow;
using meisaisho::testing::WindowUnderTest;

namespace {

const QString kExample = QStringLiteral(MEISAISHO_EXAMPLE_DIR);

}  // namespace

class StatementFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    meisaisho::InstallFontSubstitutions();
    meisaisho::InstallWindowFont();  // as the program does
  }
  void init() { QApplication::setActiveWindow(nullptr); }

  void controlsStandAtTheirLayoutPositions_data();
  void controlsStandAtTheirLayoutPositions();
  void labelsSizeToTheirCaptionsFromTheirLeftEdge_data();
  void labelsSizeToTheirCaptionsFromTheirLeftEdge();
  void windowHasItsTitleFontAndSize();
  void tabOrderFollowsTheLayout();
  void japaneseRendersInTheSubstitutedFonts();
};

void StatementFormTest::controlsStandAtTheirLayoutPositions_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("text");
  const struct {
    const char* name;
    QRect geometry;
    QString text;
  } controls[] = {
      {form::kChartNumberEdit, {72, 12, 145, 20}, QString()},
      {form::kPatientNameEdit, {74, 38, 143, 20}, QString()},
      {form::kVisitDateEdit, {72, 64, 145, 20}, QString()},
      {form::kTotalPointsEdit, {72, 90, 145, 20}, QString()},
      {form::kCopayRatioEdit, {72, 116, 145, 20}, QString()},
      {form::kCopayAmountEdit, {72, 142, 145, 20}, QString()},
      {form::kRemarksSelector, {72, 169, 145, 20}, QString::fromUtf16(u"")},
      {form::kBilledAmountEdit, {72, 196, 145, 20}, QString::fromUtf16(u"")},
      {form::kReceiptDateEdit, {72, 223, 145, 20}, QString()},
      {form::kPrintButton, {17, 254, 92, 35}, QString::fromUtf16(u"印刷")},
      {form::kCancelButton, {120, 254, 92, 35}, QString::fromUtf16(u"キャンセル")},
      {form::kClinicAddressEdit, {8, 313, 217, 20}, QString()},
      {form::kClinicNameEdit, {8, 353, 145, 20}, QString()},
      {form::kClinicPhoneEdit, {8, 393, 145, 20}, QString()},
      {form::kClinicFaxEdit, {8, 433, 145, 20}, QString()},
      {form::kWorkFolderEdit, {8, 473, 153, 20}, QString()},
      {form::kPrinterList, {8, 517, 209, 92}, QString::fromUtf16(u"")},
      {form::kSaveSettingsButton, {48, 616, 129, 33}, QString::fromUtf16(u"設定保存")},
      {form::kStatementGrid, {232, 8, 625, 641}, QString::fromUtf16(u"")},
  };
  for (const auto& c : controls) {
    QTest::newRow(c.name) << QString::fromLatin1(c.name) << c.geometry << c.text;
  }
}

// Before any load: every control where the layout puts it, with its initial text: a field holds
// nothing until the load fills it.
void StatementFormTest::controlsStandAtTheirLayoutPositions() {
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  QFETCH(QString, text);
  WindowUnderTest<FakePrinterSystem> under{FakePrinterSystem()};
  under.Make(".");  // never loaded: the folder is not read
  StatementWindow& window = *under.window;
  window.show();  // the page's place in the window is settled as it is shown
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QWidget* control = window.findChild<QWidget*>(name);
  QVERIFY2(control != nullptr, qPrintable(name));
  // On the form's page, which stands at the window's top left while nothing is scrolled.
  QCOMPARE(control->parentWidget(), window.findChild<QWidget*>(QStringLiteral("form")));
  QCOMPARE(control->window(), &window);
  QCOMPARE(control->geometry(), geometry);
  QCOMPARE(control->mapTo(&window, QPoint(0, 0)), geometry.topLeft());
  if (auto* edit = qobject_cast<QLineEdit*>(control)) QCOMPARE(edit->text(), text);
  if (auto* button = qobject_cast<QPushButton*>(control)) QCOMPARE(button->text(), text);
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    QCOMPARE(combo->currentText(), QString());
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QStringLiteral(u"予防接種"));
    QCOMPARE(combo->itemText(1), QStringLiteral(u"インフルエンザ予防接種\u30003700円"));
    QCOMPARE(combo->itemText(2), QStringLiteral(u"インフルエンザ予防接種\u30001850円"));
  }
  if (auto* list = qobject_cast<QListWidget*>(control)) QCOMPARE(list->count(), 0);
}

void StatementFormTest::labelsSizeToTheirCaptionsFromTheirLeftEdge_data() {
  QTest::addColumn<QPoint>("position");
  QTest::addColumn<QString>("caption");
  const struct {
    QPoint position;
    const char16_t* caption;
  } labels[] = {
      {{8, 16}, u"カルテ番号"},      {{11, 41}, u"氏名"},
      {{11, 68}, u"診療日"},         {{11, 94}, u"合計点数"},
      {{11, 121}, u"負担割合"},      {{11, 147}, u"負担金額"},
      {{11, 174}, u"備考"},          {{11, 200}, u"請求金額"},
      {{11, 227}, u"領収日"},        {{8, 297}, u"診療所所在"},
      {{8, 337}, u"診療所名"},       {{8, 377}, u"電話番号"},
      {{8, 417}, u"ファックス番号"}, {{13, 460}, u"qorワークフォルダ"},
      {{9, 500}, u"プリンタ選択"},
  };
  for (const auto& l : labels) {
    QTest::newRow(qPrintable(QString::fromUtf16(l.caption)))
        << l.position << QString::fromUtf16(l.caption);
  }
}

void StatementFormTest::labelsSizeToTheirCaptionsFromTheirLeftEdge() {
  QFETCH(QPoint, position);
  QFETCH(QString, caption);
  LoadedWindow loaded(kExample);
  QLabel* found = nullptr;
  for (QLabel* label : loaded.window->findChildren<QLabel*>()) {
    if (label->text() == caption) found = label;
  }
  QVERIFY(found != nullptr);
  QCOMPARE(found->pos(), position);
  // Sized to the caption: as wide as the text in the window font (and its last pixel).
  const int advance = found->fontMetrics().horizontalAdvance(caption);
  QVERIFY2(found->width() >= advance && found->width() <= advance + 1,
           qPrintable(QString("width %1 for a caption of %2").arg(found->width()).arg(advance)));
}

void StatementFormTest::windowHasItsTitleFontAndSize() {
  LoadedWindow loaded(kExample);
  QCOMPARE(loaded.window->windowTitle(), QStringLiteral(u"診療明細書"));
  QCOMPARE(loaded.window->font().family(), QStringLiteral(u"ＭＳ Ｐゴシック"));
  QCOMPARE(loaded.window->font().pointSize(), 9);
  QCOMPARE(loaded.window->pos(), QPoint(373, 16));
  // The client area holds every control: the grid, the lowest and rightmost, ends inside it.
  const QRect client = loaded.window->rect();
  QVERIFY(client.contains(loaded.Grid()->geometry()));
  QCOMPARE(loaded.Grid()->font().family(), QStringLiteral(u"ＭＳ Ｐゴシック"));
}

// The window opens with the focus on the chart number, and Tab goes as the form reads: down the
// left, then the grid on the right, then 発行済み and 読み直し at the foot, and round again.
void StatementFormTest::tabOrderFollowsTheLayout() {
  LoadedWindow loaded(kExample);
  QVERIFY(meisaisho::testing::ShowActive(loaded.window.get()));
  QStringList expected;
  for (const char* name : meisaisho::testing::kFormTabOrder)
    expected << QString::fromLatin1(name);
  for (const char* name : meisaisho::testing::kStatusLineButtons)
    expected << QString::fromLatin1(name);
  expected << form::kChartNumberEdit;
  QStringList order;
  for (int step = 0; step < expected.size(); ++step) {
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused != nullptr);
    // The remarks selector's text box has the focus for the selector.
    if (focused->parentWidget() != nullptr &&
        focused->parentWidget()->objectName() == form::kRemarksSelector)
      focused = focused->parentWidget();
    order << focused->objectName();
    QTest::keyClick(focused, Qt::Key_Tab);
  }
  QCOMPARE(order, expected);
}

// Japanese text is drawn with real glyphs: the substituted fonts hold every character shown.
void StatementFormTest::japaneseRendersInTheSubstitutedFonts() {
  for (const QString& family : {meisaisho::kWindowFontFamily, meisaisho::kReportFontFamily}) {
    const QFontInfo info{QFont(family, 9)};
    QVERIFY2(info.family().startsWith(QStringLiteral("IPAP")) || info.family() == family,
             qPrintable(info.family()));
    const QFontMetrics metrics{QFont(family, 9)};
    for (const QChar c : QStringLiteral(u"診療明細書兼領収書カルテ番号ファックス～①")) {
      QVERIFY2(metrics.inFontUcs4(c.unicode()), qPrintable(QString(c)));
    }
  }
}

QTEST_MAIN(StatementFormTest)
#include "statement_form_test.moc"
