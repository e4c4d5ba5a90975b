// Run through tests/support/private_cupsd.sh, which starts a print server of its own with three
// PDF queues: the default one on JIS B5 paper, one whose default paper is A4 and one with Letter.
// The window must list them and know the default; a print, from the preview or with --print, must
// reach the chosen queue at once, on JIS B5 whatever the queue's own default paper.
#include <cups/cups.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>

#include "platform/fonts.h"
#include "platform/qt_printer_system.h"
#include "report/issued_list_dialog.h"
#include "report/statement_preview.h"
#include "report/statement_report.h"
#include "support/data_home.h"
#include "support/hang_watch.h"
#include "support/recording_message_boxes.h"
#include "support/visit_copy.h"
#include "support/window_under_test.h"
#include "visit/form_names.h"
#include "window/statement_window.h"

namespace form = meisaisho::form;

namespace {

const QString kExample = QStringLiteral(MEISAISHO_EXAMPLE_DIR);

// The report whose preview a test has opened.
meisaisho::StatementReport* openReport = nullptr;

// The statement window loaded on a visit folder with the system's printers.
struct LoadedWindow : meisaisho::testing::WindowUnderTest<meisaisho::QtPrinterSystem> {
  explicit LoadedWindow(const QString& folder) : WindowUnderTest(meisaisho::QtPrinterSystem()) {
    Load(folder.toStdString());
  }
};

// A copy of the example visit whose settings tick the queue, or tick nothing (the default).
class VisitFolder {
 public:
  explicit VisitFolder(const QString& tickedQueue = {}) {
    if (tickedQueue.isEmpty()) return;
    QStringList names;
    for (const std::string& name : meisaisho::QtPrinterSystem().PrinterNames())
      names << QString::fromStdString(name);
    const int position = static_cast<int>(names.indexOf(tickedQueue));
    QVERIFY(position >= 0);
    QFile settings(copy_.FilePath(QStringLiteral("dorvex.ini")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QByteArray text = settings.readAll();
    settings.close();
    text.replace("prindex=-1", "prindex=" + QByteArray::number(position));
    text.replace("prname=\r", "prname=" + tickedQueue.toLatin1() + "\r");
    QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write(text);
  }
  QString Path() const { return copy_.Path(); }
  void Remove(const QString& name) const { copy_.Remove(name); }

 private:
  meisaisho::testing::VisitCopy copy_{kExample};
};

QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// An integer attribute of the queue, or with a job number of its job, as the print server holds
// it; -1 when it has none.
int ServerInteger(const QString& queue, const char* name, int job = 0) {
  ipp_t* request =
      ippNewRequest(job > 0 ? IPP_OP_GET_JOB_ATTRIBUTES : IPP_OP_GET_PRINTER_ATTRIBUTES);
  const QByteArray uri = (u"ipp://localhost/printers/"_qs + queue).toUtf8();
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
  if (job > 0) ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ipp_t* answer = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  ipp_attribute_t* found = ippFindAttribute(answer, name, IPP_TAG_INTEGER);
  const int value = found != nullptr ? ippGetInteger(found, 0) : -1;
  ippDelete(answer);
  return value;
}

// Makes the queue the system's default destination for as long as it lives.
class DefaultDestination {
 public:
  explicit DefaultDestination(const QString& queue) { Run("lpadmin", {"-d", queue}); }
  ~DefaultDestination() { Run("lpadmin", {"-d", qEnvironmentVariable("MEISAISHO_CUPS_QUEUE")}); }
};

// The print server's output: what the page log and the PDF folder gained since the last Clear().
class QueueOutput {
 public:
  void Clear() {
    const QDir out(qEnvironmentVariable("MEISAISHO_CUPS_PDF_OUT"));
    for (const QString& name : out.entryList(QDir::Files))
      QFile::remove(out.filePath(name));
    logStart_ = PageLog().size();
    spooledBefore_ = Spooled();
    jobsBefore_ = ServerJobs().value_or(QSet<int>());
  }

  // The jobs the server took since Clear(), of every state, once the server answers: a job handed
  // over by a command that has exited is in its list from then on, and one that is not never
  // comes. Nothing when the server has not answered within 20 s.
  std::optional<QList<int>> NewJobs() const {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
      if (const std::optional<QSet<int>> jobs = ServerJobs()) {
        QList<int> added = (*jobs - jobsBefore_).values();
        std::sort(added.begin(), added.end());
        return added;
      }
      if (waited.elapsed() > 20000) return std::nullopt;
      QTest::qWait(100);
    }
  }

  // The documents of the jobs since, as the program handed them to the server.
  QStringList JobDocuments() const {
    QStringList added;
    for (const QString& path : Spooled()) {
      if (!spooledBefore_.contains(path)) added << path;
    }
    return added;
  }

  // Waits until every job has ended; returns the page log's new lines. Gives up with nothing,
  // saying why in `stalled`, when the jobs have not ended within 20 s, or all ended and for 2 s
  // none has reached the page log, as with a job whose document the queue's filters refused.
  QStringList NewLogLines(QString& stalled) const {
    QElapsedTimer waited;
    waited.start();
    qint64 allEnded = -1;
    for (;;) {
      const QString pending = Run("lpstat", {"-W", "not-completed", "-o"}).trimmed();
      const QStringList lines =
          QString::fromUtf8(PageLog().mid(logStart_)).split('\n', Qt::SkipEmptyParts);
      if (pending.isEmpty() && !lines.isEmpty()) return lines;
      if (!pending.isEmpty()) {
        allEnded = -1;
      } else if (allEnded < 0) {
        allEnded = waited.elapsed();
      }
      if (allEnded >= 0 && waited.elapsed() - allEnded > 2000) {
        stalled = "every job ended, none printed: " +
                  Run("lpstat", {"-W", "completed", "-o"}).trimmed().split('\n').last();
        return {};
      }
      if (waited.elapsed() > 20000) {
        stalled = "jobs still not completed after 20 s: " + pending;
        return {};
      }
      QTest::qWait(100);
    }
  }

  QStringList Pdfs() const {
    const QDir out(qEnvironmentVariable("MEISAISHO_CUPS_PDF_OUT"));
    QStringList paths;
    for (const QString& name : out.entryList({QStringLiteral("*.pdf")}, QDir::Files))
      paths << out.filePath(name);
    return paths;
  }

 private:
  static QStringList Spooled() {
    const QDir spool(qEnvironmentVariable("MEISAISHO_CUPS_SPOOL"));
    QStringList paths;
    for (const QString& name : spool.entryList({QStringLiteral("d*")}, QDir::Files))
      paths << spool.filePath(name);
    return paths;
  }
  // The numbers of every job the server holds; nothing when it does not answer.
  static std::optional<QSet<int>> ServerJobs() {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    if (count < 0) return std::nullopt;
    QSet<int> numbers;
    for (int i = 0; i < count; ++i)
      numbers.insert(jobs[i].id);
    cupsFreeJobs(count, jobs);
    return numbers;
  }
  static QByteArray PageLog() {
    QFile log(qEnvironmentVariable("MEISAISHO_CUPS_PAGE_LOG"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
  }
  qsizetype logStart_ = 0;
  QStringList spooledBefore_;
  QSet<int> jobsBefore_;
};

// No job reached the server since the output was cleared.
void ExpectNoNewJob(const QueueOutput& output) {
  const std::optional<QList<int>> jobs = output.NewJobs();
  QVERIFY2(jobs.has_value(), "the print server did not answer within 20 s");
  QCOMPARE(*jobs, QList<int>());
}

// A print's way to the queue: ticked in the visit's settings, or the system's default with nothing
// ticked; and the server's output from then on.
struct PrintTarget {
  PrintTarget(const QString& queue, bool ticked)
      : visit(ticked ? queue : QString()),
        destination(ticked ? nullptr : std::make_unique<DefaultDestination>(queue)) {
    output.Clear();
  }
  VisitFolder visit;
  std::unique_ptr<DefaultDestination> destination;
  QueueOutput output;
};

// Exactly one job, on the queue, whose paper the page log and the printed PDF both give as JIS B5.
void ExpectOneJisB5Job(const QueueOutput& output, const QString& queue) {
  QString stalled;
  const QStringList lines = output.NewLogLines(stalled);
  QVERIFY2(!lines.isEmpty(), qPrintable("no job reached the page log: " + stalled));
  QSet<QString> jobs;
  for (const QString& line : lines) {
    const QStringList fields = line.split(' ');
    QVERIFY2(fields.size() > 2, qPrintable(line));
    QCOMPARE(fields[0], queue);
    jobs.insert(fields[2]);
    // The job asks for the paper by its standard name; the queue's driver prints it as JISB5.
    QVERIFY2(line.contains(QStringLiteral(" jis_b5_182x257mm ")),
             qPrintable("not on JIS B5: " + line));
  }
  QCOMPARE(jobs.size(), 1);
  const QStringList pdfs = output.Pdfs();
  QCOMPARE(pdfs.size(), 1);
  const QString info = Run("pdfinfo", {pdfs[0]});
  // The driver's JIS B5: 518 x 727 pt; A4 would be 595 x 842, Letter 612 x 792.
  QVERIFY2(info.contains(QStringLiteral("518 x 727 pts")), qPrintable(info));
}

// A PDF's words in order, as poppler reads them.
QStringList PdfWords(const QString& pdf) {
  return Run("pdftotext", {pdf, "-"})
      .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The archive holds one statement more than it held before, with the words of the pages the job
// printed: of its document as the server received it, since the queue's own PDF keeps no text.
// Gives the new statement's file.
QString ExpectFiledAsPrinted(const QueueOutput& output, const QString& archive,
                             const QStringList& before = {}) {
  QStringList added = meisaisho::testing::ArchivedStatements(archive);
  for (const QString& old : before)
    added.removeOne(old);
  if (added.size() != 1) {
    QTest::qFail(qPrintable("not one new statement in the archive: " + added.join(u' ')), __FILE__,
                 __LINE__);
    return {};
  }
  const QStringList printed = output.JobDocuments();
  if (printed.size() != 1) {
    QTest::qFail("not one job document", __FILE__, __LINE__);
    return {};
  }
  const QStringList words = PdfWords(printed[0]);
  if (!words.contains(QStringLiteral(u"診療明細書兼領収書")) || PdfWords(added[0]) != words) {
    QTest::qFail(qPrintable("the archived statement's words differ from the job's: " + added[0]),
                 __FILE__, __LINE__);
    return {};
  }
  // Not only the words: the archive keeps the very bytes the server took.
  QFile job(printed[0]);
  QFile archived(added[0]);
  if (!job.open(QIODevice::ReadOnly) || !archived.open(QIODevice::ReadOnly) ||
      job.readAll() != archived.readAll()) {
    QTest::qFail(qPrintable("the archived statement is not the job's document: " + added[0]),
                 __FILE__, __LINE__);
    return {};
  }
  return added[0];
}

// Opens the report's preview, whose print the test triggers from inside it, and waits for it to
// end. A print that failed leaves the preview open with its message, and one that never ends
// keeps it open: either way the preview is closed within seconds, and `stuck` says why.
bool PreviewToItsEnd(meisaisho::StatementReport& report,
                     const meisaisho::testing::RecordingMessageBoxes& boxes, QString& stuck) {
  QElapsedTimer open;
  open.start();
  QTimer watch;
  watch.setInterval(100);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const meisaisho::StatementPreview* preview = report.PreviewWindow();
    if (preview == nullptr || !preview->isVisible()) return;
    if (!boxes.Texts().isEmpty()) {
      stuck = "the preview stayed open after its print said: " + boxes.Texts().join(u" / ");
    } else if (open.elapsed() > 30000) {
      stuck = QStringLiteral("the preview's print did not end within 30 s");
    } else {
      return;
    }
    report.ClosePreview();
  });
  watch.start();
  return report.Preview();
}

// Dialogs that are neither the preview nor its progress window: each one shown is named and
// closed, so that a question asked between the click and the job shows up as a failure.
class UnexpectedDialogs {
 public:
  UnexpectedDialogs() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog == nullptr || !dialog->isVisible()) continue;
        if (qobject_cast<meisaisho::StatementPreview*>(dialog) != nullptr) continue;
        if (qobject_cast<QProgressDialog*>(dialog) != nullptr) continue;
        seen_ << QString::fromLatin1(dialog->metaObject()->className());
        dialog->reject();
      }
    });
    timer_.start();
  }
  const QStringList& Seen() const { return seen_; }

 private:
  QTimer timer_;
  QStringList seen_;
};

// Stands between the program and the print server and forwards both ways, until the program
// begins to send a PDF document: then it closes both connections, as a server that goes away, or
// swallows everything from then on, as one that stops answering.
class DocumentCuttingProxy {
 public:
  explicit DocumentCuttingProxy(bool closes) : closes_(closes) {
    const QStringList server = qEnvironmentVariable("CUPS_SERVER").split(u':');
    serverPort_ = server.value(1).toUShort();
    listening_ = listener_.listen(QHostAddress::LocalHost);
    QObject::connect(&listener_, &QTcpServer::newConnection, [this] { Accept(); });
  }
  bool Listening() const { return listening_; }
  quint16 Port() const { return listener_.serverPort(); }
  bool Cut() const { return cut_; }

 private:
  void Accept() {
    while (QTcpSocket* client = listener_.nextPendingConnection()) {
      auto* server = new QTcpSocket(client);
      server->connectToHost(QHostAddress::LocalHost, serverPort_);
      QObject::connect(client, &QTcpSocket::readyRead, [this, client, server] {
        const QByteArray data = client->readAll();
        if (swallowing_) return;
        if (data.contains("%PDF-")) {
          cut_ = true;
          if (closes_) {
            server->abort();
            client->abort();
          } else {
            swallowing_ = true;
          }
          return;
        }
        server->write(data);
      });
      QObject::connect(server, &QTcpSocket::readyRead, [this, client, server] {
        const QByteArray data = server->readAll();
        if (!swallowing_) client->write(data);
      });
      QObject::connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
      QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }
  }

  bool closes_;
  quint16 serverPort_ = 0;
  bool listening_ = false;
  bool cut_ = false;
  bool swallowing_ = false;
  QTcpServer listener_;
};

}  // namespace

class RealCupsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    queue_ = qEnvironmentVariable("MEISAISHO_CUPS_QUEUE");
    QVERIFY2(!queue_.isEmpty() && qEnvironmentVariableIsSet("MEISAISHO_CUPS_QUEUE_A4"),
             "the queues are not set: run this test through tests/support/private_cupsd.sh");
    meisaisho::InstallFontSubstitutions();
    // A print the server never answers fails in 10 s, not the 30 s a clinic waits: a test whose
    // print hangs fails within its own time.
    qputenv("MEISAISHO_PRINT_TIMEOUT", "10");
  }
  // Each print files its statement in an archive of the test's own.
  void init() { dataHome_ = std::make_unique<meisaisho::testing::DataHome>(); }
  void cleanup() { dataHome_.reset(); }

  void thePrinterSystemSeesTheQueuesAndTheDefault() {
    meisaisho::QtPrinterSystem printers;
    const std::vector<std::string> listed = printers.PrinterNames();
    QCOMPARE(listed.size(), std::size_t{3});
    QStringList names;
    for (const std::string& name : listed)
      names << QString::fromStdString(name);
    QVERIFY(names.contains(queue_));
    QVERIFY(names.contains(qEnvironmentVariable("MEISAISHO_CUPS_QUEUE_A4")));
    QCOMPARE(QString::fromStdString(printers.DefaultPrinterName()), queue_);
  }

  void theWindowListsTheQueuesAndKnowsTheDefault() {
    LoadedWindow loaded(kExample);
    QCOMPARE(loaded.boxes.Texts(), QStringList());  // a default printer: no message
    auto* list = loaded.window->findChild<QListWidget*>(form::kPrinterList);
    QCOMPARE(list->count(), 3);
    QCOMPARE(QString::fromStdString(loaded.window->Document().DefaultPrinterName()), queue_);
    QCOMPARE(loaded.window->Document().SelectedPrinterIndex(), -1);
    QCOMPARE(QString::fromStdString(loaded.window->Document().ChosenPrinter()), queue_);
  }

  void printingFromThePreviewGoesOutOnJisB5_data() { Destinations(); }

  // The preview's print, triggered as a user would, hands the page to the chosen queue at once,
  // on JIS B5, and the program ends.
  void printingFromThePreviewGoesOutOnJisB5() {
    QFETCH(QString, queue);
    QFETCH(bool, ticked);
    const PrintTarget target(queue, ticked);

    LoadedWindow loaded(target.visit.Path());
    QCOMPARE(QString::fromStdString(loaded.window->Document().ChosenPrinter()), queue);
    UnexpectedDialogs unexpected;
    QElapsedTimer sincePrint;
    QTimer::singleShot(0, [&sincePrint] {
      meisaisho::StatementPreview* preview = openReport->PreviewWindow();
      QVERIFY(preview != nullptr && preview->isVisible());
      sincePrint.start();
      preview->findChild<QAction*>(QStringLiteral("printStatement"))->trigger();
    });
    meisaisho::StatementReport report(
        loaded.window->Document(),
        QString::fromStdString(loaded.window->Document().ChosenPrinter()),
        target.visit.Path().toStdString(), loaded.boxes, loaded.window.get());
    openReport = &report;
    QString stuck;
    const bool printed = PreviewToItsEnd(report, loaded.boxes, stuck);
    QVERIFY2(stuck.isEmpty(), qPrintable(stuck));
    QCOMPARE(unexpected.Seen(), QStringList());
    QCOMPARE(loaded.boxes.Texts(), QStringList());
    QVERIFY(printed);
    const qint64 handedOver = sincePrint.elapsed();
    ExpectOneJisB5Job(target.output, queue);
    QVERIFY(!ExpectFiledAsPrinted(target.output, dataHome_->Archive()).isEmpty());
    // For the record, not a check: how long the user waits, and until the queue has printed.
    qInfo("print action to job handed over: %lld ms; to job printed: %lld ms", handedOver,
          sincePrint.elapsed());
  }

  // The preview lists the printers with the one the print would use chosen; another one chosen
  // there takes this print, on JIS B5, and the window's printer stays as it was.
  void printingFromThePreviewGoesToThePrinterChosenInIt() {
    const QString a4 = qEnvironmentVariable("MEISAISHO_CUPS_QUEUE_A4");
    const PrintTarget target(queue_, false);
    LoadedWindow loaded(target.visit.Path());
    QStringList listed;
    QString first;
    QTimer::singleShot(0, [&listed, &first, a4] {
      meisaisho::StatementPreview* preview = openReport->PreviewWindow();
      auto* printers = preview->findChild<QComboBox*>(QStringLiteral("printerChoice"));
      if (printers == nullptr || !printers->isVisible()) {
        preview->reject();
        QFAIL("the preview shows no printer to choose");
      }
      for (int i = 0; i < printers->count(); ++i)
        listed << printers->itemText(i);
      first = printers->currentText();
      printers->setCurrentIndex(printers->findText(a4));
      preview->findChild<QAction*>(QStringLiteral("printStatement"))->trigger();
    });
    meisaisho::StatementReport report(
        loaded.window->Document(),
        QString::fromStdString(loaded.window->Document().ChosenPrinter()),
        target.visit.Path().toStdString(), loaded.boxes, loaded.window.get());
    openReport = &report;
    QString stuck;
    const bool printed = PreviewToItsEnd(report, loaded.boxes, stuck);
    QVERIFY2(stuck.isEmpty(), qPrintable(stuck));
    QCOMPARE(loaded.boxes.Texts(), QStringList());
    QCOMPARE(listed.size(), 3);
    QCOMPARE(first, queue_);
    QVERIFY(printed);
    ExpectOneJisB5Job(target.output, a4);
    QVERIFY(!ExpectFiledAsPrinted(target.output, dataHome_->Archive()).isEmpty());
    QCOMPARE(loaded.window->Document().SelectedPrinterIndex(), -1);
  }

  // A printer ticked in the window takes the print at once, unsaved: the preview offers it and the
  // job goes out on it; ticking it cleared the default printer's place as the choice.
  void aPrinterTickedInTheWindowTakesThePrint() {
    const QString a4 = qEnvironmentVariable("MEISAISHO_CUPS_QUEUE_A4");
    const PrintTarget target(queue_, false);
    LoadedWindow loaded(target.visit.Path());
    auto* list = loaded.window->findChild<QListWidget*>(form::kPrinterList);
    const QList<QListWidgetItem*> found = list->findItems(a4, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    found[0]->setCheckState(Qt::Checked);
    QString offered;
    QTimer::singleShot(0, [&offered] {
      meisaisho::StatementPreview* preview = openReport->PreviewWindow();
      auto* printers = preview->findChild<QComboBox*>(QStringLiteral("printerChoice"));
      if (printers == nullptr || !printers->isVisible()) {
        preview->reject();
        QFAIL("the preview shows no printer to choose");
      }
      offered = printers->currentText();
      preview->findChild<QAction*>(QStringLiteral("printStatement"))->trigger();
    });
    // As the program's window makes its report: on the printer the document has chosen now.
    meisaisho::StatementReport report(
        loaded.window->Document(),
        QString::fromStdString(loaded.window->Document().ChosenPrinter()),
        target.visit.Path().toStdString(), loaded.boxes, loaded.window.get());
    openReport = &report;
    QString stuck;
    const bool printed = PreviewToItsEnd(report, loaded.boxes, stuck);
    QVERIFY2(stuck.isEmpty(), qPrintable(stuck));
    QCOMPARE(loaded.boxes.Texts(), QStringList());
    QCOMPARE(offered, a4);
    QVERIFY(printed);
    ExpectOneJisB5Job(target.output, a4);
  }

  // Queues are listed by name, so a queue added before the saved one moves it: the saved printer
  // is found again by its name and printed on. When it is gone, the start says so and the
  // default queue prints.
  void theSavedPrinterIsFoundByItsNameWhenQueuesComeAndGo() {
    const QString letter = qEnvironmentVariable("MEISAISHO_CUPS_QUEUE_LETTER");
    const QString added = QStringLiteral("AAAReception");
    const VisitFolder visit(letter);  // saved while three queues were listed
    auto removeAdded = qScopeGuard([added] { Run("lpadmin", {"-x", added}); });
    Run("lpadmin",
        {"-p", added, "-E", "-v", qEnvironmentVariable("MEISAISHO_CUPS_DEVICE_URI"), "-P",
         QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"), "-o", "PageSize=JISB5"});
    {
      LoadedWindow loaded(visit.Path());
      QCOMPARE(loaded.boxes.Texts(), QStringList());
      auto* list = loaded.window->findChild<QListWidget*>(form::kPrinterList);
      QCOMPARE(list->count(), 4);
      QCOMPARE(list->item(0)->text(), added);
      QCOMPARE(loaded.window->Document().SelectedPrinterIndex(), 2);
      QCOMPARE(list->item(2)->checkState(), Qt::Checked);
      QCOMPARE(QString::fromStdString(loaded.window->Document().ChosenPrinter()), letter);
    }
    QueueOutput output;
    output.Clear();
    const PrintRun moved = PrintCommand(visit.Path());
    QVERIFY2(moved.exitCode == 0, qPrintable(moved.error));
    ExpectOneJisB5Job(output, letter);

    const VisitFolder onAdded(added);
    Run("lpadmin", {"-x", added});
    const QString gone = QStringLiteral(
                             u"設定保存したプリンタ「%1」が見つかりません。"
                             u"通常使うプリンタで印刷します。"
                             u"プリンタを選んで設定保存して下さい")
                             .arg(added);
    {
      LoadedWindow loaded(onAdded.Path());
      QCOMPARE(loaded.boxes.Texts(), QStringList{gone});
      QCOMPARE(loaded.window->Document().SelectedPrinterIndex(), -1);
      QCOMPARE(QString::fromStdString(loaded.window->Document().ChosenPrinter()), queue_);
    }
    output.Clear();
    const PrintRun fallback = PrintCommand(onAdded.Path());
    QVERIFY2(fallback.exitCode == 0, qPrintable(fallback.error));
    QVERIFY2(fallback.error.contains(gone), qPrintable(fallback.error));
    ExpectOneJisB5Job(output, queue_);
  }

  // --printer names the queue for this print only: it goes there on JIS B5, and a name the
  // window would not list prints nothing (exit 5).
  void printCommandPrintsOnTheNamedPrinter() {
    const QString letter = qEnvironmentVariable("MEISAISHO_CUPS_QUEUE_LETTER");
    const VisitFolder visit;  // nothing saved: the default queue would print
    QueueOutput output;
    output.Clear();
    QProcess print;
    print.start(QStringLiteral(MEISAISHO_BINARY),
                {"--print", "--printer", letter, "--dir", visit.Path()});
    QVERIFY(print.waitForFinished(60000));
    QVERIFY2(print.exitCode() == 0, print.readAllStandardError().constData());
    QVERIFY(QString::fromUtf8(print.readAllStandardOutput())
                .startsWith(u"印刷しました: "_qs + letter + u'-'));
    ExpectOneJisB5Job(output, letter);

    output.Clear();
    const QStringList before = meisaisho::testing::ArchivedStatements(dataHome_->Archive());
    QProcess unknown;
    unknown.start(QStringLiteral(MEISAISHO_BINARY),
                  {"--print", "--printer", "NoSuchQueue", "--dir", visit.Path()});
    QVERIFY(unknown.waitForFinished(60000));
    QCOMPARE(unknown.exitCode(), 5);
    const QString unknownError = QString::fromUtf8(unknown.readAllStandardError());
    QVERIFY2(unknownError.contains(u"NoSuchQueue"_qs), qPrintable(unknownError));
    // The printers there are, named so that a typo can be put right.
    QVERIFY2(unknownError.contains(u"使えるプリンタ: "_qs) && unknownError.contains(letter) &&
                 unknownError.contains(queue_),
             qPrintable(unknownError));
    ExpectNoNewJob(output);
    QCOMPARE(output.JobDocuments(), QStringList());
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()), before);
  }

  // A print is one copy whatever the queue's own default: a queue set to print two would hand the
  // patient a second receipt.
  void aPrintIsOneCopyOnAQueueThatPrintsTwoByDefault() {
    const QString letter = qEnvironmentVariable("MEISAISHO_CUPS_QUEUE_LETTER");
    auto restore = qScopeGuard([letter] {
      Run("lpadmin", {"-p", letter, "-R", "copies-default"});
    });
    Run("lpadmin", {"-p", letter, "-o", "copies-default=2"});
    QCOMPARE(ServerInteger(letter, "copies-default"), 2);
    const VisitFolder visit;
    QueueOutput output;
    output.Clear();
    const PrintRun print = PrintCommand(visit.Path(), {}, {"--printer", letter});
    QVERIFY2(print.exitCode == 0, qPrintable(print.error));
    const QRegularExpressionMatch job =
        QRegularExpression(u"^印刷しました: "_qs + letter + u"-(\\d+)$"_qs)
            .match(print.output.trimmed());
    QVERIFY2(job.hasMatch(), qPrintable(print.output));
    ExpectOneJisB5Job(output, letter);
    QCOMPARE(ServerInteger(letter, "copies", job.captured(1).toInt()), 1);
  }

  void printCommandGoesOutOnJisB5_data() { Destinations(); }

  // --print prints on the printer the window would use, without a window or a question.
  void printCommandGoesOutOnJisB5() {
    QFETCH(QString, queue);
    QFETCH(bool, ticked);
    const PrintTarget target(queue, ticked);
    QProcess print;
    print.start(QStringLiteral(MEISAISHO_BINARY), {"--print", "--dir", target.visit.Path()});
    QVERIFY(print.waitForFinished(60000));
    QVERIFY2(print.exitCode() == 0, print.readAllStandardError().constData());
    ExpectOneJisB5Job(target.output, queue);
    QVERIFY(!ExpectFiledAsPrinted(target.output, dataHome_->Archive()).isEmpty());
  }

  // Once the job is taken and filed, the print counts even where its line cannot be written: a
  // caller told otherwise would print the statement again. A closed standard output never
  // becomes a file the print opens.
  void printCommandCountsAPrintWhoseLineCannotBeWritten() {
    const VisitFolder visit;
    const struct {
      const char* what;
      const char* redirection;
      bool said;
    } cases[] = {{"a full device", ">/dev/full", true}, {"closed", ">&-", false}};
    for (const auto& c : cases) {
      QueueOutput output;
      output.Clear();
      const QStringList before = meisaisho::testing::ArchivedStatements(dataHome_->Archive());
      QProcess print;
      print.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"),
                                              QStringLiteral("exec \"$0\" --print --dir \"$1\" ") +
                                                  QString::fromLatin1(c.redirection),
                                              QStringLiteral(MEISAISHO_BINARY), visit.Path()});
      QVERIFY(print.waitForFinished(60000));
      const QString errors = QString::fromUtf8(print.readAllStandardError());
      QVERIFY2(print.exitCode() == 0, qPrintable(QString::fromLatin1(c.what) + u": "_qs + errors));
      QCOMPARE(errors.contains(u"標準出力に書き込めません"_qs), c.said);
      ExpectOneJisB5Job(output, queue_);
      QVERIFY(!ExpectFiledAsPrinted(output, dataHome_->Archive(), before).isEmpty());
    }
  }

  // The second print of a visit carries "再発行" on the paper and in its archived file's name; a
  // print whose copy cannot be filed still counts, and says so.
  void printCommandMarksAReissueAndCountsAPrintItCouldNotFile() {
    const VisitFolder visit;
    QueueOutput output;
    for (int print = 1; print <= 2; ++print) {
      output.Clear();
      const QStringList before = meisaisho::testing::ArchivedStatements(dataHome_->Archive());
      QProcess command;
      command.start(QStringLiteral(MEISAISHO_BINARY), {"--print", "--dir", visit.Path()});
      QVERIFY(command.waitForFinished(60000));
      QVERIFY2(command.exitCode() == 0, command.readAllStandardError().constData());
      ExpectOneJisB5Job(output, queue_);
      const QString filed = ExpectFiledAsPrinted(output, dataHome_->Archive(), before);
      QVERIFY(!filed.isEmpty());
      QCOMPARE(filed.endsWith(QStringLiteral(u"_再発行.pdf")), print == 2);
      QCOMPARE(PdfWords(output.JobDocuments().value(0)).contains(QStringLiteral(u"再発行")),
               print == 2);
    }

    // An archive that can be read but takes no new statement: the print counts, and says so.
    QTemporaryDir elsewhere;
    const QString archive = elsewhere.filePath(QStringLiteral("archive"));
    const QString blocked = archive + QDate::currentDate().toString(QStringLiteral("/yyyy/MM"));
    QVERIFY(QDir().mkpath(QFileInfo(blocked).path()));
    QFile(blocked).open(QIODevice::WriteOnly);  // a file where this month's folder should be
    QFile settings(visit.Path() + QStringLiteral("/meisaisho.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("archive=" + QFile::encodeName(archive) + "\n");
    settings.close();
    output.Clear();
    QProcess command;
    command.start(QStringLiteral(MEISAISHO_BINARY), {"--print", "--dir", visit.Path()});
    QVERIFY(command.waitForFinished(60000));
    const QString error = QString::fromUtf8(command.readAllStandardError());
    QVERIFY2(command.exitCode() == 0, qPrintable(error));
    ExpectOneJisB5Job(output, queue_);
    QVERIFY2(error.startsWith(QStringLiteral(
                 u"meisaisho: 印刷は済みましたが、発行した明細書の控えを保存できませんでした。")),
             qPrintable(error));
    QVERIFY2(error.contains(blocked), qPrintable(error));

    // An archive that cannot be read cannot tell a first issue from a reissue: nothing is
    // printed, exit 6.
    QVERIFY(QDir(archive).removeRecursively());
    QVERIFY(QFile(archive).open(QIODevice::WriteOnly));  // a file where its folder should be
    output.Clear();
    QProcess unreadable;
    unreadable.start(QStringLiteral(MEISAISHO_BINARY), {"--print", "--dir", visit.Path()});
    QVERIFY(unreadable.waitForFinished(60000));
    const QString said = QString::fromUtf8(unreadable.readAllStandardError());
    QCOMPARE(unreadable.exitCode(), 6);
    QVERIFY2(said.contains(archive), qPrintable(said));
    QCOMPARE(unreadable.readAllStandardOutput(), QByteArray());
    ExpectNoNewJob(output);
    QCOMPARE(output.JobDocuments(), QStringList());
  }

  // A reprint from the window's list of issued statements goes to the queue as a job of its own,
  // with the reissue mark, and is filed with a record naming that job as the visit's second issue.
  void aReprintFromTheIssuedListIsAJobAndARecord() {
    const VisitFolder visit;
    QueueOutput output;
    output.Clear();
    QProcess print;
    print.start(QStringLiteral(MEISAISHO_BINARY), {"--print", "--dir", visit.Path()});
    QVERIFY(print.waitForFinished(60000));
    QVERIFY2(print.exitCode() == 0, print.readAllStandardError().constData());
    ExpectOneJisB5Job(output, queue_);

    output.Clear();
    const QStringList before = meisaisho::testing::ArchivedStatements(dataHome_->Archive());
    meisaisho::testing::RecordingMessageBoxes boxes;
    boxes.Answer = true;
    meisaisho::ReprintPrinter printer;
    printer.Printer = queue_;
    printer.Submit = meisaisho::SubmitPdfJob;
    meisaisho::IssuedListDialog list(visit.Path().toStdString(), printer, boxes, nullptr);
    QCOMPARE(list.Table()->rowCount(), 1);
    list.ReprintStatement(0);
    // The question names the printer the reprint goes to.
    QVERIFY2(boxes.boxes[0].Text.contains(queue_), qPrintable(boxes.boxes[0].Text));
    ExpectOneJisB5Job(output, queue_);
    const QString filed = ExpectFiledAsPrinted(output, dataHome_->Archive(), before);
    QVERIFY(filed.endsWith(QStringLiteral(u"_再発行.pdf")));
    QVERIFY(PdfWords(output.JobDocuments().value(0)).contains(QStringLiteral(u"再発行")));

    QFile recordFile(filed.chopped(4) + QStringLiteral(".json"));
    QVERIFY(recordFile.open(QIODevice::ReadOnly));
    const QJsonObject record = QJsonDocument::fromJson(recordFile.readAll()).object();
    QCOMPARE(record.value(QStringLiteral("issue")).toInt(), 2);
    const QJsonObject destination = record.value(QStringLiteral("destination")).toObject();
    QCOMPARE(destination.value(QStringLiteral("queue")).toString(), queue_);
    const int job = destination.value(QStringLiteral("job")).toInt();
    QVERIFY(job > 0);
    QCOMPARE(boxes.boxes.size(), std::size_t{2});
    QVERIFY2(boxes.boxes[1].Text.contains(QStringLiteral("%1-%2").arg(queue_).arg(job)),
             qPrintable(boxes.boxes[1].Text));
  }

  // A load that ends early prints nothing: its messages go to standard error, exit 3.
  void printCommandPrintsNothingAfterALoadThatEndedEarly() {
    const VisitFolder visit;
    visit.Remove(QStringLiteral("meistemp"));
    QueueOutput output;
    output.Clear();
    QProcess print;
    print.start(QStringLiteral(MEISAISHO_BINARY), {"--print", "--dir", visit.Path()});
    QVERIFY(print.waitForFinished(60000));
    QCOMPARE(print.exitCode(), 3);
    const QString error = QString::fromUtf8(print.readAllStandardError());
    QVERIFY2(error.contains(QStringLiteral("meistemp")), qPrintable(error));
    ExpectNoNewJob(output);
    QCOMPARE(output.Pdfs(), QStringList());
  }

  // A queue that refuses jobs prints nothing, and nothing counts as issued: --print says why
  // and exits 5, the preview says so and stays open, the archive stays empty.
  void aQueueThatRefusesJobsIssuesNothing() {
    const VisitFolder visit;
    QueueOutput output;
    output.Clear();
    Run("cupsreject", {queue_});
    const PrintRun print = PrintCommand(visit.Path());
    Run("cupsaccept", {queue_});
    QCOMPARE(print.exitCode, 5);
    QVERIFY2(print.error.contains(queue_) && print.error.contains(u"受け付けませんでした"_qs),
             qPrintable(print.error));
    QCOMPARE(print.output, QString());
    QCOMPARE(output.JobDocuments(), QStringList());
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()), QStringList());

    Run("cupsreject", {queue_});
    LoadedWindow loaded(visit.Path());
    bool stillOpen = false;
    QTimer::singleShot(0, [&stillOpen] {
      openReport->PreviewWindow()->findChild<QAction*>(QStringLiteral("printStatement"))->trigger();
      stillOpen = openReport->PreviewWindow()->isVisible();
      openReport->ClosePreview();
    });
    meisaisho::StatementReport report(
        loaded.window->Document(),
        QString::fromStdString(loaded.window->Document().ChosenPrinter()),
        visit.Path().toStdString(), loaded.boxes, loaded.window.get());
    openReport = &report;
    const bool printed = report.Preview();
    Run("cupsaccept", {queue_});
    QVERIFY(stillOpen);
    QVERIFY(!printed);
    QCOMPARE(loaded.boxes.Texts().size(), 1);
    QVERIFY2(loaded.boxes.Texts()[0].startsWith(meisaisho::NothingPrintedMessage()),
             qPrintable(loaded.boxes.Texts()[0]));
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()), QStringList());

    // Accepting again, the next print is the visit's first issue, and says its job number.
    output.Clear();
    const PrintRun again = PrintCommand(visit.Path());
    QVERIFY2(again.exitCode == 0, qPrintable(again.error));
    QVERIFY2(again.output.startsWith(u"印刷しました: "_qs + queue_ + u'-'),
             qPrintable(again.output));
    const QString filed = ExpectFiledAsPrinted(output, dataHome_->Archive());
    QVERIFY(!filed.isEmpty() && !filed.endsWith(u"_再発行.pdf"_qs));
  }

  // A print server that stops answering is given up after the timeout: exit 5, nothing filed.
  // A held queue that took the job is a print.
  void aServerThatStopsAnsweringIssuesNothing() {
    const VisitFolder visit;
    Run("cupsdisable", {queue_});  // stopped: the job waits in the queue, yet it was taken
    const PrintRun held = PrintCommand(visit.Path());
    QVERIFY2(held.exitCode == 0, qPrintable(held.error));
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()).size(), 1);
    Run("cancel", {"-a", queue_});
    Run("cupsenable", {queue_});

    const qint64 scheduler = qEnvironmentVariableIntValue("MEISAISHO_CUPSD_PID");
    QVERIFY(scheduler > 0);
    ::kill(static_cast<pid_t>(scheduler), SIGSTOP);
    QElapsedTimer waited;
    waited.start();
    const PrintRun stopped = PrintCommand(visit.Path(), {{"MEISAISHO_PRINT_TIMEOUT", "2"}});
    const qint64 took = waited.elapsed();
    ::kill(static_cast<pid_t>(scheduler), SIGCONT);
    QCOMPARE(stopped.exitCode, 5);
    QVERIFY2(stopped.error.contains(u"答えませんでした"_qs), qPrintable(stopped.error));
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()).size(), 1);
    qInfo("a stopped server given up after %lld ms (timeout 2 s)", took);
  }

  void thePreviewsPrintGivesUpOnAStoppedServer_data() {
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("the deadline passes") << false;
    QTest::newRow("キャンセル") << true;
  }

  // The preview's print against a server that stopped answering ends as --print does, at the
  // deadline, or sooner at キャンセル in its progress window: the preview stays open with a message
  // that says what to do, nothing is filed, and no job is left to print once the server answers
  // again.
  void thePreviewsPrintGivesUpOnAStoppedServer() {
    QFETCH(bool, cancelled);
    const VisitFolder visit;
    QueueOutput output;
    output.Clear();
    LoadedWindow loaded(visit.Path());
    qputenv("MEISAISHO_PRINT_TIMEOUT", "3");
    const qint64 scheduler = qEnvironmentVariableIntValue("MEISAISHO_CUPSD_PID");
    QVERIFY(scheduler > 0);
    auto resume = qScopeGuard([scheduler] {
      ::kill(static_cast<pid_t>(scheduler), SIGCONT);
      qputenv("MEISAISHO_PRINT_TIMEOUT", "10");
    });

    bool stillOpen = false;
    bool cancelShown = false;
    QElapsedTimer sincePrint;
    QTimer cancel;
    cancel.setInterval(50);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
      auto* progress =
          openReport->PreviewWindow()->findChild<QProgressDialog*>(QStringLiteral("printProgress"));
      if (progress == nullptr || !progress->isVisible()) return;
      auto* button = progress->findChild<QPushButton*>();
      cancelShown = button != nullptr && button->isVisible() &&
                    button->text() == QStringLiteral(u"キャンセル");
      if (cancelShown && cancelled) button->click();
      cancel.stop();
    });
    QTimer::singleShot(0, [&] {
      ::kill(static_cast<pid_t>(scheduler), SIGSTOP);
      cancel.start();
      sincePrint.start();
      // A print that never ends fails the test here, well past its deadline of 3 s.
      const meisaisho::testing::HangWatch watch("the preview's print on a stopped server",
                                                std::chrono::seconds(20));
      openReport->PreviewWindow()->findChild<QAction*>(QStringLiteral("printStatement"))->trigger();
      stillOpen = openReport->PreviewWindow()->isVisible();
      openReport->ClosePreview();
    });
    meisaisho::StatementReport report(
        loaded.window->Document(),
        QString::fromStdString(loaded.window->Document().ChosenPrinter()),
        visit.Path().toStdString(), loaded.boxes, loaded.window.get());
    openReport = &report;
    const bool printed = report.Preview();
    const qint64 took = sincePrint.elapsed();
    ::kill(static_cast<pid_t>(scheduler), SIGCONT);
    QVERIFY(!printed);
    QVERIFY(stillOpen);
    QVERIFY(cancelShown);
    QCOMPARE(loaded.boxes.Texts().size(), 1);
    const QString said = loaded.boxes.Texts()[0];
    QVERIFY2(said.contains(cancelled ? u"取り消しました"_qs : u"3 秒のうちに答えませんでした"_qs),
             qPrintable(said));
    QVERIFY2(said.contains(u"もう一度「印刷」を押して下さい"_qs), qPrintable(said));
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()), QStringList());
    // Once the server answers again (lpstat waits for it), it has handled what it was sent while
    // stopped: no document of the statement reached it. A job it made from an unanswered
    // Create-Job holds no document and never prints.
    Run("lpstat", {"-o", queue_});
    QCOMPARE(output.JobDocuments(), QStringList());
    Run("cancel", {"-a", queue_});
    qInfo("the preview's print on a stopped server ended after %lld ms", took);
  }

  void aServerThatFailsWhileTheDocumentIsSentIssuesNothing_data() {
    QTest::addColumn<bool>("closes");
    QTest::newRow("the server goes away") << true;
    QTest::newRow("the server stops answering") << false;
  }

  // The print server takes the job and then, as the document begins, goes away or falls silent:
  // --print exits 5 and says why, nothing is filed, and the job is not left to print.
  void aServerThatFailsWhileTheDocumentIsSentIssuesNothing() {
    QFETCH(bool, closes);
    const VisitFolder visit;
    QueueOutput output;
    output.Clear();
    DocumentCuttingProxy proxy(closes);
    QVERIFY(proxy.Listening());
    QProcess print;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QStringLiteral("CUPS_SERVER"),
                     QStringLiteral("127.0.0.1:%1").arg(proxy.Port()));
    variables.insert(QStringLiteral("MEISAISHO_PRINT_TIMEOUT"), QStringLiteral("2"));
    print.setProcessEnvironment(variables);
    print.start(QStringLiteral(MEISAISHO_BINARY), {"--print", "--dir", visit.Path()});
    // The proxy forwards on this thread's event loop while the command runs.
    QTRY_VERIFY_WITH_TIMEOUT(print.state() == QProcess::NotRunning, 60000);
    const QString error = QString::fromUtf8(print.readAllStandardError());
    QVERIFY(proxy.Cut());
    QCOMPARE(print.exitCode(), 5);
    QVERIFY2(
        error.contains(closes ? u"送る途中で切れました"_qs : u"2 秒のうちに答えませんでした"_qs),
        qPrintable(error));
    QCOMPARE(print.readAllStandardOutput(), QByteArray());
    QCOMPARE(meisaisho::testing::ArchivedStatements(dataHome_->Archive()), QStringList());
    // The job the server made is cancelled again, so the part it holds can never print; a
    // server that stopped answering cannot be told.
    if (closes) {
      QCOMPARE(Run("lpstat", {"-W", "not-completed", "-o", queue_}).trimmed(), QString());
    }
    Run("cancel", {"-a", queue_});
  }

 private:
  struct PrintRun {
    int exitCode = -1;
    QString output;
    QString error;
  };
  static PrintRun PrintCommand(const QString& folder,
                               const QList<std::pair<QString, QString>>& environment = {},
                               const QStringList& options = {}) {
    QProcess print;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment)
      variables.insert(name, value);
    print.setProcessEnvironment(variables);
    print.start(QStringLiteral(MEISAISHO_BINARY),
                QStringList{"--print", "--dir", folder} + options);
    print.waitForFinished(60000);
    return {print.exitCode(), QString::fromUtf8(print.readAllStandardOutput()),
            QString::fromUtf8(print.readAllStandardError())};
  }

  void Destinations() {
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("ticked");
    const QString a4 = qEnvironmentVariable("MEISAISHO_CUPS_QUEUE_A4");
    const QString letter = qEnvironmentVariable("MEISAISHO_CUPS_QUEUE_LETTER");
    QTest::newRow("the JIS B5 queue as the default") << queue_ << false;
    QTest::newRow("the A4 queue ticked") << a4 << true;
    QTest::newRow("the A4 queue as the default") << a4 << false;
    QTest::newRow("the Letter queue ticked") << letter << true;
  }

  QString queue_;
  std::unique_ptr<meisaisho::testing::DataHome> dataHome_;
};

QTEST_MAIN(RealCupsTest)
#include "real_cups_test.moc"
