// 設定保存 from the statement window, on the offscreen platform: the clinic's fields and the ticked
// printer go to dorvex.ini and come back at the next start, and a text Shift-JIS cannot hold is
// not saved.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "platform/fonts.h"
#include "support/loaded_window.h"
#include "support/visit_copy.h"
#include "visit/form_names.h"
#include "window/statement_window.h"

namespace form = meisaisho::form;
using meisaisho::testing::LoadedWindow;
using meisaisho::testing::VisitCopy;

namespace {

const QString kFixtures = QStringLiteral(MEISAISHO_FIXTURES_DIR);

}  // namespace

class ClinicSettingsSaveTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    meisaisho::InstallFontSubstitutions();
    meisaisho::InstallWindowFont();  // as the program does
  }
  void init() { QApplication::setActiveWindow(nullptr); }

  void settingsSaveRoundTripsThroughTheWindow();
  void aTextShiftJisCannotHoldIsNotSaved();
};

// One window saves and a second, opened on the same folder, reads back, so the values compared at
// the end have passed through the file.
void ClinicSettingsSaveTest::settingsSaveRoundTripsThroughTheWindow() {
  VisitCopy visit(kFixtures + "/visits/first_visit");
  // 6 + 60 + 5 = 71 characters, two bytes each in Shift-JIS: 142 bytes that must come back uncut.
  const QString longName = QStringLiteral(u"医療法人社団") + QString(60, u'栄') + u"クリニック"_qs;
  {
    // The block closes the first window before the file is read and the second window opens, so
    // nothing is left to the first one's state.
    LoadedWindow loaded(visit.Path());
    auto* printers = loaded.Find<QListWidget>(form::kPrinterList);
    QCOMPARE(printers->item(0)->checkState(), Qt::Checked);  // as the fixture saved it
    // One tick at a time: the second printer ticked clears the first and takes the print now.
    printers->item(1)->setCheckState(Qt::Checked);
    QCOMPARE(printers->item(0)->checkState(), Qt::Unchecked);
    QCOMPARE(loaded.window->FirstCheckedPrinterEntry(), 1);
    QCOMPARE(loaded.window->Document().ChosenPrinter(), std::string("PrinterB"));
    QCOMPARE(loaded.window->Document().SelectedPrinterIndex(), 1);
    loaded.Find<QLineEdit>(form::kClinicNameEdit)->setText(longName);
    loaded.Find<QLineEdit>(form::kClinicAddressEdit)->setText(QStringLiteral(u"東京都港区1-1"));
    loaded.Find<QLineEdit>(form::kClinicPhoneEdit)->setText(QStringLiteral("03-0000-0000"));
    loaded.Find<QLineEdit>(form::kClinicFaxEdit)->setText(QStringLiteral("03-0000-0001"));
    auto* status = loaded.Find<QLabel>("pointsCheck");
    const QString saved = QStringLiteral(u"設定を保存しました");
    // The status must not hold the text yet, or finding it after the click would prove nothing.
    QVERIFY(!status->text().contains(saved));
    // Boxes shown while loading are dropped, so the empty list expected below speaks for the save
    // alone.
    loaded.boxes.boxes.clear();
    QTest::mouseClick(loaded.Find<QPushButton>(form::kSaveSettingsButton), Qt::LeftButton);
    QVERIFY2(status->text().contains(saved), qPrintable(status->text()));
    QCOMPARE(loaded.boxes.Texts(), QStringList());
    // Said until the window and the file differ again.
    printers->item(1)->setCheckState(Qt::Unchecked);
    // This untick comes after the save and is not saved itself: the file read below still has
    // prindex=1, and the restarted window ticks the second printer.
    QVERIFY2(!status->text().contains(saved), qPrintable(status->text()));
  }
  const QByteArray saved = visit.Read("dorvex.ini");
  // The index counts from 0, so prindex=1 is the second row, PrinterB. Only the start and the end
  // of the file are compared as bytes, with their key order and CRLF line ends; the clinic's name
  // and address are checked through the restarted window.
  QVERIFY(saved.startsWith("prindex=1\r\nprname=PrinterB\r\nclinic="));
  QVERIFY(saved.endsWith("tel=03-0000-0000\r\nfax=03-0000-0001\r\n"));

  LoadedWindow restarted(visit.Path());
  QCOMPARE(restarted.Text(form::kClinicNameEdit), longName);
  QCOMPARE(restarted.Text(form::kClinicAddressEdit), QStringLiteral(u"東京都港区1-1"));
  QCOMPARE(restarted.Text(form::kClinicPhoneEdit), QStringLiteral("03-0000-0000"));
  QCOMPARE(restarted.Text(form::kClinicFaxEdit), QStringLiteral("03-0000-0001"));
  QCOMPARE(restarted.window->FirstCheckedPrinterEntry(), 1);
  QCOMPARE(restarted.window->Document().SelectedPrinterIndex(), 1);
}

// The kana and kanji of the name fit Shift-JIS and only the emoji does not, so one character is
// enough to refuse the save. The whole file is compared with its earlier bytes: no part of it may
// be written.
void ClinicSettingsSaveTest::aTextShiftJisCannotHoldIsNotSaved() {
  VisitCopy visit(kFixtures + "/visits/first_visit");
  const QByteArray before = visit.Read("dorvex.ini");
  LoadedWindow loaded(visit.Path());
  loaded.boxes.boxes.clear();
  loaded.Find<QLineEdit>(form::kClinicNameEdit)->setText(QStringLiteral(u"さくら内科 \U0001F600"));
  loaded.window->SaveClinicSettings();
  QCOMPARE(visit.Read("dorvex.ini"), before);
  // A failed QCOMPARE leaves the test, so the first box's text is read only when there is exactly
  // one box. It has to name the field at fault.
  QCOMPARE(loaded.boxes.boxes.size(), std::size_t{1});
  QVERIFY(loaded.boxes.Texts()[0].contains(u"「診療所名」"_qs));
}

QTEST_MAIN(ClinicSettingsSaveTest)
#include "clinic_settings_save_test.moc"
