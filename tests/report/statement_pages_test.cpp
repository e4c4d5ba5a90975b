// The renderer's pages read back from a real PDF with poppler: how many statement lines a page
// holds with the receipt, and texts too long for their room drawn smaller or cut, never over
// their neighbours or past the margins.
#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/fonts.h"
#include "report/report_content.h"
#include "report/report_layout.h"
#include "report/statement_pdf.h"
#include "report/statement_renderer.h"
#include "report/yearly_summary_pdf.h"
#include "statement/columns.h"
#include "support/pdf_text.h"
#include "visit/points_check.h"
#include "visit/visit_document.h"

using meisaisho::Field;
using meisaisho::kCountColumn;
using meisaisho::kNameColumn;
using meisaisho::kPointsColumn;
using meisaisho::kTitleColumn;
using meisaisho::ReportContent;
using meisaisho::testing::Find;
using meisaisho::testing::PageCount;
using meisaisho::testing::PageWord;
using meisaisho::testing::WordsOf;

namespace {

constexpr double kMmPerPt = 25.4 / 72.0;

// The example's receipt and title, with lines item 1 to item N in the statement.
ReportContent StatementOf(int lines) {
  ReportContent content;
  const std::pair<Field, QString> fields[] = {
      {Field::ChartNumber, "0001234"},
      {Field::PatientName, u"山田　太郎"_qs},
      {Field::VisitDate, "2026/12/14"},
      {Field::TotalPoints, u"2635 点"_qs},
      {Field::CopayRatio, u"3割"_qs},
      {Field::CopayAmount, u"7910 円"_qs},
      {Field::BilledAmount, u"7910 円"_qs},
      {Field::Remarks, u"予防接種"_qs},
      {Field::ReceiptDate, "2026/12/14"},
      {Field::ClinicAddress, u"東京都世田谷区桜町1-2-3"_qs},
      {Field::ClinicName, u"さくら内科クリニック"_qs},
      {Field::ClinicPhone, "03-1234-5678"},
      {Field::ClinicFax, "03-1234-5679"},
  };
  for (const auto& [field, text] : fields)
    content.Fields[static_cast<std::size_t>(field)] = text;
  for (int i = 1; i <= lines; ++i) {
    content.Columns[kTitleColumn] << (i == 1 ? u"基本"_qs : QString());
    content.Columns[kNameColumn] << QStringLiteral("item%1").arg(i);
    content.Columns[kPointsColumn] << QString::number(10 * i);
    content.Columns[kCountColumn] << QStringLiteral("1");
  }
  return content;
}

// The content as the PDF command writes it.
bool WritePdf(const QString& path, const ReportContent& content) {
  return static_cast<bool>(
      meisaisho::WriteStatementPdf(QFile::encodeName(path).toStdString(), content));
}

QList<PageWord> OnPage(const QList<PageWord>& words, int page) {
  QList<PageWord> on;
  for (const PageWord& word : words) {
    if (word.Page == page) on << word;
  }
  return on;
}

// The first word that holds the text: poppler joins a label to a text drawn close after it.
const PageWord* Holding(const QList<PageWord>& words, const QString& text) {
  for (const PageWord& word : words) {
    if (word.Text.contains(text)) return &word;
  }
  return nullptr;
}

// The words in the page's foot, from left to right.
QString FootText(const QList<PageWord>& page) {
  const double footTop = meisaisho::kPageHeightMm - meisaisho::kMarginBottomMm -
                         meisaisho::BandOf(meisaisho::Band::PageFoot).HeightMm;
  QList<PageWord> foot;
  for (const PageWord& word : page) {
    if (word.Top >= footTop) foot << word;
  }
  std::sort(foot.begin(), foot.end(),
            [](const PageWord& a, const PageWord& b) { return a.Left < b.Left; });
  QStringList texts;
  for (const PageWord& word : foot)
    texts << word.Text;
  return texts.join(u' ');
}

// How a text measures against a label's room, as the PDF's texts are measured.
class LabelRoom {
 public:
  explicit LabelRoom(const char* item)
      : room_(meisaisho::ReportItemNamed(item).RoomMm / 25.4 * meisaisho::kPdfResolution) {
    buffer_.open(QIODevice::WriteOnly);
    writer_.setResolution(meisaisho::kPdfResolution);
  }
  bool Holds(double pointSize, const QString& text) {
    QFont font(meisaisho::kReportFontFamily);
    font.setPointSizeF(pointSize);
    return QFontMetricsF(font, &writer_).horizontalAdvance(text) <= room_;
  }

 private:
  double room_;
  QBuffer buffer_;
  QPdfWriter writer_{&buffer_};
};

// A text that fits the label's room at the smallest size and at no larger step of the sizes
// tried: the start, then digits. Nothing when none does.
QString FittingOnlyAtTheSmallestSize(const char* item, QString text) {
  LabelRoom room(item);
  while (room.Holds(meisaisho::kSmallestPointSize + 0.25, text))
    text += QString::number(text.size() % 10);
  return room.Holds(meisaisho::kSmallestPointSize, text) ? text : QString();
}

// The start, and then the character as often as it takes for the text no longer to fit the
// label's room in one line at the smallest size a text with room below it is drawn at in one.
QString NeedingASecondLine(const char* item, QString text, QChar more) {
  LabelRoom room(item);
  while (room.Holds(meisaisho::kSmallestOneLinePointSize, text))
    text += more;
  return text;
}

// What is wrong with the words of one page: a word past a margin, or two words overprinting each
// other. Nothing when all is well.
QString LayoutFault(const QList<PageWord>& page) {
  for (qsizetype i = 0; i < page.size(); ++i) {
    const PageWord& a = page[i];
    if (a.Left < meisaisho::kMarginLeftMm - 0.01 ||
        a.Right > meisaisho::kPageWidthMm - meisaisho::kMarginRightMm + 0.01 ||
        a.Top < meisaisho::kMarginTopMm - 0.01 ||
        a.Bottom > meisaisho::kPageHeightMm - meisaisho::kMarginBottomMm + 0.01) {
      return a.Text + " passes a margin";
    }
    for (qsizetype j = i + 1; j < page.size(); ++j) {
      const PageWord& b = page[j];
      const bool overlap = a.Left < b.Right - 0.05 && b.Left < a.Right - 0.05 &&
                           a.Top < b.Bottom - 0.05 && b.Top < a.Bottom - 0.05;
      if (overlap) return a.Text + " overprints " + b.Text;
    }
  }
  return {};
}

// A statement row of the document: its section title (on a section's first row), item name,
// points and count.
struct DocumentRow {
  QString Title, Name, Points, Count;
};

// A visit as the window holds it: the example's fields, these rows and remarks, the copay and the
// billed amount.
meisaisho::VisitDocument DocumentOf(const QList<DocumentRow>& rows, const QString& totalPoints,
                                    const QString& remarks = {},
                                    const QString& copay = u"7910 円"_qs,
                                    const QString& billed = u"7910 円"_qs) {
  meisaisho::VisitDocument document;
  const ReportContent example = StatementOf(0);
  for (int field = 0; field < meisaisho::kFieldCount; ++field) {
    document.SetFieldText(static_cast<Field>(field),
                          example.Fields[static_cast<std::size_t>(field)].toStdString());
  }
  document.SetFieldText(Field::TotalPoints, totalPoints.toStdString());
  document.SetFieldText(Field::Remarks, remarks.toStdString());
  document.SetFieldText(Field::CopayAmount, copay.toStdString());
  document.SetFieldText(Field::BilledAmount, billed.toStdString());
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    document.SetCell(kTitleColumn, row, rows[i].Title.toStdString());
    document.SetCell(kNameColumn, row, rows[i].Name.toStdString());
    document.SetCell(kPointsColumn, row, rows[i].Points.toStdString());
    document.SetCell(kCountColumn, row, rows[i].Count.toStdString());
  }
  return document;
}

// The words on the line of a word, right of it, from left to right, joined by blanks.
QString RightOf(const QList<PageWord>& words, const PageWord& at) {
  QList<PageWord> line;
  for (const PageWord& word : words) {
    if (word.Page == at.Page && std::abs(word.Bottom - at.Bottom) < 1.5 &&
        word.Left >= at.Right - 0.1 && &word != &at)
      line << word;
  }
  std::sort(line.begin(), line.end(),
            [](const PageWord& a, const PageWord& b) { return a.Left < b.Left; });
  QStringList texts;
  for (const PageWord& word : line)
    texts << word.Text;
  return texts.join(u' ');
}

// The text in the receipt's cell of a part, below its name: the words under the name within the
// cell's width, joined by blanks.
QString PartCell(const QList<PageWord>& words, const PageWord& name) {
  const double cellLeft = name.Left - 1.0;
  const double cellRight = cellLeft + (164.31 - 0.26) / 10.0;
  QList<PageWord> under;
  for (const PageWord& word : words) {
    if (word.Page == name.Page && word.Top > name.Bottom - 0.05 && word.Top < name.Bottom + 3.0 &&
        word.Left >= cellLeft && word.Right <= cellRight)
      under << word;
  }
  std::sort(under.begin(), under.end(),
            [](const PageWord& a, const PageWord& b) { return a.Left < b.Left; });
  QStringList texts;
  for (const PageWord& word : under)
    texts << word.Text;
  return texts.join(u' ');
}

}  // namespace

class StatementPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    meisaisho::InstallFontSubstitutions();
    QVERIFY2(
        QProcess::execute(QStringLiteral("sh"), {"-c", "command -v pdftotext >/dev/null"}) == 0,
        "pdftotext (poppler-utils) is missing");
  }

  // However many visits, the totals and the certifying line stand on the last page, inside it:
  // poppler reads no text that lies off the page. Around one page's worth the count of pages
  // must reckon with the lines below the visits.
  void aYearlyStatementKeepsItsTotalsOnItsLastPage() {
    for (int visits = meisaisho::kYearlyLinesPerPage - 8;
         visits <= meisaisho::kYearlyLinesPerPage + 2; ++visits) {
      meisaisho::YearlyPage page;
      page.Year = 2026;
      page.Made = QDate(2026, 12, 18);
      page.ClinicName = QStringLiteral(u"さくら内科クリニック");
      page.PatientName = QStringLiteral(u"佐藤　花子");
      page.ChartNumber = QStringLiteral("0001234");
      for (int day = 1; day <= visits; ++day) {
        meisaisho::YearlyVisit visit;
        visit.VisitDate = QStringLiteral("2026/01/%1").arg(day, 2, 10, QChar(u'0')).toStdString();
        visit.ReceiptDate = visit.VisitDate;
        visit.CopayAmount = visit.BilledAmount = "100 円";
        visit.Amounts = {100, 0, 100};
        page.Summary.Visits.push_back(visit);
      }
      page.Summary.CopayTotal = page.Summary.BilledTotal = 100LL * visits;
      const std::optional<QByteArray> pdf = meisaisho::YearlySummaryPdfBytes(page);
      QVERIFY(pdf.has_value());
      const QString text = meisaisho::testing::PdfTextOf(*pdf).remove(u' ');
      const QString total = QStringLiteral(u"合計") + QString::number(100 * visits) + u'円';
      QVERIFY2(text.contains(total),
               qPrintable(QStringLiteral("%1 visits: no totals").arg(visits)));
      QVERIFY2(text.contains(QStringLiteral("2026/01/%1").arg(visits, 2, 10, QChar(u'0'))),
               qPrintable(QStringLiteral("%1 visits: the last visit is missing").arg(visits)));
      // The certifying line ends above the page's foot, inside its margins.
      QTemporaryDir dir;
      const QString file = dir.filePath(QStringLiteral("yearly.pdf"));
      QFile written(file);
      QVERIFY(written.open(QIODevice::WriteOnly) && written.write(*pdf) == pdf->size());
      written.close();
      const QList<PageWord> words = WordsOf(file);
      const PageWord* certifying = Holding(words, QStringLiteral(u"上記の金額を領収したことを"));
      QVERIFY2(certifying != nullptr,
               qPrintable(QStringLiteral("%1 visits: no certifying line").arg(visits)));
      QVERIFY2(certifying->Bottom <= meisaisho::kPageHeightMm - meisaisho::kMarginBottomMm,
               qPrintable(QStringLiteral("%1 visits: the certifying line ends at %2 mm")
                              .arg(visits)
                              .arg(certifying->Bottom)));
    }
  }

  void linesThatFitTheFirstPageWithTheReceipt_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastOnFirstPage");
    QTest::newRow("39 lines: one page") << 39 << 1 << 39;
    QTest::newRow("40 lines: two pages") << 40 << 2 << 39;
    // The first page of many, without the receipt, runs down to the foot with its number:
    // 203.31 mm below the column header, 49 lines after the memo's paddings.
    QTest::newRow("56 lines: the first page full") << 56 << 2 << 49;
    // The first page could hold 49 lines without the receipt, but keeps one for the last page.
    QTest::newRow("50 lines: one kept for the receipt") << 50 << 2 << 49;
  }

  // The item-name memo's 151.37 mm hold 39 lines at the form's pitch; one more continues the
  // statement on a second page, where the receipt follows the last line and at least one line
  // stands with it.
  void linesThatFitTheFirstPageWithTheReceipt() {
    QFETCH(int, lines);
    QFETCH(int, pages);
    QFETCH(int, lastOnFirstPage);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("statement.pdf"));
    QVERIFY(WritePdf(pdf, StatementOf(lines)));
    const QList<PageWord> words = WordsOf(pdf);
    QCOMPARE(PageCount(words), pages);
    const PageWord* lastOfFirst = Find(words, QStringLiteral("item%1").arg(lastOnFirstPage));
    QVERIFY(lastOfFirst != nullptr);
    QCOMPARE(lastOfFirst->Page, 0);
    if (lastOnFirstPage < lines) {
      const PageWord* firstOfSecond =
          Find(words, QStringLiteral("item%1").arg(lastOnFirstPage + 1));
      QVERIFY(firstOfSecond != nullptr);
      QCOMPARE(firstOfSecond->Page, 1);
    }
    const PageWord* last = Find(words, QStringLiteral("item%1").arg(lines));
    const PageWord* receipt = Find(words, u"上記領収致しました"_qs);
    const PageWord* clinic = Find(words, u"さくら内科クリニック"_qs);
    QVERIFY(last != nullptr && receipt != nullptr && clinic != nullptr);
    QCOMPARE(receipt->Page, pages - 1);
    QCOMPARE(last->Page, pages - 1);
    QVERIFY(receipt->Top > last->Bottom);
    // The whole receipt, its parts and stamp's box included, follows on the last page.
    for (const QString& text : {u"初・再診料"_qs, u"保険"_qs, u"領収金額："_qs, u"領収印"_qs}) {
      const PageWord* part = Find(words, text);
      QVERIFY2(part != nullptr && part->Page == pages - 1 && part->Top > last->Bottom,
               qPrintable(text + " is not below the last line"));
    }
    for (int page = 0; page < pages; ++page) {
      const QString fault = LayoutFault(OnPage(words, page));
      QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
  }

  void everyPageNamesItsPatient_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::newRow("39 lines: one page") << 39 << 1;
    QTest::newRow("40 lines: two pages") << 40 << 2;
    QTest::newRow("56 lines: two pages") << 56 << 2;
    QTest::newRow("89 lines: the receipt just above the foot") << 89 << 2;
    QTest::newRow("90 lines: one line goes on with the receipt") << 90 << 3;
    QTest::newRow("120 lines: a full page between") << 120 << 3;
  }

  // Every page of a statement of more than one page names the patient above its column header,
  // the first in its title, the others in the running head, and carries "n / N" at its foot; a
  // statement of one page has no number. Nothing overprints or passes a margin.
  void everyPageNamesItsPatient() {
    QFETCH(int, lines);
    QFETCH(int, pages);
    ReportContent content = StatementOf(lines);
    // Not the receipt's date, which could stand in for it on the last page.
    content.Fields[static_cast<std::size_t>(Field::VisitDate)] = QStringLiteral("2026/12/11");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("statement.pdf"));
    QVERIFY(WritePdf(pdf, content));
    const QList<PageWord> words = WordsOf(pdf);
    QCOMPARE(PageCount(words), pages);
    for (int page = 0; page < pages; ++page) {
      const QList<PageWord> on = OnPage(words, page);
      const PageWord* header = Find(on, u"項目名"_qs);
      QVERIFY(header != nullptr);
      for (const QString& text : {u"0001234"_qs, u"山田"_qs, u"太郎"_qs, u"2026/12/11"_qs}) {
        const PageWord* found = Holding(on, text);
        QVERIFY2(found != nullptr && found->Bottom <= header->Top,
                 qPrintable(QStringLiteral("page %1 does not name %2 above its header")
                                .arg(page + 1)
                                .arg(text)));
      }
      // A single page's receipt may reach down where a page's number would stand.
      if (pages == 1) {
        QVERIFY(!FootText(on).split(u' ').contains(u"/"_qs));
      } else {
        QCOMPARE(FootText(on), QStringLiteral("%1 / %2").arg(page + 1).arg(pages));
      }
      const QString fault = LayoutFault(on);
      QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
  }

  void longTextsNeverOverprint_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");      // else it may be cut with "…"
    QTest::addColumn<double>("leastPt");  // the smallest size it may be drawn at, if pinned
    // Each within what its field holds: the address 58 bytes and the clinic's name 48 bytes of
    // Shift-JIS, the patient's name as long as the host writes it. Two lines at the smallest size
    // hold the address, the clinic's name and the patient's name whole.
    QTest::newRow("address") << "ClinicAddress"
                             << u"東京都世田谷区桜町一丁目二番三号さくら医療モール四階西"_qs
                                u"側"_qs
                             << true << 8.0;
    QTest::newRow("clinic name") << "ClinicName"
                                 << u"医療法人社団さくら会さくら内科循環器内科クリニック"_qs << true
                                 << 8.0;
    QTest::newRow("patient name") << "PatientName" << u"長谷川原　左衛門之助太郎兵衛"_qs << true
                                  << 8.0;
    QTest::newRow("chart number") << "ChartNumber"
                                  << "12345678901234567890" << false << 0.0;
    QTest::newRow("remarks") << "Remarks"
                             << u"インフルエンザ予防接種　3700円　肺炎球菌ワクチン　4000円"_qs
                             << false << 0.0;
    QTest::newRow("points") << "PointsMemo"
                            << "1234567890123" << false << 0.0;
    QTest::newRow("item name") << "ItemNameMemo"
                               << u"在宅自己注射指導管理料（月27回以下）在宅自己注射指導管理料"
                                  u"（月27回以下）在宅"_qs
                               << false << 0.0;
    // Texts that do not fit one line at 8 pt and take a second line rather than shrink: the
    // longest address, a long clinic's name, a patient's name too long for the title's line.
    QTest::newRow("address, 58 bytes")
        << "ClinicAddress" << u"東京都千代田区霞が関一丁目二番三号中央合同庁舎第五号館九階"_qs
        << true << 8.0;
    QTest::newRow("clinic name, 20 characters")
        << "ClinicName" << u"医療法人社団さくら会さくら内科クリニック"_qs << true << 8.0;
    QTest::newRow("patient name in two lines")
        << "PatientName" << u"長谷川原　左衛門之助太郎兵衛之丞右京"_qs << true << 8.0;
    // Just too long for one line: the two lines must still end within the band, above the
    // column header's rule, at whatever size they take.
    QTest::newRow("patient name just past one line")
        << "PatientName" << NeedingASecondLine("PatientName", u"長谷川原　"_qs, u'左') << true
        << 8.0;
    // Longer than two lines hold at the smallest size: cut at the end of the second.
    QTest::newRow("address past two lines")
        << "ClinicAddress"
        << u"東京都千代田区霞が関一丁目二番三号中央合同庁舎第五号館九階東側"
           u"東京都千代田区霞が関一丁目二番三号中央合同庁舎第五号館九階西側"_qs
        << false << 0.0;
    const QString smallest = FittingOnlyAtTheSmallestSize("Remarks", u"予防接種"_qs);
    QVERIFY2(!smallest.isEmpty(), "no text fits the remarks' room only at the smallest size");
    QTest::newRow("remarks that fit only at the smallest size")
        << "Remarks" << smallest << true << 0.0;
  }

  // A text longer than its room is drawn smaller; one with free room below it takes a second line
  // before it is drawn smaller than 8 pt; only below the smallest size is it cut with "…" at a
  // character. No box touches another and none passes the margins.
  void longTextsNeverOverprint() {
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QFETCH(double, leastPt);
    ReportContent content = StatementOf(3);
    const meisaisho::ReportItem& placed = meisaisho::ReportItemNamed(qPrintable(item));
    if (placed.Kind == meisaisho::ItemKind::Memo) {
      content.Columns[static_cast<std::size_t>(placed.Source.Column)][1] = text;
    } else {
      content.Fields[static_cast<std::size_t>(placed.Source.FromField)] = text;
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("statement.pdf"));
    QVERIFY(WritePdf(pdf, content));
    const QList<PageWord> words = WordsOf(pdf);
    QCOMPARE(PageCount(words), 1);

    // The text is whole, or cut with "…" after a whole character of it. Blanks split words.
    const QString compact = QString(text).remove(u' ').remove(u'\u3000');
    // The word that begins it: the longest that does, as a short word elsewhere ("1") may too.
    const PageWord* first = nullptr;
    qsizetype firstLength = 0;
    for (const PageWord& word : words) {
      const QString start = word.Text.endsWith(u'…') ? word.Text.chopped(1) : word.Text;
      if (!start.isEmpty() && compact.startsWith(start) && start.size() > firstLength) {
        first = &word;
        firstLength = start.size();
      }
    }
    QVERIFY2(first != nullptr, "the text is not on the page");
    // Its lines: the first word's, and for a label with room below it the next, 1 em of the
    // drawn size lower; a label's words stay within its room.
    const double roomEnd = placed.Kind == meisaisho::ItemKind::Memo
                               ? meisaisho::kPageWidthMm
                               : meisaisho::kMarginLeftMm + placed.LeftMm + placed.RoomMm + 0.05;
    const double pitch = first->Bottom - first->Top;
    QString printed;
    double drawnMm = meisaisho::kPageHeightMm;  // the smallest word's height: 1 em of its size
    for (int at = 0; at < (placed.DepthMm > 0 ? 2 : 1); ++at) {
      QList<PageWord> line;
      for (const PageWord& word : words) {
        if (std::abs(word.Top - (first->Top + at * pitch)) < 1.0 &&
            word.Left >= first->Left - 0.05 && word.Right <= roomEnd) {
          line << word;
        }
      }
      std::sort(line.begin(), line.end(),
                [](const PageWord& a, const PageWord& b) { return a.Left < b.Left; });
      for (const PageWord& word : line) {
        if (printed == compact || printed.endsWith(u'…')) break;
        printed += word.Text;
        drawnMm = std::min(drawnMm, word.Bottom - word.Top);
      }
    }
    // A second line stays in the free room below the label, inside its band: never down on the
    // rule or the text below.
    if (placed.DepthMm > 0) {
      const double bandTop =
          placed.InBand == meisaisho::Band::Title
              ? meisaisho::kMarginTopMm
              : meisaisho::PlanPages(3, meisaisho::kDetailLinePitchMm).back().SummaryTopMm;
      const double lowest = bandTop + placed.TopMm + placed.DepthMm;
      for (const PageWord& word : words) {
        if (std::abs(word.Top - (first->Top + pitch)) < 1.0 && word.Left >= first->Left - 0.05 &&
            word.Right <= roomEnd) {
          QVERIFY2(word.Bottom <= lowest + 0.05,
                   qPrintable(QStringLiteral("%1 ends at %2 mm, below its room's end at %3 mm")
                                  .arg(word.Text)
                                  .arg(word.Bottom)
                                  .arg(lowest)));
        }
      }
    }
    const bool printedWhole = printed == compact;
    const bool cut = printed.endsWith(u'…') && compact.startsWith(printed.chopped(1));
    QVERIFY2(printedWhole || (!whole && cut), qPrintable(QStringLiteral("printed as ") + printed));
    if (leastPt > 0) {
      QVERIFY2(drawnMm >= leastPt * kMmPerPt - 0.01,
               qPrintable(QStringLiteral("drawn at %1 pt").arg(drawnMm / kMmPerPt)));
    }

    const QString fault = LayoutFault(words);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
  }

  void theReceiptShowsThePointsOfEachPart_data() {
    QTest::addColumn<QList<DocumentRow>>("rows");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("cells");  // by part, in the receipt's order
    QTest::newRow("every section")
        << QList<DocumentRow>{{u"基本"_qs, u"再診料"_qs, "73", "1"},
                              {{}, u"外来管理加算"_qs, "52", ""},
                              {u"指導管理"_qs, u"特定疾患療養管理料"_qs, "225", "1"},
                              {u"在宅"_qs, u"在宅自己注射指導管理料"_qs, "650", "1"},
                              {u"処方"_qs, u"処方料"_qs, "42", "1"},
                              {{}, u"ロキソプロフェン"_qs, "5", "7"},
                              {u"注射"_qs, u"静脈内注射"_qs, "37", "2"},
                              {u"処置"_qs, u"消炎鎮痛等処置"_qs, "35", "1"},
                              {u"手術"_qs, u"創傷処理"_qs, "530", "1"},
                              {u"検査"_qs, u"尿一般"_qs, "26", "2"},
                              {u"画像診断"_qs, u"胸部単純撮影"_qs, "287", "1"},
                              {u"その他"_qs, u"療養費同意書交付料"_qs, "100", "1"}}
        << u"2180 点"_qs
        << QStringList{u"125 点"_qs, u"225 点"_qs, u"650 点"_qs, u"77 点"_qs,  u"74 点"_qs,
                       u"35 点"_qs,  u"530 点"_qs, u"52 点"_qs,  u"287 点"_qs, u"100 点"_qs};
    // A part without rows shows 0; rows that do not make the total are printed as they add up.
    QTest::newRow("two sections, off the total")
        << QList<DocumentRow>{{u"基本"_qs, u"初診料"_qs, "288", "1"},
                              {u"検査"_qs, u"尿一般"_qs, "26", "1"}}
        << u"400 点"_qs
        << QStringList{u"288 点"_qs, u"0 点"_qs, u"0 点"_qs,  u"0 点"_qs, u"0 点"_qs,
                       u"0 点"_qs,   u"0 点"_qs, u"26 点"_qs, u"0 点"_qs, u"0 点"_qs};
  }

  // The receipt names each part of the fee schedule with its points, added up from the statement's
  // sections as the points check adds them; on a statement that adds up they make 合計点数.
  void theReceiptShowsThePointsOfEachPart() {
    QFETCH(QList<DocumentRow>, rows);
    QFETCH(QString, total);
    QFETCH(QStringList, cells);
    const meisaisho::VisitDocument document = DocumentOf(rows, total);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("statement.pdf"));
    QVERIFY(WritePdf(pdf, meisaisho::CollectReportContent(document)));
    const QList<PageWord> words = WordsOf(pdf);
    QCOMPARE(PageCount(words), 1);
    const PageWord* caption = Find(words, u"合計点数："_qs);
    QVERIFY(caption != nullptr);
    const PageWord* lastLine = Find(words, rows.back().Name);
    QVERIFY(lastLine != nullptr);
    long long sum = 0;
    for (std::size_t part = 0; part < meisaisho::kFeePartCount; ++part) {
      const QString name =
          QString::fromUtf8(meisaisho::FeePartName(static_cast<meisaisho::FeePart>(part)));
      const PageWord* at = nullptr;
      for (const PageWord& word : words) {
        if (word.Text == name && word.Top > lastLine->Bottom) at = &word;  // not a section's title
      }
      QVERIFY2(at != nullptr, qPrintable(name + " is not on the receipt"));
      QVERIFY2(at->Bottom <= caption->Top, qPrintable(name + " is not above 合計点数"));
      const QString cell = PartCell(words, *at);
      QCOMPARE(cell, cells.at(static_cast<qsizetype>(part)));
      sum += cell.section(u' ', 0, 0).toLongLong();
    }
    const bool addsUp = meisaisho::CheckPoints(document).Difference() == 0;
    QCOMPARE(sum == RightOf(words, *caption).section(u' ', 0, 0).toLongLong(), addsUp);
    const QString fault = LayoutFault(words);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
  }

  void costsOutsideTheInsuranceStandApart_data() {
    QTest::addColumn<QString>("remarks");
    QTest::addColumn<QString>("copay");
    QTest::addColumn<QString>("billed");
    QTest::addColumn<QString>("extra");  // the 保険外 line right of its caption; empty: none
    QTest::newRow("a fee chosen") << u"インフルエンザ予防接種　3700円"_qs << u"7910 円"_qs
                                  << u"11610 円"_qs << u"インフルエンザ予防接種： 3700 円"_qs;
    QTest::newRow("a fee typed") << u"肺炎球菌ワクチン 4000円"_qs << u"0 円"_qs << u"4000 円"_qs
                                 << u"肺炎球菌ワクチン： 4000 円"_qs;
    QTest::newRow("remarks without a fee")
        << u"予防接種"_qs << u"7910 円"_qs << u"7910 円"_qs << QString();
    QTest::newRow("no remarks") << QString() << u"7910 円"_qs << u"7910 円"_qs << QString();
  }

  // The insured costs and those outside the insurance stand apart: 保険 with the total points,
  // the ratio and the copay; 保険外 with each cost's name and amount, only when there is one; and
  // 領収金額, the billed amount, their sum.
  void costsOutsideTheInsuranceStandApart() {
    QFETCH(QString, remarks);
    QFETCH(QString, copay);
    QFETCH(QString, billed);
    QFETCH(QString, extra);
    const meisaisho::VisitDocument document =
        DocumentOf({{u"基本"_qs, u"再診料"_qs, "73", "1"}}, u"73 点"_qs, remarks, copay, billed);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("statement.pdf"));
    QVERIFY(WritePdf(pdf, meisaisho::CollectReportContent(document)));
    const QList<PageWord> words = WordsOf(pdf);
    const PageWord* insured = Find(words, u"保険"_qs);
    const PageWord* copayCaption = Find(words, u"負担金額："_qs);
    const PageWord* billedCaption = Find(words, u"領収金額："_qs);
    QVERIFY(insured != nullptr && copayCaption != nullptr && billedCaption != nullptr);
    QCOMPARE(RightOf(words, *insured).section(u' ', 0, 0), u"合計点数："_qs);
    QCOMPARE(RightOf(words, *copayCaption), copay);
    QCOMPARE(RightOf(words, *billedCaption).section(u' ', 0, 1), billed);

    // Nothing stands between the insured line and the received amount but the 保険外 line.
    QStringList between;
    for (const PageWord& word : words) {
      if (word.Top > insured->Bottom - 0.05 && word.Bottom < billedCaption->Top + 0.05)
        between << word.Text;
    }
    const PageWord* uninsured = Find(words, u"保険外"_qs);
    if (extra.isEmpty()) {
      QVERIFY2(between.isEmpty(), qPrintable(between.join(u' ')));
      return;
    }
    QVERIFY(uninsured != nullptr);
    QVERIFY(uninsured->Top > insured->Bottom && uninsured->Bottom < billedCaption->Top);
    QCOMPARE(RightOf(words, *uninsured), extra);
    // The cost's amount stands under the copay's, and the two make what was received.
    const QString amount = extra.section(u' ', -2, -2);
    const PageWord* amountWord = nullptr;
    for (const PageWord& word : words) {
      if (word.Text == amount && std::abs(word.Bottom - uninsured->Bottom) < 1.5)
        amountWord = &word;
    }
    const PageWord* copayWord = nullptr;
    for (const PageWord& word : words) {
      if (std::abs(word.Bottom - copayCaption->Bottom) < 1.5 && word.Left > copayCaption->Left &&
          (copayWord == nullptr || word.Left < copayWord->Left))
        copayWord = &word;
    }
    QVERIFY(amountWord != nullptr && copayWord != nullptr);
    QVERIFY(std::abs(amountWord->Left - copayWord->Left) < 1.0);
    QCOMPARE(copay.section(u' ', 0, 0).toLongLong() + amount.toLongLong(),
             billed.section(u' ', 0, 0).toLongLong());
    const QString fault = LayoutFault(words);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
  }

  // The title addresses the patient with "様" after the name, before the visit date's caption; the
  // receipt ends with the box for the receipt's stamp, right of the clinic and below everything
  // else of the receipt.
  void thePatientIsAddressedAndTheReceiptEndsWithTheStampsBox() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("statement.pdf"));
    QVERIFY(WritePdf(pdf, StatementOf(3)));
    const QList<PageWord> words = WordsOf(pdf);
    const PageWord* name = Find(words, u"太郎"_qs);
    const PageWord* honorific = Find(words, u"様"_qs);
    const PageWord* visitDate = Holding(words, u"受診日："_qs);
    QVERIFY(name != nullptr && honorific != nullptr && visitDate != nullptr);
    QCOMPARE(RightOf(words, *name).section(u' ', 0, 0), u"様"_qs);
    QVERIFY(honorific->Right < visitDate->Left);

    const PageWord* stamp = Find(words, u"領収印"_qs);
    const PageWord* tax = Holding(words, u"消費税"_qs);
    const PageWord* fax = Holding(words, u"Fax:"_qs);
    const PageWord* clinic = Find(words, u"さくら内科クリニック"_qs);
    QVERIFY(stamp != nullptr && tax != nullptr && fax != nullptr && clinic != nullptr);
    QVERIFY(stamp->Top > tax->Bottom);
    QVERIFY(stamp->Left > fax->Right && stamp->Left > clinic->Right);
    QVERIFY(stamp->Right <= meisaisho::kMarginLeftMm + 164.57 + 0.01);
    const QString fault = LayoutFault(words);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
  }

  void theClinicsNameStandsOnItsOwnLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<double>("namePt");  // the size the name keeps
    QTest::newRow("30 bytes") << u"医療法人社団さくら会さくら内科"_qs
                              << u"東京都世田谷区桜町1-2-3"_qs << 14.0;
    QTest::newRow("42 bytes") << u"医療法人社団さくら会さくら内科循環器科医院"_qs
                              << u"東京都世田谷区桜町1-2-3"_qs << 12.0;
    // A name longer than its line at the address's size: the address is drawn no larger.
    QTest::newRow("longer than the address")
        << u"医療法人社団さくら会さくら内科循環器内科消化器内科小児科クリニック"_qs
        << u"東京都千代田区霞が関一丁目二番三号中央合同庁舎第五号館九階"_qs << 8.0;
  }

  // The clinic's name has a line of its own above the address, is never drawn smaller than the
  // address, and never touches it.
  void theClinicsNameStandsOnItsOwnLine() {
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(double, namePt);
    ReportContent content = StatementOf(3);
    content.Fields[static_cast<std::size_t>(Field::ClinicName)] = name;
    content.Fields[static_cast<std::size_t>(Field::ClinicAddress)] = address;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("statement.pdf"));
    QVERIFY(WritePdf(pdf, content));
    const QList<PageWord> words = WordsOf(pdf);
    const PageWord* nameWord = Find(words, name);
    const PageWord* addressWord = Find(words, address);
    QVERIFY2(nameWord != nullptr, "the name is not on the page whole, in one line");
    QVERIFY2(addressWord != nullptr, "the address is not on the page whole, in one line");
    QCOMPARE(RightOf(words, *nameWord), QString());
    const double nameHeight = nameWord->Bottom - nameWord->Top;
    QVERIFY2(nameHeight >= addressWord->Bottom - addressWord->Top - 0.01,
             qPrintable(QStringLiteral("name %1 mm, address %2 mm")
                            .arg(nameHeight)
                            .arg(addressWord->Bottom - addressWord->Top)));
    QVERIFY2(nameHeight >= namePt * kMmPerPt - 0.01,
             qPrintable(QStringLiteral("name drawn at %1 pt").arg(nameHeight / kMmPerPt)));
    QVERIFY(nameWord->Bottom + 0.3 <= addressWord->Top);
    const QString fault = LayoutFault(words);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
  }
};

QTEST_MAIN(StatementPagesTest)
#include "statement_pages_test.moc"
