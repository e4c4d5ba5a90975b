#include "report/statement_renderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/fonts.h"
#include "report/report_layout.h"

namespace meisaisho {
namespace {

constexpr double kMmPerInch = 25.4;

double UsableBottomMm() {
  return kPageHeightMm - kMarginBottomMm;
}

// The memo area inside the detail band: from the memos' top to where the section memo ends.
double MemoTopMm() {
  return ReportItemNamed("QRMemo1").TopMm;
}
double MemoBottomPaddingMm() {
  const ReportItem& tallest = ReportItemNamed("QRM4");
  return BandOf(Band::Detail).HeightMm - (tallest.TopMm + tallest.HeightMm);
}

int LinesFitting(double bandHeightMm, double lineHeightMm) {
  const double room = bandHeightMm - MemoTopMm() - MemoBottomPaddingMm();
  return std::max(0, static_cast<int>(std::floor(room / lineHeightMm + 1e-9)));
}

QFont ReportFont(double pointSize) {
  QFont font(kReportFontFamily);
  font.setPointSizeF(pointSize);
  return font;
}

// Millimetres to the painter's device units.
class Millimetres {
 public:
  explicit Millimetres(const QPainter& painter)
      : x_(painter.device()->logicalDpiX() / kMmPerInch),
        y_(painter.device()->logicalDpiY() / kMmPerInch) {}
  double X(double mm) const { return mm * x_; }
  double Y(double mm) const { return mm * y_; }
  double ToMmY(double units) const { return units / y_; }

 private:
  double x_;
  double y_;
};

void PaintLabel(QPainter& painter, const Millimetres& mm, const ReportItem& item, double bandTopMm,
                const QString& text) {
  painter.setFont(ReportFont(item.PointSize));
  const QRectF area(mm.X(kMarginLeftMm + item.LeftMm), mm.Y(bandTopMm + item.TopMm),
                    mm.X(kPageWidthMm - kMarginLeftMm - item.LeftMm), mm.Y(item.HeightMm * 2));
  painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void PaintRule(QPainter& painter, const Millimetres& mm, const ReportItem& item, double bandTopMm,
               double heightMm) {
  painter.fillRect(QRectF(mm.X(kMarginLeftMm + item.LeftMm), mm.Y(bandTopMm + item.TopMm),
                          mm.X(item.WidthMm), mm.Y(heightMm)),
                   Qt::black);
}

const QStringList& MemoLines(const ReportContent& content, const ReportItem& memo) {
  const std::string name = memo.Name;
  if (name == "QRM4") return content.Sections;
  if (name == "QRMemo1") return content.Names;
  if (name == "QRMemo2") return content.Points;
  return content.Counts;
}

void PaintMemo(QPainter& painter, const Millimetres& mm, const ReportItem& memo, double bandTopMm,
               const QStringList& lines, int first, int count, double lineHeightMm) {
  painter.setFont(ReportFont(memo.PointSize));
  const double big = kPageWidthMm;  // memos size to their longest line: nothing is clipped
  for (int i = 0; i < count && first + i < lines.size(); ++i) {
    const double top = bandTopMm + memo.TopMm + i * lineHeightMm;
    const QRectF area =
        memo.AlignRight
            ? QRectF(mm.X(kMarginLeftMm + memo.LeftMm + memo.WidthMm - big), mm.Y(top), mm.X(big),
                     mm.Y(lineHeightMm))
            : QRectF(mm.X(kMarginLeftMm + memo.LeftMm), mm.Y(top), mm.X(big), mm.Y(lineHeightMm));
    painter.drawText(
        area,
        (memo.AlignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine,
        lines[first + i]);
  }
}

void PaintBand(QPainter& painter, const Millimetres& mm, Band band, double topMm,
               const ReportContent& content) {
  for (const ReportItem& item : ReportItems()) {
    if (item.InBand != band) continue;
    if (item.Kind == ItemKind::Rule) {
      PaintRule(painter, mm, item, topMm, item.HeightMm);
    } else if (item.Kind == ItemKind::Label) {
      const auto found = content.Captions.find(item.Name);
      const QString text = item.Fixed != nullptr             ? QString::fromUtf16(item.Fixed)
                           : found != content.Captions.end() ? found->second
                                                             : QString();
      PaintLabel(painter, mm, item, topMm, text);
    }
  }
}

void PaintDetail(QPainter& painter, const Millimetres& mm, const PlannedPage& page,
                 const ReportContent& content, double lineHeightMm) {
  for (const ReportItem& item : ReportItems()) {
    if (item.InBand != Band::Detail) continue;
    if (item.Kind == ItemKind::Rule) {
      // The table's vertical rules run the whole band, however long it grew.
      PaintRule(painter, mm, item, page.DetailTopMm, page.DetailHeightMm);
    } else if (item.Kind == ItemKind::Memo) {
      PaintMemo(painter, mm, item, page.DetailTopMm, MemoLines(content, item), page.FirstLine,
                page.LineCount, lineHeightMm);
    }
  }
  if (!page.HasSummary) {
    // The table is closed at the page's end as the summary band's rule closes it at the last.
    PaintRule(painter, mm, ReportItemNamed("QRShape13"), page.DetailTopMm + page.DetailHeightMm,
              ReportItemNamed("QRShape13").HeightMm);
  }
}

}  // namespace

std::vector<PlannedPage> PlanPages(int lineCount, double lineHeightMm) {
  const double title = BandOf(Band::Title).HeightMm;
  const double header = BandOf(Band::ColumnHeader).HeightMm;
  const double detail = BandOf(Band::Detail).HeightMm;
  const double summary = BandOf(Band::Summary).HeightMm;

  std::vector<PlannedPage> pages;
  double top = kMarginTopMm + title;
  int line = 0;
  int remaining = lineCount;
  while (true) {
    PlannedPage page;
    page.HasTitle = pages.empty();
    page.HeaderTopMm = top;
    page.DetailTopMm = top + header;
    page.FirstLine = line;
    const double room = UsableBottomMm() - page.DetailTopMm;
    const double needed =
        std::max(detail, MemoTopMm() + remaining * lineHeightMm + MemoBottomPaddingMm());
    if (needed + summary <= room + 1e-9 || LinesFitting(room, lineHeightMm) == 0) {
      page.DetailHeightMm = needed;
      page.LineCount = remaining;
      page.HasSummary = true;
      page.SummaryTopMm = page.DetailTopMm + needed;
      pages.push_back(page);
      return pages;
    }
    // The rest does not fit with the summary: fill this page, keeping at least one line for the
    // last page, where the summary follows it.
    page.DetailHeightMm = room;
    page.LineCount = std::min(LinesFitting(room, lineHeightMm), remaining - 1);
    pages.push_back(page);
    line += page.LineCount;
    remaining -= page.LineCount;
    top = kMarginTopMm;
  }
}

bool PaintStatement(QPainter& painter, const ReportContent& content,
                    const std::function<bool()>& newPage) {
  const Millimetres mm(painter);
  painter.save();
  painter.setPen(Qt::black);
  const double lineHeightMm =
      mm.ToMmY(QFontMetricsF(ReportFont(kDetailPointSize), painter.device()).height());
  const std::vector<PlannedPage> pages =
      PlanPages(static_cast<int>(content.Names.size()), lineHeightMm);
  bool ok = true;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0 && !newPage()) {
      ok = false;
      break;
    }
    const PlannedPage& page = pages[i];
    if (page.HasTitle) PaintBand(painter, mm, Band::Title, kMarginTopMm, content);
    PaintBand(painter, mm, Band::ColumnHeader, page.HeaderTopMm, content);
    PaintDetail(painter, mm, page, content, lineHeightMm);
    if (page.HasSummary) PaintBand(painter, mm, Band::Summary, page.SummaryTopMm, content);
  }
  painter.restore();
  return ok;
}

}  // namespace meisaisho
