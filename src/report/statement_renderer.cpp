#include "report/statement_renderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "statement/columns.h"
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
  QFont font(ReportFontFace());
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
// down to the smallest allowed in one line that fits. An item with depth below it then takes a
// second line, in the largest size that fits the room and the depth. Else the text is drawn in
// the smallest size, cut with "…" at a character's boundary at the end of its last line. A room of
// 0 leaves the text as laid out.
struct FittedText {
  QFont Font;
  QStringList Lines;     // one, or two where the text took a second line
  double DropUnits = 0;  // how far a smaller text moves down to keep its first line's baseline
};

// Lines stand 1 em of their size apart, as the memos' lines do.
double LinePitchUnits(const Millimetres& mm, const QFont& font) {
  return mm.Y(font.pointSizeF() * kMmPerPoint);
}

// Where the text's lines start when it is broken to the room: where Unicode lets a line break
// (between Japanese characters, after a blank, never before a closing bracket or "。"), or inside
// a word longer than the room.
QList<int> LineStarts(const QPainter& painter, const QFont& font, const QString& text,
                      double room) {
  QTextLayout layout(text, font, painter.device());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QList<int> starts;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(room);
    starts << line.textStart();
  }
  layout.endLayout();
  return starts;
}

FittedText FitText(const QPainter& painter, const Millimetres& mm, const QString& text,
                   double pointSize, double roomMm, double depthMm) {
  FittedText fitted{ReportFont(pointSize), {text}};
  if (roomMm <= 0 || text.isEmpty()) return fitted;
  const double room = mm.X(roomMm);
  auto width = [&painter](const QFont& font, const QString& shown) {
    return QFontMetricsF(font, painter.device()).horizontalAdvance(shown);
  };
  const double natural = width(fitted.Font, text);
  if (natural <= room) return fitted;
  const QFont smallest = ReportFont(kSmallestPointSize);
  const QFontMetricsF smallestMetrics(smallest, painter.device());
  // Two lines keep the first on the laid-out baseline; the second line's descent must end within
  // the depth.
  const double ascent = QFontMetricsF(fitted.Font, painter.device()).ascent();
  auto deepEnough = [&](const QFont& font) {
    return ascent + LinePitchUnits(mm, font) + QFontMetricsF(font, painter.device()).descent() <=
           mm.Y(depthMm);
  };
  const bool secondLine = depthMm > 0 && deepEnough(smallest);

  // Text width grows with the size: start from the proportional guess, then step down.
  double size = std::floor(pointSize * room / natural * 4.0) / 4.0;
  for (; size >= (secondLine ? kSmallestOneLinePointSize : kSmallestPointSize); size -= 0.25) {
    const QFont font = ReportFont(size);
    if (width(font, text) <= room) return {font, {text}};
  }
  if (secondLine) {
    auto linesFrom = [&text](const QList<int>& starts) {
      QStringList lines;
      for (qsizetype i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] : static_cast<int>(text.size());
        lines << text.mid(starts[i], end - starts[i]).trimmed();
      }
      return lines;
    };
    for (size = pointSize; size >= kSmallestPointSize; size -= 0.25) {
      const QFont font = ReportFont(size);
      if (!deepEnough(font)) continue;
      const QStringList lines = linesFrom(LineStarts(painter, font, text, room));
      if (lines.size() <= 2 && std::all_of(lines.begin(), lines.end(), [&](const QString& line) {
            return width(font, line) <= room;
          })) {
        return {font, lines};
      }
    }
    const QList<int> starts = LineStarts(painter, smallest, text, room);
    if (starts.size() > 1) {
      const QString first = linesFrom(starts).front();
      const QString rest = text.mid(starts[1]).trimmed();
      return {smallest, {first, smallestMetrics.elidedText(rest, Qt::ElideRight, room)}};
    }
  }
  return {smallest, {smallestMetrics.elidedText(text, Qt::ElideRight, room)}};
}

// The text fitted from at most largestPointSize down, its first line on the baseline the item's
// own size gives it.
FittedText FitTextOnBaseline(const QPainter& painter, const Millimetres& mm, const QString& text,
                             double pointSize, double roomMm, double depthMm = 0,
                             double largestPointSize = 0) {
  FittedText fitted = FitText(
      painter, mm, text, largestPointSize > 0 ? std::min(pointSize, largestPointSize) : pointSize,
      roomMm, depthMm);
  fitted.DropUnits = QFontMetricsF(ReportFont(pointSize), painter.device()).ascent() -
                     QFontMetricsF(fitted.Font, painter.device()).ascent();
  return fitted;
}

void PaintLabel(QPainter& painter, const Millimetres& mm, const ReportItem& item, double bandTopMm,
                const QString& text, double largestPointSize = 0) {
  const FittedText fitted = FitTextOnBaseline(painter, mm, text, item.PointSize, item.RoomMm,
                                              item.DepthMm, largestPointSize);
  painter.setFont(fitted.Font);
  const double big = kPageWidthMm;
  for (qsizetype i = 0; i < fitted.Lines.size(); ++i) {
    const double top = mm.Y(bandTopMm + item.TopMm) + fitted.DropUnits +
                       static_cast<double>(i) * LinePitchUnits(mm, fitted.Font);
    const QRectF area =
        item.AlignRight
            ? QRectF(mm.X(kMarginLeftMm + item.LeftMm + item.WidthMm - big), top, mm.X(big),
                     mm.Y(item.HeightMm * 2))
            : QRectF(mm.X(kMarginLeftMm + item.LeftMm), top,
                     mm.X(kPageWidthMm - kMarginLeftMm - item.LeftMm), mm.Y(item.HeightMm * 2));
    painter.drawText(
        area,
        (item.AlignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine,
        fitted.Lines[i]);
  }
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
        fitted.Lines.front());
  }
}

void PaintBand(QPainter& painter, const Millimetres& mm, Band band, double topMm,
               const ReportContent& content, PagePlace place = {}) {
  for (const ReportItem& item : ReportItems()) {
    if (item.InBand != band) continue;
    if (item.Kind == ItemKind::Rule) {
      PaintRule(painter, mm, item, topMm, item.HeightMm);
    } else if (item.Kind == ItemKind::Label) {
      double largest = 0;
      if (item.NoLargerThan != nullptr) {
        const ReportItem& other = ReportItemNamed(item.NoLargerThan);
        largest = FitText(painter, mm, LabelText(content, other, place), other.PointSize,
                          other.RoomMm, other.DepthMm)
                      .Font.pointSizeF();
      }
      PaintLabel(painter, mm, item, topMm, LabelText(content, item, place), largest);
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
