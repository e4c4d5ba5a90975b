#include "report/yearly_summary_pdf.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "platform/fonts.h"
#include "report/report_layout.h"
#include "report/statement_pdf.h"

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
// The right edges of the amount columns; the visit date starts at the table's left.
constexpr double kDateLeftMm = kLeftMm + 4.0;
constexpr double kCopayRightMm = 88.0;
constexpr double kOtherRightMm = 132.0;
constexpr double kBilledRightMm = kRightMm - 4.0;
// The lines below the last visit: a gap, the totals, the note.
constexpr int kTailLines = 3;

QString Yen(long long yen) {
  return QString::number(yen) + QStringLiteral(u" 円");
}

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
    const QString shown =
        QFontMetricsF(font, painter_.device()).elidedText(text, Qt::ElideRight, box.width());
    painter_.drawText(box, (align | Qt::AlignVCenter).toInt(), shown);
  }

  void Rule(double topMm, double widthMm = 0.26) {
    painter_.fillRect(
        QRectF(kLeftMm * perMm_, topMm * perMm_, (kRightMm - kLeftMm) * perMm_, widthMm * perMm_),
        Qt::black);
  }

 private:
  QPainter& painter_;
  double perMm_;
};

// One line of the table: the date (or a label) and the three amounts.
void TableLine(PagePainter& page, double topMm, const QString& date, const QString& copay,
               const QString& other, const QString& billed, bool bold = false) {
  constexpr double kPoint = 10.5;
  constexpr double kAmountWidthMm = 38.0;
  page.Text(kDateLeftMm, topMm, kCopayRightMm - kAmountWidthMm - kDateLeftMm - 2.0, kPoint, date,
            Qt::AlignLeft, bold);
  page.Text(kCopayRightMm - kAmountWidthMm, topMm, kAmountWidthMm, kPoint, copay, Qt::AlignRight,
            bold);
  page.Text(kOtherRightMm - kAmountWidthMm, topMm, kAmountWidthMm, kPoint, other, Qt::AlignRight,
            bold);
  page.Text(kBilledRightMm - kAmountWidthMm, topMm, kAmountWidthMm, kPoint, billed, Qt::AlignRight,
            bold);
}

// What every page shows above its visits: the title, the patient, the clinic, the column header.
void PaintHead(PagePainter& page, const YearlyPage& content) {
  const double width = kRightMm - kLeftMm;
  page.Text(kLeftMm, kTitleTopMm, width, 16,
            QStringLiteral(u"医療費の領収額のお知らせ (%1年)").arg(content.Year), Qt::AlignHCenter,
            true);
  const double half = width / 2;
  page.Text(kLeftMm, kPatientTopMm, half, 12, content.PatientName + QStringLiteral(u" 様"));
  page.Text(kLeftMm, kPatientTopMm + 7, half, 10,
            QStringLiteral(u"カルテ番号: ") + content.ChartNumber);
  page.Text(kLeftMm + half, kPatientTopMm, half, 11, content.ClinicName, Qt::AlignRight);
  page.Text(kLeftMm + half, kPatientTopMm + 6, half, 9, content.ClinicAddress, Qt::AlignRight);
  page.Text(kLeftMm + half, kPatientTopMm + 11, half, 9,
            QStringLiteral(u"TEL: ") + content.ClinicPhone, Qt::AlignRight);
  page.Rule(kTableTopMm - 0.8, 0.4);
  TableLine(page, kTableTopMm, QStringLiteral(u"診療日"), QStringLiteral(u"負担金額"),
            QStringLiteral(u"その他の費用"), QStringLiteral(u"請求金額"), true);
  page.Rule(kTableTopMm + kLinePitchMm);
}

// The totals and the note below the last visit, from the line at topMm.
void PaintTotals(PagePainter& page, const YearlySummary& summary, double topMm) {
  page.Rule(topMm + kLinePitchMm * 0.5, 0.4);
  const double totalsTop = topMm + kLinePitchMm * 0.7;
  TableLine(page, totalsTop, QStringLiteral(u"合計"), Yen(summary.CopayTotal),
            Yen(summary.OtherTotal), Yen(summary.BilledTotal), true);
  if (summary.LeftOut > 0) {
    page.Text(
        kDateLeftMm, totalsTop + kLinePitchMm, kRightMm - kDateLeftMm, 9,
        QStringLiteral(u"※ 金額が数字でない受診 %1 件は合計に含めていません").arg(summary.LeftOut));
  }
}

bool PaintPages(QPainter& painter, QPdfWriter& writer, const YearlyPage& content) {
  PagePainter page(painter);
  const std::vector<YearlyVisit>& visits = content.Summary.Visits;
  const double firstLineMm = kTableTopMm + kLinePitchMm * 1.3;
  if (visits.empty()) {
    PaintHead(page, content);
    page.Text(kDateLeftMm, firstLineMm + kLinePitchMm, kRightMm - kDateLeftMm, 11,
              QStringLiteral(u"この年の受診はありません"));
    return true;
  }
  const int lines = static_cast<int>(visits.size()) + kTailLines;
  const int pages = (lines + kYearlyLinesPerPage - 1) / kYearlyLinesPerPage;
  for (int number = 0; number < pages; ++number) {
    if (number > 0 && !writer.newPage()) return false;
    PaintHead(page, content);
    const std::size_t first = static_cast<std::size_t>(number) * kYearlyLinesPerPage;
    const std::size_t end =
        std::min(visits.size(), first + static_cast<std::size_t>(kYearlyLinesPerPage));
    double top = firstLineMm;
    for (std::size_t i = first; i < end; ++i, top += kLinePitchMm) {
      const YearlyVisit& visit = visits[i];
      const auto amount = [](const std::optional<long long>& yen, const std::string& text) {
        return yen ? Yen(*yen) : QString::fromStdString(text);
      };
      TableLine(page, top, QString::fromStdString(visit.VisitDate),
                amount(visit.CopayYen, visit.CopayAmount),
                visit.OtherYen ? Yen(*visit.OtherYen) : QString(),
                amount(visit.BilledYen, visit.BilledAmount));
    }
    if (number == pages - 1) PaintTotals(page, content.Summary, top);
    if (pages > 1) {
      page.Text(kLeftMm, kFootTopMm, kRightMm - kLeftMm, 9,
                QStringLiteral(u"%1 / %2").arg(number + 1).arg(pages), Qt::AlignHCenter);
    }
  }
  return true;
}

}  // namespace

YearlyPage CollectYearlyPage(const VisitDocument& visit, int year, YearlySummary summary) {
  YearlyPage page;
  page.Year = year;
  page.ClinicName = QString::fromStdString(visit.FieldText(Field::ClinicName));
  page.ClinicAddress = QString::fromStdString(visit.FieldText(Field::ClinicAddress));
  page.ClinicPhone = QString::fromStdString(visit.FieldText(Field::ClinicPhone));
  page.PatientName = QString::fromStdString(visit.FieldText(Field::PatientName));
  page.ChartNumber = QString::fromStdString(visit.FieldText(Field::ChartNumber));
  page.Summary = std::move(summary);
  return page;
}

std::optional<QByteArray> YearlySummaryPdfBytes(const YearlyPage& content) {
  return JisB5PdfBytes(QStringLiteral(u"医療費の領収額のお知らせ (%1年)").arg(content.Year),
                       [&content](QPainter& painter, QPdfWriter& writer) {
                         return PaintPages(painter, writer, content);
                       });
}

AtomicWriteResult WriteYearlySummaryPdf(const std::filesystem::path& path, const YearlyPage& page) {
  return WritePdfFile(path, YearlySummaryPdfBytes(page));
}

}  // namespace meisaisho
