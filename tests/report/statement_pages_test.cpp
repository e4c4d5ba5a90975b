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

#include "statement/columns.h"
#include "platform/fonts.h"
#include "report/report_content.h"
#include "report/report_layout.h"
#include "report/statement_pdf.h"
#include "report/statement_renderer.h"
#include "support/pdf_text.h"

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

  // The item-name memo's 154.25 mm hold 39 lines at the form's pitch; one more continues the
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
    for (const PageWord& word : words) {
      QVERIFY2(word.Bottom <= meisaisho::kPageHeightMm - meisaisho::kMarginBottomMm + 0.01,
               qPrintable(word.Text + " runs into the bottom margin"));
    }
  }

  void everyPageNamesItsPatient_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::newRow("39 lines: one page") << 39 << 1;
    QTest::newRow("40 lines: two pages") << 40 << 2;
    QTest::newRow("56 lines: two pages") << 56 << 2;
    QTest::newRow("90 lines: the receipt just above the foot") << 90 << 2;
    QTest::newRow("91 lines: one line goes on with the receipt") << 91 << 3;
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
      QCOMPARE(FootText(on),
               pages == 1 ? QString() : QStringLiteral("%1 / %2").arg(page + 1).arg(pages));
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
    const PageWord* first = nullptr;
    for (const PageWord& word : words) {
      const QString start = word.Text.endsWith(u'…') ? word.Text.chopped(1) : word.Text;
      if (!start.isEmpty() && compact.startsWith(start)) {
        first = &word;
        break;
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
};

QTEST_MAIN(StatementPagesTest)
#include "statement_pages_test.moc"
