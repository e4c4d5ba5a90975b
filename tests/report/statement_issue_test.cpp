// The one way a statement is issued, with the print server's part recorded: what is handed over
// is what the archive keeps, on JIS B5, and nothing counts as printed that the server did not take.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/no_printer_system.h"
#include "report/statement_issue.h"
#include "support/data_home.h"
#include "support/pdf_text.h"
#include "visit/headless_visit.h"
#include "visit/load_sequence.h"

using meisaisho::CupsJobRequest;
using meisaisho::CupsJobResult;
using Outcome = meisaisho::CupsJobResult::Outcome;

namespace {

const QString kExample = QStringLiteral(MEISAISHO_EXAMPLE_DIR);

// A print server that answers every job as told and keeps what it was handed.
struct RecordedServer {
  CupsJobResult Answer;
  std::vector<CupsJobRequest> Requests;
  std::vector<QByteArray> Documents;

  meisaisho::JobSubmission Submission() {
    return [this](const CupsJobRequest& request, std::string_view pdf) {
      Requests.push_back(request);
      Documents.emplace_back(pdf.data(), static_cast<qsizetype>(pdf.size()));
      CupsJobResult answer = Answer;
      if (answer.Queue.empty()) answer.Queue = request.Queue;
      return answer;
    };
  }
};

CupsJobResult Accepted(int job) {
  CupsJobResult result;
  result.Result = Outcome::Accepted;
  result.JobId = job;
  return result;
}

struct LoadedVisit {
  LoadedVisit() {
    meisaisho::NoPrinterSystem printers;
    complete = meisaisho::RunLoadSequence(visit, visit, printers, kExample.toStdString());
  }
  meisaisho::HeadlessVisit visit;
  bool complete = false;
};

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString PdfInfo(const QByteArray& pdf) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("page.pdf"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return {};
  file.close();
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {path});
  info.waitForFinished();
  return QString::fromUtf8(info.readAllStandardOutput());
}

QString PdfWords(const QByteArray& pdf) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("page.pdf"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return {};
  file.close();
  return meisaisho::testing::PdfText(path);
}

}  // namespace

class StatementIssueTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { meisaisho::InstallFontSubstitutions(); }
  void init() { dataHome_ = std::make_unique<meisaisho::testing::DataHome>(); }
  void cleanup() { dataHome_.reset(); }

  // The server is handed one JIS B5 PDF under the report's title, and the archive keeps exactly
  // those bytes; the next issue of the visit carries the reissue mark on the page it hands over.
  void anAcceptedJobIsFiledExactlyAsItWasHandedOver() {
    LoadedVisit loaded;
    QVERIFY(loaded.complete);
    RecordedServer server;
    server.Answer = Accepted(42);
    meisaisho::IssueTarget target;
    target.Printer = QStringLiteral("Front");

    const meisaisho::IssueOutcome first = meisaisho::IssueStatement(
        loaded.visit, 1, kExample.toStdString(), target, server.Submission());
    QVERIFY2(first.Issued, qPrintable(first.Error));
    QCOMPARE(first.FilingError, QString());
    QCOMPARE(server.Requests.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(server.Requests[0].Queue), QStringLiteral("Front"));
    QCOMPARE(QString::fromStdString(server.Requests[0].Title),
             QStringLiteral(u"診療明細書兼領収書"));
    QCOMPARE(QString::fromStdString(server.Requests[0].Media), QStringLiteral("jis_b5_182x257mm"));
    const QByteArray handedOver = server.Documents[0];
    QVERIFY(handedOver.startsWith("%PDF-"));
    // JIS B5 as Qt writes it: 182 x 257 mm in whole points; A4 would read 595 x 842.
    const QString info = PdfInfo(handedOver);
    QVERIFY2(info.contains(QStringLiteral("516 x 729 pts")), qPrintable(info));
    QCOMPARE(first.Queue, QStringLiteral("Front"));
    QCOMPARE(first.JobId, 42);
    QCOMPARE(meisaisho::PrintedLine(first), QStringLiteral(u"印刷しました: Front-42"));

    const QStringList archived = meisaisho::testing::ArchivedStatements(dataHome_->Archive());
    QCOMPARE(archived.size(), 1);
    QCOMPARE(QString::fromStdString(first.Filed.string()), archived[0]);
    QVERIFY(ReadAll(archived[0]) == handedOver);
    QVERIFY(!first.Reissue);
    QVERIFY(!PdfWords(handedOver).contains(QStringLiteral(u"再発行")));

    server.Answer = Accepted(43);
    const meisaisho::IssueOutcome second = meisaisho::IssueStatement(
        loaded.visit, 1, kExample.toStdString(), target, server.Submission());
    QVERIFY(second.Issued);
    QVERIFY(second.Reissue);
    QVERIFY(PdfWords(server.Documents[1]).contains(QStringLiteral(u"再発行")));
    QVERIFY(ReadAll(QString::fromStdString(second.Filed.string())) == server.Documents[1]);
  }

  void aJobTheServerDidNotTakeIsNoPrint_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("said");
    QTest::newRow("the queue refuses jobs")
        << static_cast<int>(Outcome::Refused) << QStringLiteral(u"Front が印刷を受け付けません");
    QTest::newRow("no such queue")
        << static_cast<int>(Outcome::NoSuchQueue) << QStringLiteral(u"Front が見つかりません");
    QTest::newRow("no print server")
        << static_cast<int>(Outcome::NoServer) << QStringLiteral(u"印刷サーバにつながりません");
    QTest::newRow("the server goes away during the job")
        << static_cast<int>(Outcome::ConnectionLost) << QStringLiteral(u"途中で切れました");
    QTest::newRow("the server does not answer")
        << static_cast<int>(Outcome::TimedOut) << QStringLiteral(u"答えませんでした");
  }

  // Whatever the server said, nothing is filed, the reason is given, and the next print that
  // does reach the server is the visit's first issue.
  void aJobTheServerDidNotTakeIsNoPrint() {
    QFETCH(int, answer);
    QFETCH(QString, said);
    LoadedVisit loaded;
    RecordedServer server;
    server.Answer.Result = static_cast<Outcome>(answer);
    server.Answer.Reason = "server-error-not-accepting-jobs";
    meisaisho::IssueTarget target;
    target.Printer = QStringLiteral("Front");
    const meisaisho::IssueOutcome refused = meisaisho::IssueStatement(
        loaded.visit, 1, kExample.toStdString(), target, server.Submission());
    QVERIFY(!refused.Issued);
    QVERIFY2(refused.Error.contains(said), qPrintable(refused.Error));
    QVERIFY(refused.Filed.empty());
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()), QStringList());

    server.Answer = Accepted(7);
    const meisaisho::IssueOutcome printed = meisaisho::IssueStatement(
        loaded.visit, 1, kExample.toStdString(), target, server.Submission());
    QVERIFY(printed.Issued);
    QVERIFY(!printed.Reissue);
  }

  // Where no printer is installed the page is written to the file the user chose, and the
  // archive keeps the same bytes; no print server is asked.
  void aPdfFileIsWrittenAndFiledWithTheSameBytes() {
    LoadedVisit loaded;
    RecordedServer server;
    QTemporaryDir out;
    meisaisho::IssueTarget target;
    target.PdfFile = out.filePath(QStringLiteral("statement.pdf")).toStdString();
    const meisaisho::IssueOutcome outcome = meisaisho::IssueStatement(
        loaded.visit, 1, kExample.toStdString(), target, server.Submission());
    QVERIFY2(outcome.Issued, qPrintable(outcome.Error));
    QVERIFY(server.Requests.empty());
    const QByteArray written = ReadAll(QString::fromStdString(target.PdfFile.string()));
    QVERIFY(written.startsWith("%PDF-"));
    QVERIFY(ReadAll(QString::fromStdString(outcome.Filed.string())) == written);
  }

 private:
  std::unique_ptr<meisaisho::testing::DataHome> dataHome_;
};

QTEST_MAIN(StatementIssueTest)
#include "statement_issue_test.moc"
