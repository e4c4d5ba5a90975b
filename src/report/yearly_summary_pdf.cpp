/*
 * Lays out the yearly payment statement in millimetres and paints it through a QPainter into a
 * PDF. CollectYearlyPage gathers the texts and takes over a summary counted beforehand;
 * YearlySummaryPdfBytes then runs PaintYearlyStatement with the PDF writer's newPage as the page
 * break. Each page gets the head and its slice of the visits, and the last one the totals.
 * PagePainter alone converts millimetres to device units, so the rest of the layout does not
 * depend on the resolution.
 */
#include "report/yearly_summary_pdf.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "platform/fonts.h"
#include "report/report_layout.h"
#include "report/statement_pdf.h"
#include "statement/units.h"

namespace meisaisho {
namespace {

// The page, in millimetres from the paper's corner, inside the statement's margins.
constexpr double kLeftMm = kMarginLeftMm;
constexpr double kRightMm = kPageWidthMm - kMarginRightMm;
constexpr double kTitleTopMm = kMarginTopMm + 4.0;
constexpr double kPatientTopMm = 30.0;
constexpr double kTableTopMm = 56.0;
constexpr double kLinePitchMm = 6.5;
constexpr double kFootTopMm = kPageHeightMm - kMarginBottomMm;
// The table's columns: the dates from their left edges, the amounts up to their right edges, the
// note from its left edge to the table's right.
constexpr double kDateLeftMm = kLeftMm + 1.0;
constexpr double kReceiptLeftMm = kLeftMm + 24.0;
constexpr double kDateWidthMm = 23.0;
// The amount columns are kept by their right edges; TableLine subtracts kAmountWidthMm for the
// left one, so this column runs from 73 - 22 = 51 mm to 73 mm right of kLeftMm.
constexpr double kCopayRightMm = kLeftMm + 73.0;
constexpr double kUninsuredRightMm = kLeftMm + 94.0;
constexpr double kBilledRightMm = kLeftMm + 118.0;
constexpr double kAmountWidthMm = 22.0;
constexpr double kNoteLeftMm = kLeftMm + 121.0;
// The lines below the last visit: a gap, the totals, up to three notes and the certification.
constexpr int kTailLines = 6;

QString Yen(long long yen) {
  return QString::fromStdString(FormatShown(Unit::Yen, yen));
}

// Needs a painter already active on a device, since the constructor reads the device's resolution,
// and one that outlives this object. One scale serves both axes: at 600 dpi a millimetre is 600 /
// 25.4, about 23.6 units.
class PagePainter {
 public:
  explicit PagePainter(QPainter& painter)
      : painter_(painter), perMm_(painter.device()->logicalDpiY() / 25.4) {}

  // A text in one line from its left edge, or up to its right edge, cut with "…" past the width.
  void Text(double leftMm, double topMm, double widthMm, double pointSize, const QString& text,
            Qt::Alignment align = Qt::AlignLeft, bool bold = false) {
    QFont font(ReportFontFace());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    painter_.setFont(font);
    const QRectF box(leftMm * perMm_, topMm * perMm_, widthMm * perMm_,
                     pointSize * kMmPerPoint * 1.4 * perMm_);
    // Measured for the paint device, not the screen, so the cut matches the width the text takes
    // on the page.
    const QString shown =
        QFontMetricsF(font, painter_.device()).elidedText(text, Qt::ElideRight, box.width());
    painter_.drawText(box, (align | Qt::AlignVCenter).toInt(), shown);
  }

  // widthMm is the line's thickness, downwards from topMm; the length is the table's full width.
  void Rule(double topMm, double widthMm = 0.26) {
    painter_.fillRect(
        QRectF(kLeftMm * perMm_, topMm * perMm_, (kRightMm - kLeftMm) * perMm_, widthMm * perMm_),
        Qt::black);
  }

 private:
  QPainter& painter_;
  double perMm_;
};

// One line of the table: the dates (or a label), the three amounts and the note.
struct TableRow {
  QString Date, Receipt, Copay, Uninsured, Billed, Note;
};

// An empty text leaves its column blank, so the same columns serve visits, header labels and
// totals. bold marks header and totals lines and also selects the note's size.
void TableLine(PagePainter& page, double topMm, const TableRow& row, bool bold = false) {
  constexpr double kPoint = 10.5;
  // The dates a little smaller: "2026/12/14" twice beside the amounts.
  page.Text(kDateLeftMm, topMm, kDateWidthMm, 10, row.Date, Qt::AlignLeft, bold);
  page.Text(kReceiptLeftMm, topMm, kDateWidthMm, 10, row.Receipt, Qt::AlignLeft, bold);
  page.Text(kCopayRightMm - kAmountWidthMm, topMm, kAmountWidthMm, kPoint, row.Copay,
            Qt::AlignRight, bold);
  page.Text(kUninsuredRightMm - kAmountWidthMm, topMm, kAmountWidthMm, kPoint, row.Uninsured,
            Qt::AlignRight, bold);
  page.Text(kBilledRightMm - kAmountWidthMm, topMm, kAmountWidthMm, kPoint, row.Billed,
            Qt::AlignRight, bold);
  // A visit's note is small beside its amounts; the header's label matches the other labels.
  page.Text(kNoteLeftMm, topMm, kRightMm - kNoteLeftMm, bold ? kPoint : 8.5, row.Note,
            Qt::AlignLeft, bold);
}

QString Basis(const YearlyPage& content) {
  return content.Basis == YearBasis::ReceiptDate
             ? QStringLiteral(u"%1年1月1日から12月31日までに領収した診療費 (領収日で集計)")
                   .arg(content.Year)
             : QStringLiteral(u"診療日が%1年中の診療費 (診療日で集計)").arg(content.Year);
}

// What every page shows above its visits: the title, the day made, the basis, the patient, the
// clinic, the column header.
void PaintHead(PagePainter& page, const YearlyPage& content) {
  const double width = kRightMm - kLeftMm;
  page.Text(kLeftMm, kTitleTopMm, width, 16, YearlyTitle(content.Year), Qt::AlignHCenter, true);
  page.Text(kLeftMm, kTitleTopMm + 9, width, 9,
            QStringLiteral(u"作成日 ") + content.Made.toString(QStringLiteral(u"yyyy年M月d日")),
            Qt::AlignRight);
  // Shares its line with the right-aligned date above; held to the left 70 % of the width to leave
  // the date room.
  page.Text(kLeftMm, kTitleTopMm + 9, width * 0.7, 9, Basis(content));
  const double half = width / 2;
  page.Text(kLeftMm, kPatientTopMm, half, 12, content.PatientName + QStringLiteral(u" 様"));
  page.Text(kLeftMm, kPatientTopMm + 7, half, 10,
            QStringLiteral(u"カルテ番号: ") + content.ChartNumber);
  page.Text(kLeftMm + half, kPatientTopMm, half, 11, content.ClinicName, Qt::AlignRight);
  page.Text(kLeftMm + half, kPatientTopMm + 6, half, 9, content.ClinicAddress, Qt::AlignRight);
  page.Text(kLeftMm + half, kPatientTopMm + 11, half, 9,
            QStringLiteral(u"TEL: ") + content.ClinicPhone, Qt::AlignRight);
  page.Rule(kTableTopMm - 0.8, 0.4);
  TableLine(page, kTableTopMm,
            {QStringLiteral(u"診療日"), QStringLiteral(u"領収日"), QStringLiteral(u"保険診療"),
             QStringLiteral(u"保険外"), QStringLiteral(u"領収金額"), QStringLiteral(u"備考")},
            true);
  // A second header line three quarters of a pitch down, at 56 + 4.875 mm, not bold. The rule
  // follows at 67.375 mm, just above the first visit line at 69 mm.
  TableLine(page, kTableTopMm + kLinePitchMm * 0.75,
            {{}, {}, QStringLiteral(u"(負担金額)"), {}, {}, {}});
  page.Rule(kTableTopMm + kLinePitchMm * 1.75);
}

// Falls back to the given text, so an amount that has no number still shows as text instead of a
// blank or a zero.
QString AmountShown(const std::optional<long long>& yen, const std::string& text) {
  return yen ? Yen(*yen) : QString::fromStdString(text);
}

TableRow VisitRow(const YearlyVisit& visit) {
  TableRow row;
  row.Date = QString::fromStdString(visit.VisitDate);
  row.Receipt = QString::fromStdString(visit.ReceiptDate);
  row.Copay = AmountShown(visit.Amounts.Copay, visit.CopayAmount);
  // This amount has no text to fall back on: without a number the cell stays empty.
  row.Uninsured = visit.Amounts.Uninsured ? Yen(*visit.Amounts.Uninsured) : QString();
  row.Billed = AmountShown(visit.Amounts.Billed, visit.BilledAmount);
  if (visit.Corrected) {
    row.Note = QStringLiteral(u"訂正 (前回 %1)")
                   .arg(AmountShown(visit.Earlier.Billed, visit.EarlierBilledAmount));
  }
  return row;
}

// The totals and the notes below the last visit, from the line at topMm.
void PaintTotals(PagePainter& page, const YearlySummary& summary, double topMm) {
  page.Rule(topMm + kLinePitchMm * 0.5, 0.4);
  // The totals start 0.7 pitch below topMm and up to four notes follow, one pitch each, so the
  // block ends 5.7 pitches down, within the six of kTailLines. Another note needs a larger
  // kTailLines.
  double top = topMm + kLinePitchMm * 0.7;
  TableLine(page, top,
            {QStringLiteral(u"合計"),
             {},
             Yen(summary.CopayTotal),
             Yen(summary.UninsuredTotal),
             Yen(summary.BilledTotal),
             {}},
            true);
  // Moves top down before drawing, so each call takes the next line and a note left out leaves no
  // gap.
  const auto note = [&page, &top](const QString& text) {
    top += kLinePitchMm;
    page.Text(kDateLeftMm, top, kRightMm - kDateLeftMm, 9, text);
  };
  note(QStringLiteral(u"※ 保険外の費用 (予防接種など) は、一般に医療費控除の対象になりません。"));
  if (summary.Corrected > 0) {
    note(
        QStringLiteral(u"※ 訂正: 金額を改めて発行し直した受診です。最後に発行した金額で数え、"
                       u"( ) 内に前回の領収金額を示します。"));
  }
  if (summary.LeftOut > 0) {
    note(
        QStringLiteral(u"※ 金額が数字でない受診 %1 件は合計に含めていません").arg(summary.LeftOut));
  }
  note(QStringLiteral(u"上記の金額を領収したことを証明します。"));
}

}  // namespace

QString YearlyTitle(int year) {
  return QStringLiteral(u"診療費支払証明書 (%1年分)").arg(year);
}

bool PaintYearlyStatement(QPainter& painter, const YearlyPage& content,
                          const std::function<bool()>& newPage) {
  PagePainter page(painter);
  const std::vector<YearlyVisit>& visits = content.Summary.Visits;
  const double firstLineMm = kTableTopMm + kLinePitchMm * 2.0;
  // An empty year takes a single page with the head and one sentence, without totals or
  // certification, and newPage is not called.
  if (visits.empty()) {
    PaintHead(page, content);
    page.Text(kDateLeftMm, firstLineMm + kLinePitchMm, kRightMm - kDateLeftMm, 11,
              QStringLiteral(u"この年の受診はありません"));
    return true;
  }
  const int lines = static_cast<int>(visits.size()) + kTailLines;
  // Rounds up, with the tail counted as lines: 18 visits give 24 lines and one page, 19 give 25
  // lines and two.
  const int pages = (lines + kYearlyLinesPerPage - 1) / kYearlyLinesPerPage;
  for (int number = 0; number < pages; ++number) {
    // The caller has already begun the first page. When a later one cannot be begun, painting
    // stops before the totals are drawn.
    if (number > 0 && !newPage()) return false;
    PaintHead(page, content);
    const std::size_t first = static_cast<std::size_t>(number) * kYearlyLinesPerPage;
    // The last page may hold no visits: with 19 visits its range runs from 24 to 19, the loop
    // below does nothing and the totals start at firstLineMm.
    const std::size_t end =
        std::min(visits.size(), first + static_cast<std::size_t>(kYearlyLinesPerPage));
    double top = firstLineMm;
    for (std::size_t i = first; i < end; ++i, top += kLinePitchMm)
      TableLine(page, top, VisitRow(visits[i]));
    if (number == pages - 1) PaintTotals(page, content.Summary, top);
    if (pages > 1) {
      page.Text(kLeftMm, kFootTopMm, kRightMm - kLeftMm, 9,
                QStringLiteral(u"%1 / %2").arg(number + 1).arg(pages), Qt::AlignHCenter);
    }
  }
  return true;
}

// Reads the clinic and the patient from the visit's fields as they stand at the call. The summary
// must already be counted for this year and basis; nothing here compares them.
YearlyPage CollectYearlyPage(const VisitDocument& visit, int year, YearBasis basis, QDate made,
                             YearlySummary summary) {
  YearlyPage page;
  page.Year = year;
  page.Basis = basis;
  page.Made = made;
  page.ClinicName = QString::fromStdString(visit.FieldText(Field::ClinicName));
  page.ClinicAddress = QString::fromStdString(visit.FieldText(Field::ClinicAddress));
  page.ClinicPhone = QString::fromStdString(visit.FieldText(Field::ClinicPhone));
  page.PatientName = QString::fromStdString(visit.FieldText(Field::PatientName));
  page.ChartNumber = QString::fromStdString(visit.FieldText(Field::ChartNumber));
  page.Summary = std::move(summary);
  return page;
}

std::optional<QByteArray> YearlySummaryPdfBytes(const YearlyPage& content) {
  return JisB5PdfBytes(
      YearlyTitle(content.Year), [&content](QPainter& painter, QPdfWriter& writer) {
        // A false from the writer passes through PaintYearlyStatement as its own result. The same
        // painter carries on after the break, so its PagePainter stays valid across pages.
        return PaintYearlyStatement(painter, content, [&writer] { return writer.newPage(); });
      });
}

AtomicWriteResult WriteYearlySummaryPdf(const std::filesystem::path& path, const YearlyPage& page) {
  return WritePdfFile(path, YearlySummaryPdfBytes(page));
}

}  // namespace meisaisho
