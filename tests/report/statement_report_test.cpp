// The print request on the offscreen platform: the data request, the preview, printing from it,
// and what ends the application and what does not.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "platform/fonts.h"
#include "report/issued_statements.h"
#include "report/statement_pdf.h"
#include "report/statement_preview.h"
#include "report/statement_report.h"
#include "support/data_home.h"
#include "support/dialogs.h"
#include "support/fake_printer_system.h"
#include "support/pdf_text.h"
#include "support/recording_message_boxes.h"
#include "support/temp_folder.h"
#include "support/visit_copy.h"
#include "support/window_under_test.h"
#include "visit/form_names.h"
#include "window/statement_model.h"
#include "window/statement_window.h"

namespace form = meisaisho::form;
using meisaisho::Field;
using meisaisho::kCountColumn;
using meisaisho::kNameColumn;
using meisaisho::kPointsColumn;
using meisaisho::kTitleColumn;
using meisaisho::ReportContent;
using meisaisho::StatementModel;
using meisaisho::StatementPreview;
using meisaisho::StatementWindow;
using meisaisho::testing::ArchivedStatements;
using meisaisho::testing::FakePrinterSystem;
using meisaisho::testing::PageWord;
using meisaisho::testing::PdfText;
using meisaisho::testing::RecordingMessageBoxes;
using meisaisho::testing::VisitCopy;
using meisaisho::testing::WordsOf;

namespace {

const QString kExample = QStringLiteral(MEISAISHO_EXAMPLE_DIR);
const QString kFixtures = QStringLiteral(MEISAISHO_FIXTURES_DIR);
// The example with a total of 90 points less than its rows make.
const QString kPointsDiffer = QStringLiteral(MEISAISHO_FIXTURES_DIR "/visits/points_differ");

// A document of statement rows, filled by the test, for the data request.
class GridSource : public meisaisho::VisitDocument {
 public:
  void SetRow(int row, const QString& section, const QString& name, const QString& points = "1",
              const QString& count = "1") {
    const QString cells[] = {section, name, points, count};
    for (int column = 0; column < 4; ++column)
      SetCell(column, row, cells[column].toStdString());
  }
  void SetField(meisaisho::Field field, const QString& text) {
    SetFieldText(field, text.toStdString());
  }
};

// The report the newest print request made, while its window stands.
meisaisho::StatementReport* newestReport = nullptr;

// A loaded window whose print button opens the real report, which the window's test owns.
struct PrintingWindow : meisaisho::testing::WindowUnderTest<FakePrinterSystem> {
  // No printer: printing writes a PDF file.
  explicit PrintingWindow(const QString& folder, std::string firstArgument = {})
      : WindowUnderTest(FakePrinterSystem({}, "")) {
    Load(
        folder.toStdString(), std::move(firstArgument),
        [this, folder] {
          previewOpenedWhileHidden = !window->isVisible();
          report = std::make_unique<meisaisho::StatementReport>(
              window->Document(), QString(), folder.toStdString(), boxes, window.get());
          newestReport = report.get();
          printed = report->Preview();
        },
        [this] {
          if (report) report->ClosePreview();
        },
        [this] {
          if (report) report->DocumentChanged();
        });
  }
  ~PrintingWindow() {
    if (newestReport == report.get()) newestReport = nullptr;
  }

  std::unique_ptr<meisaisho::StatementReport> report;
  bool previewOpenedWhileHidden = false;
  bool printed = false;  // the newest preview's print went to a file: the program ends
};

// Runs the action as soon as the event loop of the preview (or of a dialog over it) runs.
void WhenShown(const std::function<void()>& action) {
  QTimer::singleShot(0, action);
}

// Triggers "印刷" in the open preview, or presses Return where the focus is, and answers the file
// dialog, which without a printer asks for the PDF file the page goes to. No print dialog may come
// between.
void PrintFromPreview(const QString& pdfPath, bool byReturn = false) {
  meisaisho::StatementPreview* preview = newestReport->PreviewWindow();
  QVERIFY(preview != nullptr && preview->isVisible());
  meisaisho::testing::AnswerWhenShown<QFileDialog>([pdfPath](QFileDialog* save) {
    QCOMPARE(save->windowTitle(), QStringLiteral(u"PDFファイルに保存"));
    // A name of the patient's own: the report's title, the chart number and the visit date.
    const QString suggested = QFileInfo(save->selectedFiles().value(0)).fileName();
    QVERIFY2(suggested.startsWith(u"診療明細書兼領収書_"_qs) && suggested.endsWith(u".pdf"_qs) &&
                 suggested.count(u'_') == 2,
             qPrintable(suggested));
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      QVERIFY2(qobject_cast<QPrintDialog*>(widget) == nullptr || !widget->isVisible(),
               "a print dialog asked again");
    }
    // Typed whole into the name field, as the dialog's file list fills in the background.
    auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    name->setText(pdfPath);
    QCOMPARE(save->selectedFiles().value(0), pdfPath);
    if (QFileInfo::exists(pdfPath)) {
      // The dialog asks before it replaces a file: yes.
      meisaisho::testing::AnswerWhenShown<QMessageBox>(
          [](QMessageBox* replace) { replace->button(QMessageBox::Yes)->click(); });
    }
    QMetaObject::invokeMethod(save, "accept");
  });
  QAction* print = preview->findChild<QAction*>(QStringLiteral("printStatement"));
  QVERIFY(print != nullptr);
  QCOMPARE(print->text(), QStringLiteral(u"印刷"));
  if (!byReturn) {
    print->trigger();
    return;
  }
  QVERIFY(QTest::qWaitForWindowActive(preview));
  QWidget* focused = QApplication::focusWidget();
  QVERIFY2(focused != nullptr && preview->isAncestorOf(focused), "the preview has no focus");
  QVERIFY2(qobject_cast<QPushButton*>(focused) != nullptr &&
               qobject_cast<QPushButton*>(focused)->text() == QStringLiteral(u"印刷"),
           qPrintable(QString::fromLatin1(focused->metaObject()->className()) + u' ' +
                      focused->objectName()));
  QTest::keyClick(focused, Qt::Key_Return);
}

}  // namespace

class StatementReportTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    meisaisho::InstallFontSubstitutions();
    meisaisho::InstallWindowFont();  // as the program does
  }
  void init() { dataHome_ = std::make_unique<meisaisho::testing::DataHome>(); }
  void cleanup() { dataHome_.reset(); }

  void dataRequestCopiesTheStatementUpToTheFirstEmptyItemName();
  void dataRequestPutsABlankLineBeforeEachLaterSection();
  void dataRequestReadsEveryRowOfAFullGridAndItsFields();

  void closingThePreviewKeepsTheProgramRunning();
  void thePreviewOffersItsCommands();
  void thePreviewDrawsInTheWindowsFont();
  void printingToAFileEndsTheProgram();
  void aStatementThatIsNotWholeSaysSoAboveThePage_data();
  void aStatementThatIsNotWholeSaysSoAboveThePage();
  void anEmptyClinicNameIsSaidAboveThePageUntilTyped();
  void theCopayAndTheBilledAmountStandEachAtItsLabel();
  void anArchiveThatCannotTellIsAskedAboutBeforeThePreview_data();
  void anArchiveThatCannotTellIsAskedAboutBeforeThePreview();
  void thePageCounterFollowsThePageShown();
  void theSaveDialogSuggestsAFileOfThePatientInTheLastFolder();
  void aPrintIsFiledInTheArchiveAndTheNextOneIsMarkedAsAReissue();
  void anArchiveThatCannotBeWrittenIsToldAndThePrintStillCounts();
  void theReissueMarkFollowsTheVisitAsItIsPrinted_data();
  void theReissueMarkFollowsTheVisitAsItIsPrinted();
  void thePreviewWarnsAboveThePageWhenThePointsDoNotAddUp();
  void anOpenPreviewFollowsEditsUndoAndRedo();
  void aPrintThatPutsNothingOnPaperIsSaidAndTheProgramGoesOn_data();
  void aPrintThatPutsNothingOnPaperIsSaidAndTheProgramGoesOn();
  void editsMadeWhileThePreviewIsOpenReachThePrint();
  void autoOpensThePreviewBeforeTheWindowIsShown();
  void thePreviewOpensInsideTheScreen();
  void cancelClosesThePreviewThenTheWindow();

 private:
  std::unique_ptr<meisaisho::testing::DataHome> dataHome_;
};

void StatementReportTest::dataRequestCopiesTheStatementUpToTheFirstEmptyItemName() {
  GridSource grid;
  grid.SetRow(0, u"基本"_qs, u"再診料"_qs, "73", "1");
  grid.SetRow(1, "", u"外来管理加算"_qs, "52", "1");
  grid.SetRow(2, "", "", "", "");            // the statement ends here
  grid.SetRow(3, "", u"残り"_qs, "9", "9");  // text after the end is not printed
  const ReportContent content = meisaisho::CollectReportContent(grid);
  QCOMPARE(content.Columns[kNameColumn], (QStringList{u"再診料"_qs, u"外来管理加算"_qs}));
  QCOMPARE(content.Columns[kPointsColumn], (QStringList{"73", "52"}));
  QCOMPARE(content.Columns[kCountColumn], (QStringList{"1", "1"}));
  QCOMPARE(content.Columns[kTitleColumn], (QStringList{u"基本"_qs, ""}));

  GridSource empty;
  QVERIFY(meisaisho::CollectReportContent(empty).Columns[kNameColumn].isEmpty());
}

void StatementReportTest::dataRequestPutsABlankLineBeforeEachLaterSection() {
  GridSource grid;
  grid.SetRow(0, u"基本"_qs, "a");
  grid.SetRow(1, "", "b");
  grid.SetRow(2, "", "c");
  grid.SetRow(3, u"処方"_qs, "d");
  grid.SetRow(4, "", "e");
  // The row that ends the statement carries a section label: one blank line follows row 4.
  grid.SetRow(5, u"注射"_qs, "", "", "");
  const ReportContent content = meisaisho::CollectReportContent(grid);
  QCOMPARE(content.Columns[kNameColumn], (QStringList{"a", "b", "c", "", "d", "e", ""}));
  QCOMPARE(content.Columns[kTitleColumn],
           (QStringList{u"基本"_qs, "", "", "", u"処方"_qs, "", ""}));
  QCOMPARE(content.Columns[kPointsColumn].size(), content.Columns[kNameColumn].size());
  QCOMPARE(content.Columns[kCountColumn].size(), content.Columns[kNameColumn].size());
}

void StatementReportTest::dataRequestReadsEveryRowOfAFullGridAndItsFields() {
  GridSource grid;
  for (int row = 0; row < 39; ++row)
    grid.SetRow(row, "", QString("item %1").arg(row + 1));
  grid.SetField(meisaisho::Field::ChartNumber, "0001234");
  grid.SetField(meisaisho::Field::ClinicPhone, "");
  grid.SetField(meisaisho::Field::ClinicFax, "03-9");
  grid.SetField(meisaisho::Field::Remarks, u"予防接種"_qs);
  const ReportContent content = meisaisho::CollectReportContent(grid);
  QCOMPARE(content.Columns[kNameColumn].size(), 39);
  QCOMPARE(content.Columns[kNameColumn].last(), QStringLiteral("item 39"));
  QCOMPARE(LabelText(content, meisaisho::ReportItemNamed("ChartNumber")),
           QStringLiteral("0001234"));
  QCOMPARE(LabelText(content, meisaisho::ReportItemNamed("ClinicPhone")), QStringLiteral("Tel:"));
  QCOMPARE(LabelText(content, meisaisho::ReportItemNamed("ClinicFax")), QStringLiteral("Fax:03-9"));
  QCOMPARE(LabelText(content, meisaisho::ReportItemNamed("Remarks")), QStringLiteral(u"予防接種"));
}

void StatementReportTest::closingThePreviewKeepsTheProgramRunning() {
  PrintingWindow printing(kExample);
  printing.window->show();
  bool shown = false;
  WhenShown([&shown] {
    shown = newestReport != nullptr && newestReport->PreviewWindow()->isVisible();
    newestReport->PreviewWindow()->close();
  });
  printing.window->Print();  // returns once the preview has closed
  QVERIFY(shown);
  QVERIFY(!printing.printed);
  QVERIFY(printing.window->isVisible());
  QCOMPARE(printing.boxes.Texts(), QStringList{"no default printer"});
}

// The banner, the tool bar and the page number stand in the window's proportional face, never in
// the monospaced fallback Qt's default face leaves Japanese to.
void StatementReportTest::thePreviewDrawsInTheWindowsFont() {
  PrintingWindow printing(kPointsDiffer);  // the banner shows
  QStringList otherFaces;
  QStringList drawn;
  WhenShown([&otherFaces, &drawn] {
    const auto close = qScopeGuard([] { newestReport->ClosePreview(); });
    StatementPreview* preview = newestReport->PreviewWindow();
    QList<QWidget*> widgets = preview->findChildren<QWidget*>();
    widgets << preview;
    for (QWidget* widget : widgets) {
      if (!widget->isVisible()) continue;
      const QString name =
          QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
      drawn << name;
      const QFontInfo face(widget->font());
      if (widget->font().family() != meisaisho::kWindowFontFamily || face.fixedPitch())
        otherFaces << name + u": "_qs + face.family();
    }
  });
  printing.window->Print();
  QVERIFY2(drawn.contains(u"QLabel pointsWarning"_qs), qPrintable(drawn.join(u", "_qs)));
  QVERIFY2(drawn.contains(u"QToolBar "_qs), qPrintable(drawn.join(u", "_qs)));
  QVERIFY(drawn.filter(u"QToolButton"_qs).size() >= 9);
  QCOMPARE(otherFaces, QStringList());
}

void StatementReportTest::thePreviewOffersItsCommands() {
  PrintingWindow printing(kExample);
  QStringList offered;
  QStringList everyAction;
  double zoomAfter100 = 0;
  WhenShown([&offered, &everyAction, &zoomAfter100] {
    meisaisho::StatementPreview* dialog = newestReport->PreviewWindow();
    for (QAction* action : dialog->actions())
      offered << action->text();
    for (QAction* action : dialog->findChildren<QAction*>())
      everyAction << action->text();
    auto* view = dialog->findChild<QPrintPreviewWidget*>();
    QCOMPARE(view->zoomMode(), QPrintPreviewWidget::FitToWidth);  // the page's width first
    QCOMPARE(view->pageCount(), 1);
    if (qEnvironmentVariableIsSet("MEISAISHO_SCREENSHOT_DIR")) {
      dialog->grab().save(qEnvironmentVariable("MEISAISHO_SCREENSHOT_DIR") + "/preview.png");
    }
    dialog->findChild<QAction*>("actualSize")->trigger();
    zoomAfter100 = view->zoomFactor();
    dialog->findChild<QAction*>("closePreview")->trigger();
  });
  printing.window->Print();
  // Every command in Japanese, and none that could turn the JIS B5 portrait form or set another
  // page up.
  offered.sort();
  QStringList expected{u"ページ全体"_qs,   u"100 %"_qs,        u"ページ幅"_qs,   u"拡大"_qs,
                       u"縮小"_qs,         u"最初のページ"_qs, u"前のページ"_qs, u"次のページ"_qs,
                       u"最後のページ"_qs, u"印刷"_qs,         u"閉じる"_qs};
  expected.sort();
  QCOMPARE(offered, expected);
  for (const QString& text : everyAction) {
    QVERIFY2(!text.contains(QStringLiteral("andscape")) && !text.contains(u"横"_qs) &&
                 !text.contains(QStringLiteral("Page setup")),
             qPrintable(text));
  }
  QCOMPARE(zoomAfter100, 1.0);
  QVERIFY(!printing.printed);
}

// However a page is reached, by a command or by its key, the counter names it.
void StatementReportTest::thePageCounterFollowsThePageShown() {
  PrintingWindow printing(kFixtures + u"/visits/long_statement"_qs);
  QStringList seen;
  bool printerListShown = true;
  WhenShown([&seen, &printerListShown] {
    meisaisho::StatementPreview* dialog = newestReport->PreviewWindow();
    auto* counter = dialog->findChild<QLabel*>(QStringLiteral("pageNumber"));
    seen << counter->text().trimmed();
    dialog->findChild<QAction*>(QStringLiteral("nextPage"))->trigger();
    seen << counter->text().trimmed();
    dialog->activateWindow();  // the keys are the active window's shortcuts
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // A shortcut's key runs its command before keyClick returns.
    QTest::keyClick(dialog, Qt::Key_PageUp);
    seen << counter->text().trimmed();
    QTest::keyClick(dialog, Qt::Key_End);
    seen << counter->text().trimmed();
    // Without any printer there is no printer to choose: the print goes to a PDF file.
    printerListShown = dialog->findChild<QComboBox*>(QStringLiteral("printerChoice"))->isVisible();
    dialog->findChild<QAction*>(QStringLiteral("closePreview"))->trigger();
  });
  printing.window->Print();
  QCOMPARE(seen, (QStringList{u"1 / 2 ページ"_qs, u"2 / 2 ページ"_qs, u"1 / 2 ページ"_qs,
                              u"2 / 2 ページ"_qs}));
  QVERIFY(!printerListShown);
}

// Each patient's PDF is offered under a name of its own, and in the folder the last one went to.
void StatementReportTest::theSaveDialogSuggestsAFileOfThePatientInTheLastFolder() {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("saved.pdf");
  {
    PrintingWindow printing(kFixtures + u"/visits/long_statement"_qs);
    WhenShown([pdf] { PrintFromPreview(pdf); });
    printing.window->Print();
    QVERIFY(QFile::exists(pdf));
  }
  PrintingWindow again(kExample);
  QString suggested;
  WhenShown([&suggested] {
    meisaisho::testing::AnswerWhenShown<QFileDialog>([&suggested](QFileDialog* save) {
      suggested = save->selectedFiles().value(0);
      save->reject();
    });
    newestReport->PreviewWindow()->findChild<QAction*>(QStringLiteral("printStatement"))->trigger();
    newestReport->ClosePreview();
  });
  again.window->Print();
  QCOMPARE(suggested, QDir(dir.path()).filePath(u"診療明細書兼領収書_0001234_2026-12-14.pdf"_qs));
}

// With a vaccination fee the billed amount is no longer the copay: each is read back at its own
// label, so the two can never trade places unnoticed.
void StatementReportTest::theCopayAndTheBilledAmountStandEachAtItsLabel() {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("fee.pdf");
  PrintingWindow printing(kExample);
  auto* remarks = printing.window->findChild<QComboBox*>(form::kRemarksSelector);
  remarks->setCurrentIndex(1);  // インフルエンザ予防接種　3700円
  const QString copay = QString::fromStdString(printing.window->FieldText(Field::CopayAmount));
  const QString billed = QString::fromStdString(printing.window->FieldText(Field::BilledAmount));
  QCOMPARE(billed.section(u' ', 0, 0).toInt(), copay.section(u' ', 0, 0).toInt() + 3700);
  WhenShown([pdf] { PrintFromPreview(pdf); });
  printing.window->Print();
  QVERIFY(QFile::exists(pdf));
  const QList<PageWord> words = WordsOf(pdf);
  // The first word right of the label, on its line.
  auto after = [&words](const QString& label) {
    const PageWord* at = meisaisho::testing::Find(words, label);
    const PageWord* next = nullptr;
    for (const PageWord& word : words) {
      if (at == nullptr || word.Page != at->Page || std::abs(word.Bottom - at->Bottom) > 1.5 ||
          word.Left < at->Right - 0.1)
        continue;
      if (next == nullptr || word.Left < next->Left) next = &word;
    }
    return next != nullptr ? next->Text : QString();
  };
  QCOMPARE(after(u"負担金額："_qs), copay.section(u' ', 0, 0));
  QCOMPARE(after(u"領収金額："_qs), billed.section(u' ', 0, 0));
}

void StatementReportTest::aStatementThatIsNotWholeSaysSoAboveThePage_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("cut");
  QTest::addColumn<QString>("banner");
  QTest::newRow("meistemp missing") << u"meistemp"_qs << false
                                    << u"読み込みが途中で終わりました。この明細書は不完全です: "
                                       u"meistempがありません"_qs;
  QTest::newRow("meistemp cut short") << u"meistemp"_qs << true
                                      << u"meistempが途中で切れています。請求システムの会計が"
                                         u"終わってから、もう一度開いて下さい"_qs;
  QTest::newRow("meisai.txt cut short") << u"meisai.txt"_qs << true
                                        << u"meisai.txtが途中で切れています。請求システムの会計が"
                                           u"終わってから、もう一度開いて下さい"_qs;
}

// Whoever prints is asked first, and sees above the page and never on it, that the statement is
// not the whole visit; printing stays possible, for the staff may complete it by hand.
void StatementReportTest::aStatementThatIsNotWholeSaysSoAboveThePage() {
  QFETCH(QString, file);
  QFETCH(bool, cut);
  QFETCH(QString, banner);
  VisitCopy visit(kExample);
  if (cut) {
    const QByteArray whole = visit.Read(file);
    QFile shorter(visit.FilePath(file));
    QVERIFY(shorter.open(QIODevice::WriteOnly | QIODevice::Truncate));
    shorter.write(whole.left(whole.size() - 5));
    QVERIFY(shorter.flush());
    // As a host long done with its files: a cut file that stood still is read as it stands.
    QVERIFY(shorter.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                QFileDevice::FileModificationTime));
  } else {
    visit.Remove(file);
  }
  PrintingWindow printing(visit.Path());
  // Asked first, with the same words; going back opens nothing.
  printing.boxes.boxes.clear();
  printing.window->Print();
  QCOMPARE(printing.boxes.boxes.size(), std::size_t{1});
  QVERIFY(printing.boxes.boxes.front().Question);
  QCOMPARE(printing.boxes.boxes.front().Text.section(u'\n', 0, 0), banner);
  QVERIFY(!printing.report);

  printing.boxes.Answer = true;
  QString shown;
  bool printable = false;
  WhenShown([&shown, &printable] {
    shown = newestReport->PreviewWindow()->Banner();
    printable = newestReport->PreviewWindow()->findChild<QAction*>("printStatement")->isEnabled();
    newestReport->ClosePreview();
  });
  printing.window->Print();
  QCOMPARE(shown.section(u'\n', 0, 0), banner);
  QVERIFY(printable);
  // The page itself carries no such words.
  const std::optional<QByteArray> page =
      meisaisho::StatementPdfBytes(newestReport->CollectContent());
  QVERIFY(page.has_value());
  const QString text = meisaisho::testing::PdfTextOf(*page);
  QVERIFY(text.contains(u"診療明細書兼領収書"_qs));
  QVERIFY(!text.contains(u"途中で"_qs));
}

// The clinic's name cleared under an open preview: its red banner says so after the redraw,
// printing stays possible, and the words go once the name is typed again.
void StatementReportTest::anEmptyClinicNameIsSaidAboveThePageUntilTyped() {
  PrintingWindow printing(kExample);
  auto* name = printing.window->findChild<QLineEdit*>(meisaisho::form::kClinicNameEdit);
  QVERIFY(name != nullptr);
  const QString typed = name->text();
  const QString said = u"医療機関の名称・所在地が空です。入力して設定保存して下さい"_qs;
  QString cleared;
  QString retyped;
  bool printable = false;
  bool bannerShown = false;
  WhenShown([&] {
    StatementPreview* preview = newestReport->PreviewWindow();
    name->setText(QString());
    QTRY_COMPARE(preview->Banner(), said);
    cleared = preview->Banner();
    printable = preview->findChild<QAction*>("printStatement")->isEnabled();
    auto* banner = preview->findChild<QLabel*>("pointsWarning");
    bannerShown = banner != nullptr && !banner->isHidden();
    name->setText(typed);
    QTRY_VERIFY(preview->Banner().isEmpty());
    retyped = preview->Banner();
    newestReport->ClosePreview();
  });
  printing.window->Print();
  QCOMPARE(cleared, said);
  QVERIFY(printable);
  QVERIFY(bannerShown);
  QCOMPARE(retyped, QString());
}

void StatementReportTest::printingToAFileEndsTheProgram() {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("printed.pdf");
  PrintingWindow printing(kExample);
  WhenShown([pdf] { PrintFromPreview(pdf); });
  printing.window->Print();
  QVERIFY(printing.printed);
  QVERIFY(QFile::exists(pdf));
  const QString text = PdfText(pdf);
  QVERIFY(text.contains(u"診療明細書兼領収書"_qs));
  QVERIFY(text.contains(u"再診料"_qs));
}

// What the patient is given is filed as it was printed; the next print of the visit carries
// "再発行", in the preview, on the page and in the archived file's name.
void StatementReportTest::aPrintIsFiledInTheArchiveAndTheNextOneIsMarkedAsAReissue() {
  QTemporaryDir dir;
  const QString first = dir.filePath("first.pdf");
  {
    PrintingWindow printing(kExample);
    printing.boxes.boxes.clear();  // the load's own
    bool marked = true;
    WhenShown([&marked, first] {
      marked = newestReport->CollectContent().Reissue;
      PrintFromPreview(first);
    });
    printing.window->Print();
    QVERIFY(printing.printed);
    QVERIFY(!marked);
    QCOMPARE(printing.boxes.Texts(), QStringList());
  }
  QStringList archived = ArchivedStatements(dataHome_->Archive());
  QCOMPARE(archived.size(), 1);
  QVERIFY2(
      QRegularExpression(QStringLiteral(R"(/\d{4}/\d{2}/\d{8}-\d{6}_0001234_2026-12-14\.pdf$)"))
          .match(archived[0])
          .hasMatch(),
      qPrintable(archived[0]));
  QCOMPARE(PdfText(archived[0]), PdfText(first));
  QVERIFY(!PdfText(first).contains(u"再発行"_qs));

  const QString second = dir.filePath("second.pdf");
  PrintingWindow again(kExample);
  bool marked = false;
  WhenShown([&marked, second] {
    marked = newestReport->CollectContent().Reissue;
    PrintFromPreview(second);
  });
  again.window->Print();
  QVERIFY(marked);
  archived = ArchivedStatements(dataHome_->Archive());
  QCOMPARE(archived.size(), 2);
  const QString reissue = archived.filter(u"_再発行.pdf"_qs).value(0);
  QVERIFY2(!reissue.isEmpty(), qPrintable(archived.join(u' ')));
  QCOMPARE(PdfText(reissue), PdfText(second));
  QVERIFY(PdfText(second).contains(u"再発行"_qs));
}

// The archive's copy never stands between the patient and the paper: when it cannot be written
// the print still ends the program, and the user is told where and why.
void StatementReportTest::anArchiveThatCannotBeWrittenIsToldAndThePrintStillCounts() {
  QTemporaryDir dir;
  VisitCopy visit(kExample);
  // The archive can be read, so the reissue check answers; but a file stands where this month's
  // folder should be made.
  const QString archive = dir.filePath("archive");
  const QString blocked = archive + QDate::currentDate().toString(QStringLiteral("/yyyy/MM"));
  QVERIFY(QDir().mkpath(QFileInfo(blocked).path()));
  QFile(blocked).open(QIODevice::WriteOnly);
  QFile settings(visit.FilePath("meisaisho.ini"));
  QVERIFY(settings.open(QIODevice::WriteOnly));
  settings.write("archive=" + QFile::encodeName(archive) + "\n");
  settings.close();

  const QString pdf = dir.filePath("printed.pdf");
  PrintingWindow printing(visit.Path());
  printing.boxes.boxes.clear();  // the load's own
  WhenShown([pdf] { PrintFromPreview(pdf); });
  printing.window->Print();
  QVERIFY(printing.printed);
  QVERIFY(PdfText(pdf).contains(u"再診料"_qs));
  QCOMPARE(printing.boxes.boxes.size(), std::size_t{1});
  const RecordingMessageBoxes::Box& box = printing.boxes.boxes.front();
  QVERIFY(box.Error);
  QVERIFY2(box.Text.startsWith(
               u"印刷は済みましたが、発行した明細書の控えを保存できませんでした。\n保存先: "_qs +
               blocked),
           qPrintable(box.Text));
  QVERIFY2(box.Text.contains(u"理由: "_qs), qPrintable(box.Text));
  QCOMPARE(ArchivedStatements(dir.path()), QStringList{pdf});
}

void StatementReportTest::anArchiveThatCannotTellIsAskedAboutBeforeThePreview_data() {
  QTest::addColumn<bool>("agreed");
  QTest::newRow("the user declines") << false;
  QTest::newRow("the user agrees") << true;
}

// When the archive cannot say whether the visit was issued before, the user is asked before the
// preview opens; only with their agreement is the page shown and printed, without the mark.
void StatementReportTest::anArchiveThatCannotTellIsAskedAboutBeforeThePreview() {
  QFETCH(bool, agreed);
  QTemporaryDir dir;
  VisitCopy visit(kExample);
  QFile settings(visit.FilePath("meisaisho.ini"));
  QVERIFY(settings.open(QIODevice::WriteOnly));
  settings.write("archive=\n");  // a setting that names no folder
  settings.close();
  const QString pdf = dir.filePath("printed.pdf");
  PrintingWindow printing(visit.Path());
  printing.boxes.boxes.clear();
  printing.boxes.Answer = agreed;
  bool shown = false;
  if (agreed) {
    WhenShown([pdf, &shown] {
      shown = true;
      PrintFromPreview(pdf);
    });
  }
  printing.window->Print();
  QVERIFY(!printing.boxes.boxes.empty());
  const RecordingMessageBoxes::Box& question = printing.boxes.boxes.front();
  QVERIFY(question.Question);
  QVERIFY2(question.Text.endsWith(meisaisho::UncheckedReissueQuestion()),
           qPrintable(question.Text));
  QVERIFY2(question.Text.contains(u"archive"_qs), qPrintable(question.Text));
  QCOMPARE(shown, agreed);
  QCOMPARE(printing.printed, agreed);
  QCOMPARE(QFile::exists(pdf), agreed);
  if (agreed) QVERIFY(!PdfText(pdf).contains(u"再発行"_qs));
}

void StatementReportTest::theReissueMarkFollowsTheVisitAsItIsPrinted_data() {
  QTest::addColumn<QString>("archivedVisitDate");
  QTest::addColumn<QString>("editedVisitDate");
  QTest::addColumn<bool>("markedWhenOpened");
  QTest::addColumn<bool>("markedWhenPrinted");
  QTest::newRow("corrected to a visit never issued")
      << "2026-12-14" << u"2026/12/15"_qs << true << false;
  QTest::newRow("corrected to a visit issued before")
      << "2026-12-15" << u"2026/12/15"_qs << false << true;
}

// The window stays editable under the preview: the mark, on the page and in the archived file's
// name, follows the chart number and visit date the page is printed with, not those it opened on.
void StatementReportTest::theReissueMarkFollowsTheVisitAsItIsPrinted() {
  QFETCH(QString, archivedVisitDate);
  QFETCH(QString, editedVisitDate);
  QFETCH(bool, markedWhenOpened);
  QFETCH(bool, markedWhenPrinted);
  const QString month = dataHome_->Archive() + QStringLiteral("/2026/12");
  QVERIFY(QDir().mkpath(month));
  QFile held(month + QStringLiteral("/20261214-101500_0001234_") + archivedVisitDate + ".pdf");
  QVERIFY(held.open(QIODevice::WriteOnly));
  held.close();

  QTemporaryDir dir;
  const QString pdf = dir.filePath("printed.pdf");
  PrintingWindow printing(kExample);
  bool opened = !markedWhenOpened;
  WhenShown([&] {
    opened = newestReport->CollectContent().Reissue;
    printing.window->findChild<QLineEdit*>(form::kVisitDateEdit)->setText(editedVisitDate);
    PrintFromPreview(pdf);
  });
  printing.window->Print();
  QVERIFY(printing.printed);
  QCOMPARE(opened, markedWhenOpened);
  QCOMPARE(PdfText(pdf).contains(u"再発行"_qs), markedWhenPrinted);
  QStringList archived = ArchivedStatements(dataHome_->Archive());
  archived.removeOne(held.fileName());
  QCOMPARE(archived.size(), 1);
  QVERIFY(archived[0].contains(u"_0001234_2026-12-15"_qs));
  QCOMPARE(archived[0].endsWith(u"_再発行.pdf"_qs), markedWhenPrinted);
}

// A statement that does not add up to its total points is said in a banner above the page, never
// on the page; one that adds up shows no banner. Nothing stops the print.
void StatementReportTest::thePreviewWarnsAboveThePageWhenThePointsDoNotAddUp() {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("printed.pdf");
  PrintingWindow printing(kPointsDiffer);
  QString banner;
  WhenShown([&banner] {
    banner = newestReport->PreviewWindow()->Banner();
    newestReport->ClosePreview();
  });
  printing.window->Print();
  QCOMPARE(banner, QStringLiteral(u"合計点数と 90 点違います"));

  printing.window->Statement()->SetCell(2, 26, QStringLiteral("10"));  // now it adds up
  WhenShown([&banner, pdf] {
    banner = newestReport->PreviewWindow()->Banner();
    PrintFromPreview(pdf);
  });
  printing.window->Print();
  QCOMPARE(banner, QString());
  QVERIFY(printing.printed);

  // The warning never reaches the page.
  printing.window->Statement()->SetCell(2, 26, QStringLiteral("100"));
  const QString warned = dir.filePath("warned.pdf");
  WhenShown([&banner, warned] {
    banner = newestReport->PreviewWindow()->Banner();
    PrintFromPreview(warned);
  });
  printing.window->Print();
  QVERIFY(!banner.isEmpty());
  const QString text = PdfText(warned);
  QVERIFY(text.contains(u"療養費同意書交付料"_qs));
  QVERIFY(!text.contains(u"違います"_qs));
  QVERIFY(!text.contains(u"明細の計"_qs));
}

// The window stays editable under the preview: the banner and the page follow its edits, undo
// and redo, once the typing pauses.
void StatementReportTest::anOpenPreviewFollowsEditsUndoAndRedo() {
  PrintingWindow printing(kPointsDiffer);
  QStringList banners;
  int drawn = 0;
  WhenShown([&] {
    // However the checks end, the preview closes and Print() returns.
    const auto close = qScopeGuard([] { newestReport->ClosePreview(); });
    StatementPreview* preview = newestReport->PreviewWindow();
    connect(preview->View(), &QPrintPreviewWidget::paintRequested, [&drawn] { ++drawn; });
    banners << preview->Banner();
    StatementModel* model = printing.window->Statement();
    model->setData(model->index(25, 2), QStringLiteral("10"), Qt::EditRole);  // now it adds up
    QTRY_VERIFY(drawn > 0);
    banners << preview->Banner();
    printing.window->History()->undo();
    QTRY_VERIFY(drawn > 1);
    banners << preview->Banner();
    printing.window->History()->redo();
    QTRY_VERIFY(drawn > 2);
    banners << preview->Banner();
  });
  printing.window->Print();
  const QString warning = QStringLiteral(u"合計点数と 90 点違います");
  QCOMPARE(banners, (QStringList{warning, QString(), warning, QString()}));
}

void StatementReportTest::aPrintThatPutsNothingOnPaperIsSaidAndTheProgramGoesOn_data() {
  QTest::addColumn<bool>("fullDisk");
  QTest::newRow("a file in a folder that does not exist") << false;
  QTest::newRow("a disk that fills up, over an old file") << true;
}

// A page that reached no file is said, an old file stays as it was, and the preview stays open to
// try again.
void StatementReportTest::aPrintThatPutsNothingOnPaperIsSaidAndTheProgramGoesOn() {
  QFETCH(bool, fullDisk);
  PrintingWindow printing(kExample);
  printing.boxes.boxes.clear();
  QTemporaryDir dir;
  meisaisho::testing::SmallFileSystem small("16k");
  QString path = dir.filePath(QStringLiteral("missing/printed.pdf"));
  const QByteArray old("an earlier statement");
  if (fullDisk) {
    if (!small.Mounted()) QSKIP(small.Why().c_str());
    path = QString::fromStdString((small / "printed.pdf").string());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
  }
  bool stillOpen = false;
  WhenShown([path, &stillOpen] {
    PrintFromPreview(path);
    QTimer::singleShot(200, [&stillOpen] {
      stillOpen = newestReport->PreviewWindow()->isVisible();
      newestReport->ClosePreview();
    });
  });
  printing.window->Print();
  QVERIFY(stillOpen);
  QVERIFY(!printing.printed);
  // The message, then why: the file and the system's reason.
  QCOMPARE(printing.boxes.Texts().size(), 1);
  const QString said = printing.boxes.Texts()[0];
  QVERIFY2(said.startsWith(meisaisho::NothingPrintedMessage() + u'\n'), qPrintable(said));
  QVERIFY2(said.contains(path), qPrintable(said));
  if (fullDisk) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("printed.pdf")});  // no temporary file is left
  }
}

void StatementReportTest::editsMadeWhileThePreviewIsOpenReachThePrint() {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("edited.pdf");
  PrintingWindow printing(kExample);
  printing.window->show();
  WhenShown([&printing, pdf] {
    printing.window->findChild<QLineEdit*>(form::kPatientNameEdit)->setText(u"訂正\u3000後子"_qs);
    printing.window->Statement()->SetCell(1, 1, u"訂正した項目"_qs);
    PrintFromPreview(pdf);
  });
  printing.window->Print();
  QVERIFY(printing.printed);
  const QString text = PdfText(pdf);
  QVERIFY2(text.contains(u"訂正"_qs) && text.contains(u"後子"_qs), qPrintable(text));
  QVERIFY(text.contains(u"訂正した項目"_qs));
  // The item is gone; the receipt's part "初・再診料" stays.
  QVERIFY(!text.contains(QRegularExpression(u"(^|[^・])再診料"_qs)));
}

// The preview opened by the "auto" start has the focus on 印刷: Return prints, as a click would.
void StatementReportTest::autoOpensThePreviewBeforeTheWindowIsShown() {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("printed.pdf");
  bool previewVisible = false;
  WhenShown([&previewVisible, pdf] {
    previewVisible = newestReport != nullptr && newestReport->PreviewWindow()->isVisible();
    PrintFromPreview(pdf, true);
    if (newestReport->PreviewWindow()->isVisible()) newestReport->PreviewWindow()->close();
  });
  PrintingWindow printing(kExample, "auto");  // the load makes the print request at its end
  QVERIFY(previewVisible);
  QVERIFY(printing.previewOpenedWhileHidden);
  QVERIFY(printing.printed);
  QVERIFY(PdfText(pdf).contains(u"診療明細書兼領収書"_qs));
}

// The preview opens inside the screen's free area at any size and scale (StatementReport.Scaled
// runs this on 1366 x 768 pixels at a scale of 1.75), at the page's whole width; ページ全体
// shows the whole page.
void StatementReportTest::thePreviewOpensInsideTheScreen() {
  PrintingWindow printing(kExample);
  QRect frame;
  QRect available;
  QRect pageAtOpening;
  QRect wholePage;
  QRect viewport;
  WhenShown([&] {
    StatementPreview* preview = newestReport->PreviewWindow();
    available = preview->screen()->availableGeometry();
    frame = preview->frameGeometry();
    auto* pages = preview->findChild<QPrintPreviewWidget*>()->findChild<QGraphicsView*>();
    viewport = pages->viewport()->rect();
    // The sheet, where the viewport shows it: the page stands at the scene's origin in the
    // printer's pixels.
    const QRectF sheet(QPointF(), newestReport->Printer().paperRect(QPrinter::DevicePixel).size());
    auto shown = [pages, sheet] { return pages->mapFromScene(sheet).boundingRect(); };
    pageAtOpening = shown();
    preview->findChild<QAction*>("fitPage")->trigger();
    wholePage = shown();
    preview->findChild<QAction*>("closePreview")->trigger();
  });
  printing.window->Print();
  QCOMPARE(printing.window->screen()->devicePixelRatio(),
           qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? 1.75 : 1.0);
  QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                     .arg(frame.x())
                                                     .arg(frame.y())
                                                     .arg(frame.width())
                                                     .arg(frame.height())
                                                     .arg(available.width())
                                                     .arg(available.height())));
  QVERIFY2(pageAtOpening.left() >= 0 && pageAtOpening.right() <= viewport.right(),
           qPrintable(QStringLiteral("page %1..%2 in %3")
                          .arg(pageAtOpening.left())
                          .arg(pageAtOpening.right())
                          .arg(viewport.width())));
  QVERIFY2(viewport.contains(wholePage), qPrintable(QStringLiteral("page %1,%2 %3x%4 in %5x%6")
                                                        .arg(wholePage.x())
                                                        .arg(wholePage.y())
                                                        .arg(wholePage.width())
                                                        .arg(wholePage.height())
                                                        .arg(viewport.width())
                                                        .arg(viewport.height())));
}

void StatementReportTest::cancelClosesThePreviewThenTheWindow() {
  PrintingWindow printing(kExample);
  printing.window->show();
  WhenShown([&printing] { printing.window->Cancel(); });
  printing.window->Print();
  QVERIFY(!newestReport->PreviewWindow()->isVisible());
  QVERIFY(!printing.window->isVisible());
}

QTEST_MAIN(StatementReportTest)
#include "statement_report_test.moc"
