// The one way a statement is issued, with the print server's part recorded: what is handed over
// is what the archive keeps, on JIS B5, and nothing counts as printed that the server did not take.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/fonts.h"
#include "report/issued_reprint.h"
#include "report/issued_statements.h"
#include "report/statement_issue.h"
#include "report/statement_pdf.h"
#include "statement/columns.h"
#include "storage/atomic_file.h"
#include "storage/file_bytes.h"
#include "support/data_home.h"
#include "support/pdf_text.h"
#include "visit/dump_json.h"
#include "visit/issued_archive.h"
#include "visit/issued_record.h"
#include "visit/load_sequence.h"
#include "visit/points_check.h"

using meisaisho::CupsJobRequest;
using meisaisho::CupsJobResult;
using Outcome = meisaisho::CupsJobResult::Outcome;

namespace {

const QString kExample = QStringLiteral(MEISAISHO_EXAMPLE_DIR);
// The example with a total of 90 points less than its rows make.
const QString kPointsDiffer = QStringLiteral(MEISAISHO_FIXTURES_DIR "/visits/points_differ");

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
  explicit LoadedVisit(const QString& folder = kExample) {
    complete = meisaisho::RunLoadSequence(visit, folder.toStdString()).Complete;
  }
  meisaisho::VisitDocument visit;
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

QJsonObject RecordAt(const std::filesystem::path& path) {
  return QJsonDocument::fromJson(ReadAll(QString::fromStdString(path.string()))).object();
}

// The fields of a record against the document's fields as they are now, by the dump's names.
QString FieldsDiffer(const QJsonObject& fields, const meisaisho::VisitDocument& document) {
  if (fields.size() != meisaisho::kFieldCount) return QStringLiteral("field count");
  for (int i = 0; i < meisaisho::kFieldCount; ++i) {
    const auto field = static_cast<meisaisho::Field>(i);
    const QString key = QString::fromLatin1(meisaisho::FieldJsonKey(field));
    if (fields.value(key).toString() != QString::fromStdString(document.FieldText(field)))
      return key;
  }
  return {};
}

// Whether the descriptor is a PDF's temporary file in the archive, about to be flushed.
bool IsArchivedPdfBeingWritten(int descriptor) {
  char target[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
  return length > 0 && std::string(target, static_cast<std::size_t>(length)).find(".pdf.new-") !=
                           std::string::npos;
}

// The visit's statements as the archive holds them now, in the order of issue.
std::vector<meisaisho::IssuedStatement> VisitStatements(const meisaisho::VisitDocument& visit) {
  const meisaisho::ArchiveLocation archive = meisaisho::FindArchive(kExample.toStdString());
  return meisaisho::ReadIssued(archive.Folder,
                               meisaisho::VisitNames{visit.FieldText(meisaisho::Field::ChartNumber),
                                                     visit.FieldText(meisaisho::Field::VisitDate)})
      .Statements;
}

// The link to a record that a later one holds: its place in the archive and its bytes' hash.
meisaisho::ChainLink LinkTo(const std::filesystem::path& record) {
  return {meisaisho::ArchivePathOf(record),
          meisaisho::Sha256Hex(meisaisho::ReadFileBytes(record).value_or(std::string()))};
}

// A time zone set while it lives.
class TimeZone {
 public:
  explicit TimeZone(const char* zone)
      : old_(qgetenv("TZ")), hadOld_(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zone);
    ::tzset();
  }
  ~TimeZone() {
    if (hadOld_)
      qputenv("TZ", old_);
    else
      qunsetenv("TZ");
    ::tzset();
  }

 private:
  QByteArray old_;
  bool hadOld_;
};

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
        loaded.visit, kExample.toStdString(), target, server.Submission());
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
    QVERIFY(!meisaisho::testing::PdfTextOf(handedOver).contains(QStringLiteral(u"再発行")));

    server.Answer = Accepted(43);
    const meisaisho::IssueOutcome second = meisaisho::IssueStatement(
        loaded.visit, kExample.toStdString(), target, server.Submission());
    QVERIFY(second.Issued);
    QVERIFY(second.Reissue);
    QVERIFY(meisaisho::testing::PdfTextOf(server.Documents[1]).contains(QStringLiteral(u"再発行")));
    QVERIFY(ReadAll(QString::fromStdString(second.Filed.string())) == server.Documents[1]);
  }

  // A reissue's mark names the day it is issued and its number among the visit's issues, at the
  // clock of the issue, which its record files too; the receipt keeps the visit's receipt date.
  void aReissueIsMarkedWithTheDayOfItsOwnIssue() {
    const TimeZone tokyo("Asia/Tokyo");
    LoadedVisit loaded;
    QVERIFY(loaded.complete);
    RecordedServer server;
    server.Answer = Accepted(1);
    meisaisho::IssueTarget target;
    target.Printer = QStringLiteral("Front");
    QDateTime now(QDate(2026, 12, 15), QTime(9, 30));
    target.Clock = [&now] { return static_cast<std::time_t>(now.toSecsSinceEpoch()); };

    QStringList marks;
    for (const QDate& day : {QDate(2026, 12, 15), QDate(2026, 12, 17), QDate(2027, 1, 4)}) {
      now = QDateTime(day, QTime(23, 59, 30));
      const meisaisho::IssueOutcome issued = meisaisho::IssueStatement(
          loaded.visit, kExample.toStdString(), target, server.Submission());
      QVERIFY2(issued.Issued, qPrintable(issued.Error));
      const QString text = meisaisho::testing::PdfTextOf(server.Documents.back());
      QVERIFY(text.contains(QStringLiteral("2026/12/14")));  // the receipt date
      const qsizetype at = text.indexOf(QStringLiteral(u"再発行"));
      marks << (at < 0 ? QString() : text.mid(at, text.indexOf(u')', at) + 1 - at));
      QVERIFY(RecordAt(issued.Record)
                  .value("issuedAt")
                  .toString()
                  .startsWith(day.toString(Qt::ISODate) + u'T'));
    }
    QCOMPARE(marks, (QStringList{QString(), QStringLiteral(u"再発行 2026/12/17 (2回目)"),
                                 QStringLiteral(u"再発行 2027/01/04 (3回目)")}));
  }

  // A statement drawn again from its record, as the archive's list shows and reprints it, is the
  // page its issue printed: the fields and rows as edited, the blank lines between sections, the
  // receipt's parts and the fee the remarks name, and the reissue mark with its day and number.
  void aRecordDrawsThePageItsIssuePrinted() {
    const TimeZone tokyo("Asia/Tokyo");
    LoadedVisit loaded;
    QVERIFY(loaded.complete);
    loaded.visit.SetCell(meisaisho::kPointsColumn, 4, "560");
    loaded.visit.SetFieldText(meisaisho::Field::Remarks, "インフルエンザ予防接種 2000円");
    loaded.visit.SetFieldText(meisaisho::Field::BilledAmount, "9910 円");
    RecordedServer server;
    server.Answer = Accepted(1);
    meisaisho::IssueTarget target;
    target.Printer = QStringLiteral("Front");
    QDateTime now(QDate(2026, 12, 15), QTime(23, 59, 30));
    target.Clock = [&now] { return static_cast<std::time_t>(now.toSecsSinceEpoch()); };

    for (const QDate& day : {QDate(2026, 12, 15), QDate(2026, 12, 17)}) {
      now = QDateTime(day, QTime(23, 59, 30));
      const meisaisho::IssueOutcome issued = meisaisho::IssueStatement(
          loaded.visit, kExample.toStdString(), target, server.Submission());
      QVERIFY2(issued.Issued, qPrintable(issued.Error));
      const std::optional<meisaisho::IssuedRecord> record = meisaisho::ParseIssuedRecord(
          ReadAll(QString::fromStdString(issued.Record.string())).toStdString());
      QVERIFY(record.has_value());
      const std::optional<QByteArray> drawn =
          meisaisho::StatementPdfBytes(meisaisho::RecordContent(*record));
      QVERIFY(drawn.has_value());
      const QString page = meisaisho::testing::PdfTextOf(server.Documents.back());
      QCOMPARE(meisaisho::testing::PdfTextOf(*drawn), page);
      QVERIFY2(page.contains(QStringLiteral(u"インフルエンザ予防接種")) &&
                   page.contains(QStringLiteral("560")),
               qPrintable(page));
      QCOMPARE(page.contains(QStringLiteral(u"再発行 2026/12/17 (2回目)")), day.day() == 17);
    }
  }

  // The next visit's summary renamed into the folder after the load: the statement read before is
  // not issued, nothing reaches the server or the archive, until the user accepts it.
  void aHostFileReplacedSinceTheLoadRefusesTheIssue() {
    QTemporaryDir folder;
    for (const QString& name : QDir(kExample).entryList(QDir::Files))
      QVERIFY(QFile::copy(kExample + u'/' + name, folder.filePath(name)));
    LoadedVisit loaded(folder.path());
    QVERIFY(loaded.complete);
    const QString next = folder.filePath(QStringLiteral("next.txt"));
    QVERIFY(QFile::copy(folder.filePath(QStringLiteral("meisai.txt")), next));
    QVERIFY(std::rename(
                QFile::encodeName(next).constData(),
                QFile::encodeName(folder.filePath(QStringLiteral("meisai.txt"))).constData()) == 0);

    RecordedServer server;
    server.Answer = Accepted(7);
    meisaisho::IssueTarget target;
    target.Printer = QStringLiteral("Front");
    const meisaisho::IssueOutcome refused = meisaisho::IssueStatement(
        loaded.visit, folder.path().toStdString(), target, server.Submission());
    QVERIFY(!refused.Issued);
    QVERIFY(refused.FilesChanged);
    QVERIFY2(refused.Error.startsWith(QStringLiteral(u"meisai.txt が読み込んだ後に変わりました")),
             qPrintable(refused.Error));
    QCOMPARE(server.Requests.size(), std::size_t{0});
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()), QStringList());

    target.AcceptChangedFiles = true;
    const meisaisho::IssueOutcome accepted = meisaisho::IssueStatement(
        loaded.visit, folder.path().toStdString(), target, server.Submission());
    QVERIFY(accepted.Issued);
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
        loaded.visit, kExample.toStdString(), target, server.Submission());
    QVERIFY(!refused.Issued);
    QVERIFY2(refused.Error.contains(said), qPrintable(refused.Error));
    QVERIFY(refused.Filed.empty());
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()), QStringList());

    server.Answer = Accepted(7);
    const meisaisho::IssueOutcome printed = meisaisho::IssueStatement(
        loaded.visit, kExample.toStdString(), target, server.Submission());
    QVERIFY(printed.Issued);
    QVERIFY(!printed.Reissue);
  }

  // Every filed statement has its record beside it: the visit exactly, the issue's number, the
  // time with its offset, where it went, the hash of the very bytes handed over, every field and
  // row as printed, and what the user changed before printing.
  void eachIssueIsRecordedBesideItsPdf() {
    const TimeZone tokyo("Asia/Tokyo");
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    LoadedVisit loaded(kPointsDiffer);  // its points check warns until a row is corrected
    QVERIFY(loaded.complete);
    RecordedServer server;
    server.Answer = Accepted(42);
    meisaisho::IssueTarget target;
    target.Printer = QStringLiteral("Front");
    const std::time_t before = std::time(nullptr);
    const meisaisho::IssueOutcome first = meisaisho::IssueStatement(
        loaded.visit, kExample.toStdString(), target, server.Submission());
    const std::time_t after = std::time(nullptr);
    QVERIFY2(first.Issued, qPrintable(first.Error));
    QCOMPARE(first.FilingError, QString());
    QCOMPARE(first.Issue, 1);
    std::filesystem::path expected = first.Filed;
    QCOMPARE(first.Record, expected.replace_extension(".json"));

    const QJsonObject one = RecordAt(first.Record);
    QCOMPARE(one.value("chartNumber").toString(), QStringLiteral("0001234"));
    QCOMPARE(one.value("patientName").toString(), QStringLiteral(u"山田　太郎"));
    QCOMPARE(one.value("visitDate").toString(), QStringLiteral("2026/12/14"));
    QCOMPARE(one.value("issue").toInt(), 1);
    const QString issuedAt = one.value("issuedAt").toString();
    QVERIFY2(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\+09:00$"))
            .match(issuedAt)
            .hasMatch(),
        qPrintable(issuedAt));
    const qint64 instant = QDateTime::fromString(issuedAt, Qt::ISODate).toSecsSinceEpoch();
    QVERIFY2(instant >= before && instant <= after, qPrintable(issuedAt));
    QCOMPARE(one.value("destination").toObject(),
             QJsonObject({{"queue", QStringLiteral("Front")}, {"job", 42}}));
    QCOMPARE(
        one.value("sha256").toString(),
        QString::fromLatin1(
            QCryptographicHash::hash(server.Documents[0], QCryptographicHash::Sha256).toHex()));
    QCOMPARE(FieldsDiffer(one.value("fields").toObject(), loaded.visit), QString());
    const QJsonArray rows = one.value("rows").toArray();
    QCOMPARE(rows.first().toArray(),
             QJsonArray({QStringLiteral(u"基本"), QStringLiteral(u"再診料"), "73", "1"}));
    int end = 0;
    while (!loaded.visit.Cell(meisaisho::kNameColumn, end).empty())
      ++end;
    QCOMPARE(rows.size(), end);
    QCOMPARE(one.value("edits").toArray(), QJsonArray());
    QCOMPARE(one.value("checks").toObject().value("line").toString(),
             QStringLiteral(u"明細の計 2635 点　合計点数と 90 点違います"));
    QCOMPARE(one.value("version").toString(), QStringLiteral("9.8.7"));

    // A cell and a field corrected before the reissue.
    loaded.visit.SetCell(meisaisho::kPointsColumn, 4, "560");
    loaded.visit.SetFieldText(meisaisho::Field::BilledAmount, "7000 円");
    server.Answer = Accepted(43);
    const meisaisho::IssueOutcome second = meisaisho::IssueStatement(
        loaded.visit, kExample.toStdString(), target, server.Submission());
    QVERIFY2(second.Issued, qPrintable(second.Error));
    QCOMPARE(second.Issue, 2);
    QVERIFY(second.Record != first.Record);
    const QJsonObject two = RecordAt(second.Record);
    QCOMPARE(two.value("issue").toInt(), 2);
    QCOMPARE(
        two.value("sha256").toString(),
        QString::fromLatin1(
            QCryptographicHash::hash(server.Documents[1], QCryptographicHash::Sha256).toHex()));
    QVERIFY(two.value("sha256") != one.value("sha256"));
    QCOMPARE(two.value("destination").toObject().value("job").toInt(), 43);
    QCOMPARE(two.value("fields").toObject().value("billedAmount").toString(),
             QStringLiteral(u"7000 円"));
    QCOMPARE(FieldsDiffer(two.value("fields").toObject(), loaded.visit), QString());
    QCOMPARE(two.value("rows").toArray().at(4).toArray().at(2).toString(), QStringLiteral("560"));
    const QJsonArray edits = two.value("edits").toArray();
    QCOMPARE(edits.size(), 2);
    QCOMPARE(edits[0].toObject(), QJsonObject({{"field", "billedAmount"},
                                               {"loaded", QStringLiteral(u"7640 円")},
                                               {"printed", QStringLiteral(u"7000 円")}}));
    QCOMPARE(
        edits[1].toObject(),
        QJsonObject({{"row", 5}, {"column", "points"}, {"loaded", "650"}, {"printed", "560"}}));
    // The corrected row makes the statement add up to its total: no warning is shown.
    QCOMPARE(two.value("checks").toObject().value("warning").toString(), QString());
    QCOMPARE(two.value("checks").toObject().value("sum").toInt(), 2545);

    // A PDF file as the destination.
    QTemporaryDir out;
    meisaisho::IssueTarget file;
    file.PdfFile = out.filePath(QStringLiteral("statement.pdf")).toStdString();
    const meisaisho::IssueOutcome third =
        meisaisho::IssueStatement(loaded.visit, kExample.toStdString(), file, server.Submission());
    QVERIFY2(third.Issued, qPrintable(third.Error));
    const QJsonObject three = RecordAt(third.Record);
    QCOMPARE(three.value("issue").toInt(), 3);
    QCOMPARE(three.value("destination").toObject(),
             QJsonObject({{"pdf", QString::fromStdString(file.PdfFile.string())}}));
    QFile written(QString::fromStdString(file.PdfFile.string()));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll() == third.Pdf);
    QCOMPARE(three.value("sha256").toString(),
             QString::fromLatin1(
                 QCryptographicHash::hash(third.Pdf, QCryptographicHash::Sha256).toHex()));

    // A file named from the current folder is recorded by its whole path, which still finds it
    // once the folder is another.
    const QString home = QDir::currentPath();
    QVERIFY(QDir::setCurrent(out.path()));
    meisaisho::IssueTarget relative;
    relative.PdfFile = "given.pdf";
    const meisaisho::IssueOutcome fourth = meisaisho::IssueStatement(
        loaded.visit, kExample.toStdString(), relative, server.Submission());
    QVERIFY(QDir::setCurrent(home));
    QVERIFY2(fourth.Issued, qPrintable(fourth.Error));
    QCOMPARE(RecordAt(fourth.Record).value("destination").toObject(),
             QJsonObject({{"pdf", out.filePath(QStringLiteral("given.pdf"))}}));
  }

  // Issues of one visit at once, the print server slow to answer, take the archive's lock one
  // after another: they are numbered 1 to 4, and only the first goes without the reissue mark.
  // A character that Shift-JIS lacks, typed by the staff (鷗 of a name, 剝 of an item), is printed
  // and recorded as typed: the statement is drawn from the document's Unicode.
  void aCharacterShiftJisLacksIsPrintedAsTyped() {
    LoadedVisit loaded;
    QVERIFY(loaded.complete);
    loaded.visit.SetFieldText(meisaisho::Field::PatientName, "森　鷗子");
    loaded.visit.SetCell(meisaisho::kNameColumn, 1, "剝離処置料");
    RecordedServer server;
    server.Answer = Accepted(44);
    meisaisho::IssueTarget target;
    target.Printer = QStringLiteral("Front");
    const meisaisho::IssueOutcome issued = meisaisho::IssueStatement(
        loaded.visit, kExample.toStdString(), target, server.Submission());
    QVERIFY2(issued.Issued, qPrintable(issued.Error));
    const QString text = meisaisho::testing::PdfTextOf(server.Documents[0]);
    QVERIFY2(text.contains(QStringLiteral(u"鷗子")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(u"剝離処置料")), qPrintable(text));
    QVERIFY(!text.contains(u'?'));
    QCOMPARE(RecordAt(issued.Record).value("patientName").toString(), QStringLiteral(u"森　鷗子"));
  }

  void issuesOfOneVisitAtOnceAreNumberedInTurn() {
    LoadedVisit loaded;
    QVERIFY(loaded.complete);
    std::mutex handedOver;
    std::vector<QByteArray> documents;
    int jobs = 0;
    const meisaisho::JobSubmission slow = [&](const CupsJobRequest& request, std::string_view pdf) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const std::lock_guard<std::mutex> hold(handedOver);
      documents.emplace_back(pdf.data(), static_cast<qsizetype>(pdf.size()));
      CupsJobResult answer = Accepted(++jobs);
      answer.Queue = request.Queue;
      return answer;
    };
    meisaisho::IssueTarget target;
    target.Printer = QStringLiteral("Front");
    constexpr int kIssuers = 4;
    std::vector<meisaisho::IssueOutcome> outcomes(kIssuers);
    std::vector<std::thread> issuers;
    for (int i = 0; i < kIssuers; ++i) {
      issuers.emplace_back([&, i] {
        outcomes[static_cast<std::size_t>(i)] =
            meisaisho::IssueStatement(loaded.visit, kExample.toStdString(), target, slow);
      });
    }
    for (std::thread& issuer : issuers)
      issuer.join();
    std::vector<int> numbers;
    int unmarked = 0;
    for (const meisaisho::IssueOutcome& outcome : outcomes) {
      QVERIFY2(outcome.Issued, qPrintable(outcome.Error));
      QCOMPARE(outcome.FilingError, QString());
      QCOMPARE(RecordAt(outcome.Record).value("issue").toInt(), outcome.Issue);
      QCOMPARE(outcome.Reissue, outcome.Issue > 1);
      QCOMPARE(QString::fromStdString(outcome.Filed.filename().string()).contains(u"再発行"),
               outcome.Issue > 1);
      numbers.push_back(outcome.Issue);
      unmarked += outcome.Reissue ? 0 : 1;
    }
    std::sort(numbers.begin(), numbers.end());
    QCOMPARE(numbers, std::vector<int>({1, 2, 3, 4}));
    QCOMPARE(unmarked, 1);
    int marked = 0;
    for (const QByteArray& pdf : documents)
      marked += meisaisho::testing::PdfTextOf(pdf).contains(QStringLiteral(u"再発行")) ? 1 : 0;
    QCOMPARE(marked, kIssuers - 1);
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()).size(), kIssuers);
  }

  // A filing killed between its record and its PDF (the PDF's flush) leaves the record alone; it
  // keeps its number, so the next print is the visit's third issue, and the list shows it.
  void aFilingKilledBetweenRecordAndPdfKeepsItsNumber() {
    LoadedVisit loaded;
    QVERIFY(loaded.complete);
    RecordedServer server;
    server.Answer = Accepted(1);
    meisaisho::IssueTarget target;
    target.Printer = QStringLiteral("Front");
    const meisaisho::IssueOutcome first = meisaisho::IssueStatement(
        loaded.visit, kExample.toStdString(), target, server.Submission());
    QVERIFY2(first.Issued && first.FilingError.isEmpty(), qPrintable(first.Error));

    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
      meisaisho::ReplaceSyncCall([](int descriptor) {
        if (IsArchivedPdfBeingWritten(descriptor)) ::raise(SIGKILL);
        return ::fsync(descriptor);
      });
      meisaisho::IssueFacts facts;
      facts.IssuedAt = std::time(nullptr);
      facts.Issue = 2;
      facts.Sha256 = std::string(64, '0');
      meisaisho::ArchiveIssued(meisaisho::FindArchive(kExample.toStdString()), facts.IssuedAt,
                               loaded.visit.FieldText(meisaisho::Field::ChartNumber),
                               loaded.visit.FieldText(meisaisho::Field::VisitDate), true,
                               "%PDF-killed", meisaisho::IssuedRecordJson(loaded.visit, facts));
      ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the filing was not killed");

    server.Answer = Accepted(3);
    const meisaisho::IssueOutcome third = meisaisho::IssueStatement(
        loaded.visit, kExample.toStdString(), target, server.Submission());
    QVERIFY2(third.Issued && third.FilingError.isEmpty(), qPrintable(third.Error));
    QCOMPARE(third.Issue, 3);
    QVERIFY(third.Reissue);

    const std::vector<meisaisho::IssuedStatement> statements = VisitStatements(loaded.visit);
    QCOMPARE(statements.size(), std::size_t{3});
    std::vector<int> issues;
    for (const meisaisho::IssuedStatement& statement : statements)
      issues.push_back(statement.Record ? statement.Record->Issue : 0);
    QCOMPARE(issues, std::vector<int>({1, 2, 3}));
    QVERIFY(statements[1].Entry.Path.empty());
    QVERIFY2(QString::fromStdString(meisaisho::IssuedLine(statements[1])).contains(u"PDFなし"),
             meisaisho::IssuedLine(statements[1]).c_str());
  }

  // A copy that cannot be filed (its flush fails, as on a full disk) leaves its record, which says
  // so and where the statement went: the next print is a reissue. Each record links to the one
  // before it, and the archive notes the newest.
  void aCopyThatCannotBeFiledKeepsItsRecord() {
    LoadedVisit loaded;
    QVERIFY(loaded.complete);
    RecordedServer server;
    server.Answer = Accepted(42);
    meisaisho::IssueTarget target;
    target.Printer = QStringLiteral("Front");
    const meisaisho::SyncCall old = meisaisho::ReplaceSyncCall([](int descriptor) {
      if (IsArchivedPdfBeingWritten(descriptor)) {
        errno = ENOSPC;
        return -1;
      }
      return ::fsync(descriptor);
    });
    const meisaisho::IssueOutcome first = meisaisho::IssueStatement(
        loaded.visit, kExample.toStdString(), target, server.Submission());
    meisaisho::ReplaceSyncCall(old);
    QVERIFY2(first.Issued, qPrintable(first.Error));
    QVERIFY2(first.FilingError.contains(u"ディスクがいっぱいです"), qPrintable(first.FilingError));
    QVERIFY2(first.FilingError.contains(u"次の印刷は再発行"), qPrintable(first.FilingError));
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()), QStringList());
    const QJsonObject one = RecordAt(first.Record);
    QCOMPARE(one.value("pdf").toString(), QStringLiteral("missing"));
    QCOMPARE(one.value("issue").toInt(), 1);
    QCOMPARE(one.value("destination").toObject(),
             QJsonObject({{"queue", QStringLiteral("Front")}, {"job", 42}}));
    QVERIFY(one.value("previous").isNull());

    server.Answer = Accepted(43);
    const meisaisho::IssueOutcome second = meisaisho::IssueStatement(
        loaded.visit, kExample.toStdString(), target, server.Submission());
    QVERIFY2(second.Issued && second.FilingError.isEmpty(), qPrintable(second.Error));
    QVERIFY(second.Reissue);
    QCOMPARE(second.Issue, 2);
    const QJsonObject two = RecordAt(second.Record);
    QVERIFY(!two.contains("pdf"));
    const meisaisho::ChainLink toFirst = LinkTo(first.Record);
    QCOMPARE(two.value("previous").toObject(),
             QJsonObject({{"record", QString::fromStdString(toFirst.Record)},
                          {"sha256", QString::fromStdString(toFirst.Sha256)}}));
    const std::optional<meisaisho::ChainLink> newest =
        meisaisho::ReadNewestRecordNote(meisaisho::FindArchive(kExample.toStdString()).Folder);
    QVERIFY(newest.has_value());
    const meisaisho::ChainLink toSecond = LinkTo(second.Record);
    QCOMPARE(newest->Record, toSecond.Record);
    QCOMPARE(newest->Sha256, toSecond.Sha256);
  }

  // While another program holds the archive, a print waits only as long as it is told, then
  // issues nothing and says why; the print server is never asked.
  void aPrintGivesUpOnAnArchiveHeldElsewhere() {
    LoadedVisit loaded;
    QVERIFY(loaded.complete);
    const std::filesystem::path archive = dataHome_->Archive().toStdString();
    std::filesystem::create_directories(archive);
    const int held =
        ::open((archive / meisaisho::kArchiveLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX), 0);
    RecordedServer server;
    server.Answer = Accepted(5);
    meisaisho::IssueTarget target;
    target.Printer = QStringLiteral("Front");
    target.ArchiveLockWait = std::chrono::milliseconds(30);
    const meisaisho::IssueOutcome busy = meisaisho::IssueStatement(
        loaded.visit, kExample.toStdString(), target, server.Submission());
    ::close(held);
    QVERIFY(!busy.Issued);
    QVERIFY(busy.ArchiveBusy);
    QVERIFY(!busy.ArchiveUnchecked);  // no question of printing without the mark
    QVERIFY2(busy.Error.contains(u"発行済みの保管場所を他のプログラムが使用中です"),
             qPrintable(busy.Error));
    QVERIFY(server.Requests.empty());
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()), QStringList());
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
        loaded.visit, kExample.toStdString(), target, server.Submission());
    QVERIFY2(outcome.Issued, qPrintable(outcome.Error));
    QVERIFY(server.Requests.empty());
    const QByteArray written = ReadAll(QString::fromStdString(target.PdfFile.string()));
    QVERIFY(written.startsWith("%PDF-"));
    QVERIFY(ReadAll(QString::fromStdString(outcome.Filed.string())) == written);
  }

  // A PDF file chosen in the archive would take an issued statement's place: nothing is written,
  // printed or filed, and the message names the file and the archive.
  void aPdfFileInTheArchiveIsNeverWritten() {
    LoadedVisit loaded;
    RecordedServer server;
    QTemporaryDir out;
    meisaisho::IssueTarget target;
    target.PdfFile = out.filePath(QStringLiteral("statement.pdf")).toStdString();
    const meisaisho::IssueOutcome first = meisaisho::IssueStatement(
        loaded.visit, kExample.toStdString(), target, server.Submission());
    QVERIFY2(first.Issued, qPrintable(first.Error));
    const QByteArray filed = ReadAll(QString::fromStdString(first.Filed.string()));
    const QStringList archived = meisaisho::testing::ArchivedStatements(dataHome_->Archive());
    const std::filesystem::path month = first.Filed.parent_path();
    for (const std::filesystem::path& inArchive :
         {first.Filed, month / ".." / month.filename() / first.Filed.filename()}) {
      target.PdfFile = inArchive;
      const meisaisho::IssueOutcome refused = meisaisho::IssueStatement(
          loaded.visit, kExample.toStdString(), target, server.Submission());
      QVERIFY(!refused.Issued);
      QVERIFY2(refused.Error.contains(u"の中にあります。保存先の外のファイル名を指定して下さい"),
               qPrintable(refused.Error));
      QVERIFY(refused.Error.contains(QString::fromStdString(inArchive.string())));
    }
    QVERIFY(server.Requests.empty());
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()), archived);
    QVERIFY(ReadAll(QString::fromStdString(first.Filed.string())) == filed);
  }

 private:
  std::unique_ptr<meisaisho::testing::DataHome> dataHome_;
};

QTEST_MAIN(StatementIssueTest)
#include "statement_issue_test.moc"
