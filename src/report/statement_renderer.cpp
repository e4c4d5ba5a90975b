#include "report/statement_renderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "decoder/statement_sink.h"
#include "platform/fonts.h"
#include "report/report_layout.h"

namespace meisaisho {
namespace {

constexpr double kMmPerInch = 25.4;

double UsableBottomMm() {
  return kPageHeightMm - kMarginBottomMm;
}

// The memo area inside the detail band: from the memos' top to where the item-name memo, the one
// that stretches, ends.
double MemoTopMm() {
  return ReportItemNamed("ItemNameMemo").TopMm;
}
double MemoBottomPaddingMm() {
  const ReportItem& stretching = ReportItemNamed("ItemNameMemo");
  return BandOf(Band::Detail).HeightMm - (stretching.TopMm + stretching.HeightMm);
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

 private:
  double x_;
  double y_;
};

// A text as it fits its room: in the item's own size when it fits, else in the largest size
// down to the smallest allowed that fits, else in the smallest size cut with "…" at a
// character's boundary. A room of 0 leaves the text as laid out.
struct FittedText {
  QFont Font;
  QString Text;
  double DropUnits = 0;  // how far a smaller text moves down to keep the line's baseline
};

FittedText FitText(const QPainter& painter, const Millimetres& mm, const QString& text,
                   double pointSize, double roomMm) {
  FittedText fitted{ReportFont(pointSize), text};
  if (roomMm <= 0 || text.isEmpty()) return fitted;
  const double room = mm.X(roomMm);
  auto width = [&painter](const QFont& font, const QString& shown) {
    return QFontMetricsF(font, painter.device()).horizontalAdvance(shown);
  };
  const double natural = width(fitted.Font, text);
  if (natural <= room) return fitted;
  // Text width grows with the size: start from the proportional guess, then step down.
  double size = std::floor(pointSize * room / natural * 4.0) / 4.0;
  for (; size >= kSmallestPointSize; size -= 0.25) {
    const QFont font = ReportFont(size);
    if (width(font, text) <= room) return {font, text};
  }
  fitted.Font = ReportFont(kSmallestPointSize);
  fitted.Text = QFontMetricsF(fitted.Font, painter.device()).elidedText(text, Qt::ElideRight, room);
  return fitted;
}

FittedText FitTextOnBaseline(const QPainter& painter, const Millimetres& mm, const QString& text,
                             double pointSize, double roomMm) {
  FittedText fitted = FitText(painter, mm, text, pointSize, roomMm);
  fitted.DropUnits = QFontMetricsF(ReportFont(pointSize), painter.device()).ascent() -
                     QFontMetricsF(fitted.Font, painter.device()).ascent();
  return fitted;
}

void PaintLabel(QPainter& painter, const Millimetres& mm, const ReportItem& item, double bandTopMm,
                const QString& text) {
  const FittedText fitted = FitTextOnBaseline(painter, mm, text, item.PointSize, item.RoomMm);
  painter.setFont(fitted.Font);
  const double top = mm.Y(bandTopMm + item.TopMm) + fitted.DropUnits;
  const double big = kPageWidthMm;
  const QRectF area =
      item.AlignRight
          ? QRectF(mm.X(kMarginLeftMm + item.LeftMm + item.WidthMm - big), top, mm.X(big),
                   mm.Y(item.HeightMm * 2))
          : QRectF(mm.X(kMarginLeftMm + item.LeftMm), top,
                   mm.X(kPageWidthMm - kMarginLeftMm - item.LeftMm), mm.Y(item.HeightMm * 2));
  painter.drawText(
      area, (item.AlignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine,
      fitted.Text);
}

void PaintRule(QPainter& painter, const Millimetres& mm, const ReportItem& item, double bandTopMm,
               double heightMm) {
  painter.fillRect(QRectF(mm.X(kMarginLeftMm + item.LeftMm), mm.Y(bandTopMm + item.TopMm),
                          mm.X(item.WidthMm), mm.Y(heightMm)),
                   Qt::black);
}

void PaintMemo(QPainter& painter, const Millimetres& mm, const ReportItem& memo, double bandTopMm,
               const QStringList& lines, int first, int count, double lineHeightMm) {
  const double big = kPageWidthMm;  // memos size to their longest line: nothing is clipped
  for (int i = 0; i < count && first + i < lines.size(); ++i) {
    const FittedText fitted =
        FitTextOnBaseline(painter, mm, lines[first + i], memo.PointSize, memo.RoomMm);
    painter.setFont(fitted.Font);
    const double top = bandTopMm + memo.TopMm + i * lineHeightMm;
    const QRectF area = memo.AlignRight
                            ? QRectF(mm.X(kMarginLeftMm + memo.LeftMm + memo.WidthMm - big),
                                     mm.Y(top) + fitted.DropUnits, mm.X(big), mm.Y(lineHeightMm))
                            : QRectF(mm.X(kMarginLeftMm + memo.LeftMm),
                                     mm.Y(top) + fitted.DropUnits, mm.X(big), mm.Y(lineHeightMm));
    painter.drawText(
        area,
        (memo.AlignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine,
        fitted.Text);
  }
}

void PaintBand(QPainter& painter, const Millimetres& mm, Band band, double topMm,
               const ReportContent& content, PagePlace place = {}) {
  for (const ReportItem& item : ReportItems()) {
    if (item.InBand != band) continue;
    if (item.Kind == ItemKind::Rule) {
      PaintRule(painter, mm, item, topMm, item.HeightMm);
    } else if (item.Kind == ItemKind::Label) {
      PaintLabel(painter, mm, item, topMm, LabelText(content, item, place));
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
    PaintRule(painter, mm, ReportItemNamed("SummaryTopRule"),
              page.DetailTopMm + page.DetailHeightMm, ReportItemNamed("SummaryTopRule").HeightMm);
  }
}

// Lays the lines out on pages whose bands end no lower than bottomMm. Numbered pages carry their
// number in the foot below bottomMm, and those after the first start with the running head.
std::vector<PlannedPage> PlanPagesAbove(double bottomMm, bool numbered, int lineCount,
                                        double lineHeightMm) {
  const double title = BandOf(Band::Title).HeightMm;
  const double runningHead = BandOf(Band::RunningHead).HeightMm;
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
    page.HasRunningHead = numbered && !pages.empty();
    page.RunningHeadTopMm = kMarginTopMm;
    page.HasFoot = numbered;
    page.FootTopMm = bottomMm;
    page.HeaderTopMm = top;
    page.DetailTopMm = top + header;
    page.FirstLine = line;
    const double room = bottomMm - page.DetailTopMm;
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
    top = kMarginTopMm + (numbered ? runningHead : 0);
  }
}

}  // namespace

std::vector<PlannedPage> PlanPages(int lineCount, double lineHeightMm) {
  std::vector<PlannedPage> pages = PlanPagesAbove(UsableBottomMm(), false, lineCount, lineHeightMm);
  if (pages.size() == 1) return pages;
  // More than one page: every page keeps room at its foot for its number, so its lines end
  // higher, the first page's as the others'. The first page needs no running head: its title
  // names the patient just above the column header.
  return PlanPagesAbove(UsableBottomMm() - BandOf(Band::PageFoot).HeightMm, true, lineCount,
                        lineHeightMm);
}

bool PaintStatement(QPainter& painter, const ReportContent& content,
                    const std::function<bool()>& newPage) {
  const Millimetres mm(painter);
  painter.save();
  painter.setPen(Qt::black);
  const double lineHeightMm = kDetailLinePitchMm;
  const std::vector<PlannedPage> pages =
      PlanPages(static_cast<int>(content.Columns[kNameColumn].size()), lineHeightMm);
  bool ok = true;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0 && !newPage()) {
      ok = false;
      break;
    }
    const PlannedPage& page = pages[i];
    if (page.HasTitle) PaintBand(painter, mm, Band::Title, kMarginTopMm, content);
    if (page.HasRunningHead) {
      PaintBand(painter, mm, Band::RunningHead, page.RunningHeadTopMm, content);
    }
    PaintBand(painter, mm, Band::ColumnHeader, page.HeaderTopMm, content);
    PaintDetail(painter, mm, page, content, lineHeightMm);
    if (page.HasSummary) PaintBand(painter, mm, Band::Summary, page.SummaryTopMm, content);
    if (page.HasFoot) {
      const PagePlace place{static_cast<int>(i) + 1, static_cast<int>(pages.size())};
      PaintBand(painter, mm, Band::PageFoot, page.FootTopMm, content, place);
    }
  }
  painter.restore();
  return ok;
}

}  // namespace meisaisho
