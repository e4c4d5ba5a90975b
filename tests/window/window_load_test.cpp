// The load as the statement window shows it, on the offscreen platform: a whole load filling every
// field, the printers and the grid; the messages of a missing file, in order; an error inside a
// step; a saved printer that is gone; and a load that starts again when a host file changes under
// it.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <memory>

#include "platform/fonts.h"
#include "support/fake_printer_system.h"
#include "support/loaded_window.h"
#include "support/recording_message_boxes.h"
#include "support/visit_copy.h"
#include "support/window_under_test.h"
#include "visit/form_names.h"
#include "visit/visit_document.h"
#include "window/statement_model.h"
#include "window/statement_window.h"

namespace form = meisaisho::form;
using meisaisho::Field;
using meisaisho::StatementModel;
using meisaisho::StatementWindow;
using meisaisho::testing::FakePrinterSystem;
using meisaisho::testing::LoadedWindow;
using meisaisho::testing::RecordingMessageBoxes;
using meisaisho::testing::VisitCopy;
using meisaisho::testing::WindowUnderTest;

namespace {

// Both folders come from macros the build defines; each must expand to a string literal, because
// QStringLiteral accepts nothing else.
const QString kFixtures = QStringLiteral(MEISAISHO_FIXTURES_DIR);
const QString kExample = QStringLiteral(MEISAISHO_EXAMPLE_DIR);

// Compared with the message box character by character, line break included, so a change to the
// program's wording has to be made here too.
const QString kSettingsMissing = QStringLiteral(
    u"設定ファイルがないので通常使うプリンタで印刷します\n"
    u"医院名、電話、プリンタ等を入力後設定ボタンを押し一度終了して下さい");

}  // namespace

// Qt Test runs the private slots as tests in the order declared here. Each test builds its own
// window, and those that change a visit's files do so in a VisitCopy, so the fixtures stay as they
// are for the others.
class WindowLoadTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, before the first window exists, so every window here is built with the substituted
  // fonts.
  void initTestCase() {
    meisaisho::InstallFontSubstitutions();
    meisaisho::InstallWindowFont();  // as the program does
  }
  // Runs before every test and again before every data row, so no window left active by the
  // previous one carries over.
  void init() { QApplication::setActiveWindow(nullptr); }

  void aFullLoadFillsEveryField();
  // Qt Test pairs this slot with the test of the same name by the _data ending; renaming one
  // without the other leaves the test without its rows.
  void aMissingFileShowsItsMessagesInOrder_data();
  void aMissingFileShowsItsMessagesInOrder();
  void aCutStatementThatDoesNotAddUpSaysBothInTheStatusLine();
  void anErrorInsideAStepIsShownInTheErrorBoxAndTheWindowKeepsWhatWasFilled();
  void aStoredPrinterThatIsGoneFallsBackToTheDefault();
  void aLoadThatSeesAHostFileChangeStartsAgainFromACleanWindow();
};

void WindowLoadTest::aFullLoadFillsEveryField() {
  LoadedWindow loaded(kExample);
  QVERIFY(loaded.window->LoadComplete());
  QCOMPARE(loaded.boxes.Texts(), QStringList());
  QCOMPARE(loaded.Text(form::kChartNumberEdit), QStringLiteral("0001234"));
  QCOMPARE(loaded.Text(form::kPatientNameEdit), QStringLiteral(u"山田\u3000太郎"));
  QCOMPARE(loaded.Text(form::kVisitDateEdit), QStringLiteral("2026/12/14"));
  QCOMPARE(loaded.Text(form::kTotalPointsEdit), QStringLiteral(u"2635 点"));
  QCOMPARE(loaded.Text(form::kCopayRatioEdit), QStringLiteral(u"3割"));
  // The figures agree with each other: 2635 points at 10 yen are 26350 yen, 3割 of that is 7905,
  // and to the nearest 10 yen that gives 7910.
  QCOMPARE(loaded.Text(form::kCopayAmountEdit), QStringLiteral(u"7910 円"));
  QCOMPARE(loaded.Text(form::kBilledAmountEdit), QStringLiteral(u"7910 円"));
  QCOMPARE(loaded.Text(form::kReceiptDateEdit), QStringLiteral("2026/12/14"));
  QCOMPARE(loaded.Text(form::kClinicAddressEdit), QStringLiteral(u"東京都世田谷区桜町1-2-3"));
  QCOMPARE(loaded.Text(form::kClinicNameEdit), QStringLiteral(u"さくら内科クリニック"));
  QCOMPARE(loaded.Text(form::kClinicPhoneEdit), QStringLiteral("03-1234-5678"));
  QCOMPARE(loaded.Text(form::kClinicFaxEdit), QStringLiteral("03-1234-5679"));
  QCOMPARE(loaded.Text(form::kWorkFolderEdit), QStringLiteral("C:\\QOR\\WORK"));
  QCOMPARE(loaded.Find<QComboBox>(form::kRemarksSelector)->currentText(), QString());
  // A text longer than its box shows its start.
  for (const QLineEdit* field : loaded.window->findChildren<QLineEdit*>()) {
    // QLineEdit scrolls to keep its cursor in view and setText leaves the cursor at the end, so
    // only a cursor put back to 0 shows the start of a long text.
    QVERIFY2(field->cursorPosition() == 0,
             qPrintable(field->objectName() + ": " + QString::number(field->cursorPosition())));
  }
  // The status line names the folder read.
  QVERIFY2(loaded.Find<QLabel>("readFolder")->toolTip().contains(kExample),
           qPrintable(loaded.Find<QLabel>("readFolder")->toolTip()));

  // The system's default printer is marked; the entries are the printers' names all the same.
  auto* printers = loaded.Find<QListWidget>(form::kPrinterList);
  QCOMPARE(printers->count(), 2);
  QCOMPARE(printers->item(0)->text(), QStringLiteral("PrinterA"));
  QCOMPARE(printers->item(1)->text(), QStringLiteral(u"PrinterB（通常使うプリンタ）"));
  // The list's text carries the default mark, so code that needs the printer's real name has to
  // ask PrinterEntry by index and not read the item.
  QCOMPARE(loaded.window->PrinterEntry(1), std::string("PrinterB"));
  QCOMPARE(loaded.window->FirstCheckedPrinterEntry(), -1);  // saved with no printer ticked
  // No selection and a known default are separate facts: the index stays -1 although the default
  // printer's name is filled in.
  QCOMPARE(loaded.window->Document().SelectedPrinterIndex(), -1);
  QCOMPARE(loaded.window->Document().DefaultPrinterName(), std::string("PrinterB"));

  StatementModel* model = loaded.Model();
  const QStringList header = {u"部"_qs, u"項目名"_qs, u"点数"_qs, u"回数,日数"_qs};
  // Cell takes the column first, then the row, and its row 0 holds the headings; the same texts
  // must come back through headerData for the view.
  for (int column = 0; column < 4; ++column) {
    QCOMPARE(model->Cell(column, 0), header[column]);
    QCOMPARE(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), header[column]);
  }
  QCOMPARE(loaded.window->ColumnWidth(0), 60);
  QCOMPARE(loaded.window->ColumnWidth(1), 420);
  QCOMPARE(model->Cell(0, 1), QStringLiteral(u"基本"));
  QCOMPARE(model->Cell(1, 1), QStringLiteral(u"再診料"));
  QCOMPARE(model->Cell(2, 1), QStringLiteral("73"));
  QCOMPARE(model->Cell(3, 1), QStringLiteral("1"));
  QCOMPARE(model->Cell(1, 8), QStringLiteral(u"ロキソプロフェンＮａ錠６０ｍｇ 3錠"));
  // StatementEnd is the row after the last statement row, with the headings counted as row 0: rows
  // 1 to 26 are filled, so the end is 27.
  QCOMPARE(model->StatementEnd(), 27);  // 26 statement rows
}

void WindowLoadTest::aMissingFileShowsItsMessagesInOrder_data() {
  QTest::addColumn<QStringList>("missing");
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<bool>("workFolderShown");
  QTest::addColumn<bool>("patientShown");
  QTest::addColumn<bool>("headerWritten");
  QTest::addColumn<int>("statementRows");
  // Missing settings do not stop the load: everything else is still filled, including the four
  // statement rows.
  QTest::newRow("no settings") << QStringList{"dorvex.ini"} << QStringList{kSettingsMissing} << true
                               << true << true << 4;
  // %1: the folder's line.
  const QString advice = u"\n%1\n請求システムで会計を終えてから、もう一度開いて下さい"_qs;
  // Without qor.ini the folder itself is taken to be the wrong one, so the advice differs from
  // that for the other two files.
  const QString notAWorkFolder =
      u"\n%1\n請求システムの作業フォルダで起動するか、--dir でそのフォルダを指定して下さい"_qs;
  QTest::newRow("no qor.ini") << QStringList{"qor.ini"}
                              << QStringList{u"qor.iniがありません"_qs + notAWorkFolder} << false
                              << false << false << 0;
  // The flags show how far the load came: the work folder is already in its field, but the patient
  // and the headings are not.
  QTest::newRow("no meisai.txt") << QStringList{"meisai.txt"}
                                 << QStringList{u"meisai.txtがありません"_qs + advice} << true
                                 << false << false << 0;
  // Here the load gets as far as the patient and the headings, and only the statement rows are
  // lacking.
  QTest::newRow("no meistemp") << QStringList{"meistemp"}
                               << QStringList{u"meistempがありません"_qs + advice} << true << true
                               << true << 0;
  // The file whose absence ends the load must stand last in the list, because the test takes the
  // name for the status line from the last entry.
  QTest::newRow("no settings, no meistemp")
      << QStringList{"dorvex.ini", "meistemp"}
      << QStringList{kSettingsMissing, u"meistempがありません"_qs + advice} << true << true << true
      << 0;
}

void WindowLoadTest::aMissingFileShowsItsMessagesInOrder() {
  QFETCH(QStringList, missing);
  QFETCH(QStringList, messages);
  QFETCH(bool, workFolderShown);
  QFETCH(bool, patientShown);
  QFETCH(bool, headerWritten);
  QFETCH(int, statementRows);
  VisitCopy visit(kFixtures + "/visits/first_visit");
  for (const QString& name : missing)
    visit.Remove(name);
  LoadedWindow loaded(visit.Path());
  // The folder is known only once the copy exists, so it is put in here. Unlike arg(), replace()
  // leaves a message without %1 untouched and prints no warning.
  for (QString& message : messages)
    message.replace(u"%1"_qs, u"フォルダ: "_qs + visit.Path());
  QCOMPARE(loaded.boxes.Texts(), messages);
  for (const auto& box : loaded.boxes.boxes) {
    QVERIFY(!box.Error);
    QCOMPARE(box.Title, QStringLiteral(u"診療明細書"));
  }
  QCOMPARE(!loaded.Text(form::kWorkFolderEdit).isEmpty(), workFolderShown);
  QCOMPARE(!loaded.Text(form::kPatientNameEdit).isEmpty(), patientShown);
  // The status line says in red that the statement is not whole, with the message that ended it.
  auto* status = loaded.Find<QLabel>("pointsCheck");
  // A missing dorvex.ini is left out on purpose: it brings a message, but the load runs to its
  // end.
  const bool ended =
      missing.contains("qor.ini") || missing.contains("meisai.txt") || missing.contains("meistemp");
  // Compared with ended in both directions, so a load that was not cut short must not show this
  // text either.
  QCOMPARE(status->text().startsWith(u"読み込みが途中で終わりました。この明細書は不完全です: "_qs +
                                     missing.constLast() + u"がありません"_qs),
           ended);
  if (ended) QCOMPARE(status->palette().color(QPalette::WindowText), QColor(0xc0, 0x10, 0x10));
  QCOMPARE(loaded.Model()->Cell(0, 0) == u"部"_qs, headerWritten);
  // Column 1 gets its 420 pixels along with the headings; a load that ends before them leaves it
  // at 60.
  QCOMPARE(loaded.window->ColumnWidth(1), headerWritten ? 420 : 60);
  // With no statement rows StatementEnd is 1, whether or not the headings were written, so
  // subtracting 1 gives 0 in both cases.
  QCOMPARE(loaded.Model()->StatementEnd() - 1, statementRows);
  // The clinic's name depends on dorvex.ini alone: it is filled even in the row where qor.ini is
  // missing and the load stops early.
  QCOMPARE(loaded.Text(form::kClinicNameEdit).isEmpty(), missing.contains("dorvex.ini"));
  QCOMPARE(loaded.Find<QListWidget>(form::kPrinterList)->count(), 2);  // printers come first
}

// A statement cut short whose points do not add up: the status line says both, as the preview's
// banner does, not only the first.
void WindowLoadTest::aCutStatementThatDoesNotAddUpSaysBothInTheStatusLine() {
  VisitCopy visit(kFixtures + "/visits/points_differ");
  const QByteArray record = visit.Read("meistemp");
  // Makes sure that dropping the last byte below removes only a line end and no part of the code.
  QVERIFY(record.endsWith('\n'));
  QFile cut(visit.FilePath("meistemp"));
  QVERIFY(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
  cut.write(record.left(record.size() - 1));  // the code line whole, its end missing
  // Closing writes out the buffered bytes; the window must not read the file before that.
  cut.close();
  LoadedWindow loaded(visit.Path());
  const QString status = loaded.Find<QLabel>("pointsCheck")->text();
  QVERIFY2(status.startsWith(u"meistempが途中で切れています。"_qs), qPrintable(status));
  QVERIFY2(status.contains(u"合計点数と "_qs) && status.contains(u" 点違います"_qs),
           qPrintable(status));
}

void WindowLoadTest::anErrorInsideAStepIsShownInTheErrorBoxAndTheWindowKeepsWhatWasFilled() {
  LoadedWindow loaded(kFixtures + "/visits/bad_amount");
  QVERIFY(!loaded.window->LoadComplete());
  // The order matters: an ordinary message comes first, then the error that ends the load.
  QCOMPARE(loaded.boxes.boxes.size(), std::size_t{2});
  QVERIFY(!loaded.boxes.boxes[0].Error);
  QVERIFY(loaded.boxes.boxes[1].Error);
  QCOMPARE(loaded.boxes.boxes[1].Text, QStringLiteral(u"'４５０円' は数値ではありません"));
  // The total was filled before the bad amount was met and stays. The amount itself and the grid's
  // headings, which would have followed, stay empty.
  QCOMPARE(loaded.Text(form::kTotalPointsEdit), QStringLiteral(u"150 点"));
  QCOMPARE(loaded.Text(form::kCopayAmountEdit), QString());
  QCOMPARE(loaded.Model()->Cell(0, 0), QString());
}

void WindowLoadTest::aStoredPrinterThatIsGoneFallsBackToTheDefault() {
  LoadedWindow loaded(kFixtures + "/visits/first_visit", {}, FakePrinterSystem({}, ""));
  // The system's own message about the default printer comes before the one about the saved
  // printer.
  QCOMPARE(loaded.boxes.Texts(),
           (QStringList{
               "no default printer",
               u"設定保存したプリンタ「PrinterA」が見つかりません。通常使うプリンタで印刷します。"
               u"プリンタを選んで設定保存して下さい"_qs}));
  // The system's words, under the program's title as every box.
  QCOMPARE(loaded.boxes.boxes[0].Title, QStringLiteral(u"診療明細書"));
  QCOMPARE(loaded.window->Document().SelectedPrinterIndex(), -1);
  // Printer trouble does not cut the load short; the last of this visit's four rows is checked
  // next.
  QVERIFY(loaded.window->LoadComplete());
  QCOMPARE(loaded.Model()->Cell(1, 4), QStringLiteral(u"乳幼児指導"));
}

namespace {

// The document of a visit whose detail record the host rewrites during the first load, right
// after the load has read it.
class DocumentRewrittenWhileLoading : public meisaisho::VisitDocument {
 public:
  DocumentRewrittenWhileLoading(QString file, QByteArray bytes)
      : file_(std::move(file)), bytes_(std::move(bytes)) {}
  // Setting the copay ratio serves as the signal that the record has been read. The base class
  // stores the text first, so the load itself goes on as usual.
  void SetFieldText(Field field, const std::string& text) override {
    VisitDocument::SetFieldText(field, text);
    // The file is rewritten only once; writing it again on the second pass would change it under
    // that load as well.
    if (field != Field::CopayRatio || rewritten_) return;
    rewritten_ = true;
    QFile record(file_);
    // On failure QVERIFY only returns from this override: the test is marked as failed, but the
    // load that called it carries on.
    QVERIFY(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(record.write(bytes_), bytes_.size());
  }

 private:
  QString file_;
  QByteArray bytes_;
  bool rewritten_ = false;
};

}  // namespace

// The load starts again on a window as it stood before: no row of the long statement read first,
// no printer listed twice, each message box once.
void WindowLoadTest::aLoadThatSeesAHostFileChangeStartsAgainFromACleanWindow() {
  VisitCopy visit(kFixtures + "/visits/long_statement");
  VisitCopy shorter(kFixtures + "/visits/first_visit");
  WindowUnderTest<FakePrinterSystem> under(FakePrinterSystem({"PrinterA", "PrinterB"}, "PrinterB"));
  // The long visit's record is to be replaced with the bytes of first_visit, which has four rows,
  // so rows left over from the first pass would show.
  under.Make(visit.Path().toStdString(), std::make_unique<DocumentRewrittenWhileLoading>(
                                             visit.Path() + "/meistemp", shorter.Read("meistemp")));
  StatementWindow& window = *under.window;
  const RecordingMessageBoxes& boxes = under.boxes;
  window.Load();
  QVERIFY(window.LoadComplete());

  // Made after the load above, so this window reads the rewritten record from the start and serves
  // as the model of a clean load.
  LoadedWindow again(visit.Path());  // the files as they stand now
  QCOMPARE(boxes.Texts(), QStringList{kSettingsMissing});
  QCOMPARE(boxes.Texts(), again.boxes.Texts());
  QCOMPARE(window.findChild<QListWidget*>(form::kPrinterList)->count(), 2);
  StatementModel* model = window.Statement();
  // Comparing all grid rows, and not just the statement's, also catches old text below the new
  // end.
  QCOMPARE(model->GridRowCount(), again.Model()->GridRowCount());
  for (int row = 0; row < model->GridRowCount(); ++row) {
    for (int column = 0; column < 4; ++column)
      QCOMPARE(model->Cell(column, row), again.Model()->Cell(column, row));
  }
  // The headings and the four rows of the shorter record: 1 + 4 = 5.
  QCOMPARE(model->StatementEnd(), 5);
  QCOMPARE(window.FieldString(Field::PatientName), again.Text(form::kPatientNameEdit));
  QCOMPARE(window.ColumnWidth(1), 420);
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(WindowLoadTest)
#include "window_load_test.moc"
