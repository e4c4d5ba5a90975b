// The list of issued statements from the window: the archive newest first and narrowed by its
// filter, a statement drawn again from its record, a reprint through the issuing path, and the
// selected patient's payment statement of a year.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "report/issued_list_dialog.h"
#include "report/statement_preview.h"
#include "report/yearly_statement_print.h"
#include "statement/columns.h"
#include "support/data_home.h"
#include "support/dialogs.h"
#include "support/pdf_text.h"
#include "support/recording_message_boxes.h"
#include "visit/load_sequence.h"
#include "visit/yearly_summary.h"

using meisaisho::CupsJobRequest;
using meisaisho::CupsJobResult;

namespace {

const QString kExample = QStringLiteral(MEISAISHO_EXAMPLE_DIR);
const QString kFirstVisit = QStringLiteral(MEISAISHO_FIXTURES_DIR "/visits/first_visit");

// The list's columns, as --issued has them.
constexpr int kChartColumn = 1;
constexpr int kIssueColumn = 4;
constexpr int kDestinationColumn = 6;

// A print server that takes every job under the given number and keeps what it was handed.
struct RecordedServer {
  int Job = 0;
  std::vector<QByteArray> Documents;

  meisaisho::JobSubmission Submission() {
    return [this](const CupsJobRequest& request, std::string_view pdf) {
      Documents.emplace_back(pdf.data(), static_cast<qsizetype>(pdf.size()));
      CupsJobResult answer;
      answer.Result = CupsJobResult::Outcome::Accepted;
      answer.Queue = request.Queue;
      answer.JobId = Job;
      return answer;
    };
  }
};

// Issues the visit in the folder once, into the archive of the example's work folder.
void Issue(const QString& folder, RecordedServer& server) {
  meisaisho::VisitDocument visit;
  QVERIFY(meisaisho::RunLoadSequence(visit, folder.toStdString()).Complete);
  meisaisho::IssueTarget target;
  target.Printer = QStringLiteral("Front");
  const meisaisho::IssueOutcome outcome =
      meisaisho::IssueStatement(visit, kExample.toStdString(), target, server.Submission());
  QVERIFY2(outcome.Issued && outcome.FilingError.isEmpty(), qPrintable(outcome.Error));
}

QJsonObject RecordOf(const meisaisho::IssuedStatement& statement) {
  QFile file(QString::fromStdString(statement.Entry.Record));
  return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                        : QJsonObject();
}

QStringList RecordItems(const QJsonObject& record) {
  QStringList items;
  for (const QJsonValue row : record.value(QStringLiteral("rows")).toArray())
    items << row.toArray().at(meisaisho::kNameColumn).toString();
  return items;
}

QStringList ShownItems(const meisaisho::ReportContent& content) {
  QStringList items;
  for (const QString& line : content.Columns[meisaisho::kNameColumn]) {
    if (!line.isEmpty()) items << line;
  }
  return items;
}

// The visible rows' texts in one column, top to bottom.
QStringList VisibleColumn(const QTableWidget* table, int column) {
  QStringList texts;
  for (int row = 0; row < table->rowCount(); ++row) {
    if (!table->isRowHidden(row)) texts << table->item(row, column)->text();
  }
  return texts;
}

int RowOfChart(const QTableWidget* table, const QString& chart) {
  for (int row = 0; row < table->rowCount(); ++row) {
    if (table->item(row, kChartColumn)->text() == chart) return row;
  }
  return -1;
}

// Returns once the clock has passed into the next second.
void NextSecond() {
  const std::time_t now = std::time(nullptr);
  while (std::time(nullptr) == now)
    QThread::msleep(20);
}

}  // namespace

class IssuedListTest : public QObject {
  Q_OBJECT

 private slots:
  // The example, the first visit, then the example again: three statements, the last a reissue,
  // each in a second of its own, since the archive tells the order of issue by the second.
  void initTestCase() {
    meisaisho::InstallFontSubstitutions();
    dataHome_ = std::make_unique<meisaisho::testing::DataHome>();
    server_.Job = 5;
    for (const QString& folder : {kExample, kFirstVisit, kExample}) {
      NextSecond();
      Issue(folder, server_);
    }
  }
  void init() {
    server_.Documents.clear();
    boxes_.boxes.clear();
  }
  void cleanupTestCase() { dataHome_.reset(); }

  void theListIsNewestFirstAndItsFilterNarrowsIt_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("charts");
    const QString example = QStringLiteral("0001234"), first = QStringLiteral("000777");
    QTest::newRow("none") << QString() << QStringList{example, first, example};
    QTest::newRow("chart number") << QStringLiteral("777") << QStringList{first};
    QTest::newRow("patient name") << QStringLiteral(u"山田") << QStringList{example, example};
    QTest::newRow("visit date") << QStringLiteral("2026/12/10") << QStringList{first};
    // As the staff type them: a name without its blank or with either blank, a date in any form.
    QTest::newRow("name without a blank")
        << QStringLiteral(u"山田太郎") << QStringList{example, example};
    QTest::newRow("name with a blank")
        << QStringLiteral(u"山田 太郎") << QStringList{example, example};
    QTest::newRow("visit date with hyphens")
        << QStringLiteral("2026-12-14") << QStringList{example, example};
    QTest::newRow("visit date in digits") << QStringLiteral("20261210") << QStringList{first};
    QTest::newRow("visit date without a year") << QStringLiteral("12/10") << QStringList{first};
    QTest::newRow("nothing matches") << QStringLiteral(u"該当なし") << QStringList();
    QTest::newRow("no such date") << QStringLiteral("2026/12/11") << QStringList();
  }
  void theListIsNewestFirstAndItsFilterNarrowsIt() {
    QFETCH(QString, filter);
    QFETCH(QStringList, charts);
    meisaisho::IssuedListDialog dialog(kExample.toStdString(), Printer(), boxes_, nullptr);
    QCOMPARE(VisibleColumn(dialog.Table(), kIssueColumn),
             (QStringList{QStringLiteral(u"再発行 (2)"), QStringLiteral(u"発行"),
                          QStringLiteral(u"発行")}));
    dialog.SetFilter(filter);
    QCOMPARE(VisibleColumn(dialog.Table(), kChartColumn), charts);
    QVERIFY(dialog.ErrorLabel()->isHidden());
    // An empty result says so.
    QCOMPARE(dialog.NoneLabel()->isHidden(), !charts.isEmpty());
    QCOMPARE(dialog.NoneLabel()->text(), QStringLiteral(u"該当する明細書はありません"));
    // Times of issue read as "2026/12/17 20:58", in the list as in a shown statement's title.
    for (const QString& at : VisibleColumn(dialog.Table(), 0)) {
      QVERIFY2(QDateTime::fromString(at, QStringLiteral("yyyy/MM/dd HH:mm")).isValid(),
               qPrintable(at));
    }
  }

  // A name typed and Return: the first statement it finds is selected and shown, without a trip
  // through the list. Down goes into the list with the first found selected.
  void returnInTheFilterShowsTheFirstFound() {
    meisaisho::IssuedListDialog dialog(kExample.toStdString(), Printer(), boxes_, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* filter = dialog.findChild<QLineEdit*>(QStringLiteral("issuedFilter"));
    QVERIFY(filter != nullptr);
    filter->setFocus();
    dialog.SetFilter(QStringLiteral("12/10"));
    QTest::keyClick(filter, Qt::Key_Down);
    QVERIFY(dialog.Table()->hasFocus() || QApplication::focusWidget() == dialog.Table());
    const QList<QTableWidgetItem*> selected = dialog.Table()->selectedItems();
    QVERIFY(!selected.isEmpty());
    QVERIFY(!dialog.Table()->isRowHidden(selected.constFirst()->row()));

    dialog.Table()->clearSelection();
    filter->setFocus();
    QTest::keyClick(filter, Qt::Key_Return);
    QVERIFY(boxes_.boxes.empty());  // no "一覧から明細書を選んで下さい"
    QVERIFY(dialog.Preview() != nullptr && dialog.Preview()->isVisible());
    const int shown = dialog.Table()->selectedItems().constFirst()->row();
    QVERIFY(!dialog.Table()->isRowHidden(shown));
    QVERIFY2(dialog.Preview()->windowTitle().endsWith(
                 QStringLiteral(u" (発行済み %1)").arg(dialog.Table()->item(shown, 0)->text())),
             qPrintable(dialog.Preview()->windowTitle()));
  }

  // 表示 draws the record's own fields and rows, with the mark as issued.
  void aStatementIsShownFromItsRecord() {
    meisaisho::IssuedListDialog dialog(kExample.toStdString(), Printer(), boxes_, nullptr);
    for (const int row : {0, 1}) {
      const meisaisho::IssuedStatement* statement = dialog.StatementAt(row);
      QVERIFY(statement != nullptr);
      const QJsonObject record = RecordOf(*statement);
      dialog.ShowStatement(row);
      QVERIFY(dialog.Preview() != nullptr && dialog.Preview()->isVisible());
      QVERIFY2(dialog.Preview()->windowTitle().endsWith(
                   QStringLiteral(u" (発行済み %1)").arg(dialog.Table()->item(row, 0)->text())),
               qPrintable(dialog.Preview()->windowTitle()));
      const meisaisho::ReportContent& shown = dialog.ShownContent();
      QVERIFY(!RecordItems(record).isEmpty());
      QCOMPARE(ShownItems(shown), RecordItems(record));
      QCOMPARE(shown.Fields[static_cast<std::size_t>(meisaisho::Field::PatientName)],
               record.value(QStringLiteral("patientName")).toString());
      QCOMPARE(shown.Reissue, record.value(QStringLiteral("issue")).toInt() > 1);
    }
    QVERIFY(boxes_.boxes.empty());
  }

  // 再発行, once agreed to, hands the record's statement with the mark to the printer and files it
  // as the visit's next issue; declined, nothing is printed or filed.
  void aReprintIsTheVisitsNextIssue() {
    meisaisho::IssuedListDialog dialog(kExample.toStdString(), Printer(), boxes_, nullptr);
    const int row = RowOfChart(dialog.Table(), QStringLiteral("000777"));
    const QJsonObject original = RecordOf(*dialog.StatementAt(row));
    QCOMPARE(original.value(QStringLiteral("issue")).toInt(), 1);

    boxes_.Answer = false;
    dialog.ReprintStatement(row);
    QVERIFY(server_.Documents.empty());
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()).size(), 3);
    QCOMPARE(boxes_.boxes.size(), std::size_t{1});
    QVERIFY(boxes_.boxes[0].Question);
    QVERIFY2(boxes_.boxes[0].Text.endsWith(QStringLiteral(u"をプリンタ「Front」で再発行しますか?")),
             qPrintable(boxes_.boxes[0].Text));
    QVERIFY(dialog.PrinterLabel()->text().contains(QStringLiteral(u"プリンタ「Front」")));

    boxes_.boxes.clear();
    boxes_.Answer = true;
    server_.Job = 77;
    const QStringList before = meisaisho::testing::ArchivedStatements(dataHome_->Archive());
    NextSecond();
    dialog.ReprintStatement(row);
    QCOMPARE(server_.Documents.size(), std::size_t{1});
    QVERIFY(
        meisaisho::testing::PdfTextOf(server_.Documents[0]).contains(QStringLiteral(u"再発行")));
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()).size(), 4);

    // The list is read again: the reprint stands first, with a record of its own.
    const meisaisho::IssuedStatement* reprint = dialog.StatementAt(0);
    QVERIFY(!before.contains(QString::fromStdString(reprint->Entry.Path)));
    QVERIFY(reprint != nullptr && reprint->Record);
    const QJsonObject record = RecordOf(*reprint);
    QCOMPARE(record.value(QStringLiteral("chartNumber")).toString(), QStringLiteral("000777"));
    QCOMPARE(record.value(QStringLiteral("issue")).toInt(), 2);
    QCOMPARE(record.value(QStringLiteral("destination")).toObject().value(QStringLiteral("job")),
             QJsonValue(77));
    QCOMPARE(record.value(QStringLiteral("rows")), original.value(QStringLiteral("rows")));
    QCOMPARE(record.value(QStringLiteral("fields")), original.value(QStringLiteral("fields")));
    QFile filed(QString::fromStdString(reprint->Entry.Path));
    QVERIFY(filed.open(QIODevice::ReadOnly));
    QVERIFY(filed.readAll() == server_.Documents[0]);
    QCOMPARE(dialog.Table()->item(0, kIssueColumn)->text(), QStringLiteral(u"再発行 (2)"));

    QCOMPARE(boxes_.boxes.size(), std::size_t{2});
    QVERIFY(!boxes_.boxes[1].Error);
    QVERIFY2(boxes_.boxes[1].Text.contains(QStringLiteral("Front-77")),
             qPrintable(boxes_.boxes[1].Text));
  }

  // 支払証明書 makes the selected statement's patient's payment statement of the year chosen: in
  // a preview whose print hands it to the reprints' printer without filing anything, or written
  // to a PDF file; made on the clock's day.
  void thePaymentStatementIsOfferedForTheSelectedPatient() {
    meisaisho::IssuedListDialog dialog(kExample.toStdString(), Printer(), boxes_, nullptr);
    // Early in the year, the year before is offered.
    const QDateTime made(QDate(2027, 2, 10), QTime(12, 0));
    dialog.SetClock([made] { return static_cast<std::time_t>(made.toSecsSinceEpoch()); });
    QCOMPARE(dialog.PaymentYear()->value(), 2026);

    const int row = RowOfChart(dialog.Table(), QStringLiteral("0001234"));
    QVERIFY(row >= 0);
    const meisaisho::IssuedRecord& record = *dialog.StatementAt(row)->Record;
    QVERIFY(record.Amounts && record.Amounts->Billed);
    const std::optional<int> year = meisaisho::YearOfVisitDate(record.VisitDate);
    QVERIFY(year);
    dialog.PaymentYear()->setValue(*year);
    dialog.Table()->selectRow(row);
    dialog.findChild<QPushButton*>(QStringLiteral("showPayment"))->click();
    QVERIFY(dialog.Preview() != nullptr && dialog.Preview()->isVisible());
    const meisaisho::YearlyPage& shown = dialog.ShownPayment();
    QCOMPARE(shown.ChartNumber, QStringLiteral("0001234"));
    QCOMPARE(shown.PatientName, QString::fromStdString(record.PatientName));
    QCOMPARE(shown.Made, QDate(2027, 2, 10));
    // Issued twice with the same amounts: counted once, by its latest issue, no correction.
    QCOMPARE(shown.Summary.Visits.size(), std::size_t{1});
    QCOMPARE(shown.Summary.Visits[0].Issue, 2);
    QVERIFY(!shown.Summary.Visits[0].Corrected);
    QCOMPARE(shown.Summary.BilledTotal, *record.Amounts->Billed);

    const QStringList filed = meisaisho::testing::ArchivedStatements(dataHome_->Archive());
    server_.Job = 90;
    dialog.Preview()->findChild<QAction*>(QStringLiteral("printStatement"))->trigger();
    QCOMPARE(server_.Documents.size(), std::size_t{1});
    QString printed = meisaisho::testing::PdfTextOf(server_.Documents[0]);
    printed.remove(QRegularExpression(QStringLiteral("\\s")));
    QVERIFY2(printed.contains(QStringLiteral(u"診療費支払証明書(%1年分)").arg(*year)),
             qPrintable(printed));
    QVERIFY(printed.contains(QStringLiteral(u"作成日2027年2月10日")));
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()), filed);
    QCOMPARE(boxes_.boxes.size(), std::size_t{1});
    QVERIFY2(boxes_.boxes[0].Text.contains(QStringLiteral("Front-90")),
             qPrintable(boxes_.boxes[0].Text));

    boxes_.boxes.clear();
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("payment.pdf"));
    meisaisho::testing::AnswerWhenShown<QFileDialog>([pdf](QFileDialog* save) {
      save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(pdf);
      QMetaObject::invokeMethod(save, "accept");
    });
    dialog.findChild<QPushButton*>(QStringLiteral("savePayment"))->click();
    QString written = meisaisho::testing::PdfText(pdf);
    written.remove(QRegularExpression(QStringLiteral("\\s")));
    QVERIFY2(written.contains(QStringLiteral(u"診療費支払証明書(%1年分)").arg(*year)),
             qPrintable(written));
    QVERIFY(written.contains(QStringLiteral(u"医療費控除の対象になりません")));
    QCOMPARE(server_.Documents.size(), std::size_t{1});
    QCOMPARE(boxes_.boxes.size(), std::size_t{1});
    QVERIFY(!boxes_.boxes[0].Error);
  }

  // A payment statement that cannot be written says why in the words a statement's PDF uses, and
  // goes to no printer.
  void aPaymentStatementThatCannotBeWrittenSaysWhy() {
    meisaisho::YearlyPage page;
    page.Year = 2026;
    page.Made = QDate(2027, 2, 10);
    meisaisho::IssueTarget target;
    target.Printer = QStringLiteral("Front");
    target.PdfFile = "/dev/full";
    const meisaisho::YearlyPrintOutcome outcome =
        meisaisho::PrintYearlyStatement(page, target, server_.Submission());
    QVERIFY(!outcome.Printed);
    QCOMPARE(outcome.Error,
             QStringLiteral(u"PDF ファイル /dev/full に書き込めません: ディスクがいっぱいです"));
    QVERIFY(server_.Documents.empty());
  }

  // A statement filed without a record is not drawn, and says why.
  void aStatementWithoutARecordIsNotShown() {
    meisaisho::IssuedListDialog dialog(kExample.toStdString(), Printer(), boxes_, nullptr);
    const int row = RowOfChart(dialog.Table(), QStringLiteral("000777"));
    QVERIFY(QFile::remove(QString::fromStdString(dialog.StatementAt(row)->Entry.Record)));
    dialog.ReadArchive();
    dialog.ShowStatement(RowOfChart(dialog.Table(), QStringLiteral("000777")));
    QVERIFY(dialog.Preview() == nullptr);
    QCOMPARE(boxes_.boxes.size(), std::size_t{1});
    QVERIFY2(boxes_.boxes[0].Text.contains(QStringLiteral(u"記録がない")),
             qPrintable(boxes_.boxes[0].Text));
  }

  // An archive= that names no folder: the dialog says so where the list would stand.
  void anArchiveThatCannotBeReadIsSaid() {
    QTemporaryDir work;
    QFile settings(work.filePath(QStringLiteral("meisaisho.ini")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("archive=\n");
    settings.close();
    meisaisho::IssuedListDialog dialog(work.path().toStdString(), Printer(), boxes_, nullptr);
    QVERIFY(!dialog.ErrorLabel()->isHidden());
    QVERIFY(!dialog.ErrorLabel()->text().isEmpty());
    QVERIFY(dialog.Table()->isHidden());
  }

  // Each row says where its statement went: a print's queue and job as its record names them, or
  // the PDF file a statement was given as; a statement without a record cannot say.
  void eachRowSaysWhereItsStatementWent() {
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("statement.pdf"));
    meisaisho::VisitDocument visit;
    QVERIFY(meisaisho::RunLoadSequence(visit, kFirstVisit.toStdString()).Complete);
    meisaisho::IssueTarget target;
    target.PdfFile = file.toStdString();
    NextSecond();
    const meisaisho::IssueOutcome given =
        meisaisho::IssueStatement(visit, kExample.toStdString(), target, {});
    QVERIFY2(given.Issued, qPrintable(given.Error));

    meisaisho::IssuedListDialog dialog(kExample.toStdString(), Printer(), boxes_, nullptr);
    QCOMPARE(dialog.Table()->horizontalHeaderItem(kDestinationColumn)->text(),
             QStringLiteral(u"発行先"));
    QCOMPARE(dialog.Table()->item(0, kDestinationColumn)->text(), file);
    // The visit was printed before: the file is its reissue.
    QVERIFY(dialog.Table()->item(0, kIssueColumn)->text().startsWith(QStringLiteral(u"再発行 (")));
    const QStringList shown = VisibleColumn(dialog.Table(), kDestinationColumn);
    QVERIFY2(shown.contains(QStringLiteral("Front-5")), qPrintable(shown.join(u'|')));
    for (int row = 0; row < dialog.Table()->rowCount(); ++row) {
      const QJsonObject destination =
          RecordOf(*dialog.StatementAt(row)).value(QStringLiteral("destination")).toObject();
      const QString expected =
          destination.contains(QStringLiteral("pdf"))
              ? destination.value(QStringLiteral("pdf")).toString()
          : destination.isEmpty()
              ? QString()
              : QStringLiteral("Front-%1").arg(destination.value(QStringLiteral("job")).toInt());
      QCOMPARE(dialog.Table()->item(row, kDestinationColumn)->text(), expected);
    }
  }

 private:
  meisaisho::ReprintPrinter Printer() {
    meisaisho::ReprintPrinter printer;
    printer.Printer = QStringLiteral("Front");
    printer.Submit = server_.Submission();
    return printer;
  }

  std::unique_ptr<meisaisho::testing::DataHome> dataHome_;
  RecordedServer server_;
  meisaisho::testing::RecordingMessageBoxes boxes_;
};

QTEST_MAIN(IssuedListTest)
#include "issued_list_test.moc"
