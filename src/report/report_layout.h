#pragma once

#include <QString>
#include <span>

#include "statement/fields.h"

namespace meisaisho {

// The printed statement and receipt, laid out in millimetres on JIS B5 portrait paper. Every band,
// label, memo and rule of the page is one row of the tables in report_layout.cpp; the renderer
// only walks them.

inline constexpr double kPageWidthMm = 182.0;
inline constexpr double kPageHeightMm = 257.0;
inline constexpr double kMarginTopMm = 9.0;
inline constexpr double kMarginBottomMm = 14.0;
inline constexpr double kMarginLeftMm = 9.0;
inline constexpr double kMarginRightMm = 7.0;

// A statement of more than one page adds a running head above the column header of every page
// after the first, naming the patient as the first page's title does, and a foot with the page's
// number on every page.
enum class Band { Title, ColumnHeader, Detail, Summary, RunningHead, PageFoot };
inline constexpr int kBandCount = 6;

struct BandLayout {
  Band Kind;
  double HeightMm;
};

// Label: one line of text that sizes itself from its left edge. Memo: lines of text, one per
// statement line. Rule: a filled black rectangle (lines and 0.26 mm boxes alike print as rules).
enum class ItemKind { Label, Memo, Rule };

// Where an item's text comes from: a fixed text, a field of the visit (after a fixed prefix, as
// "Tel:", and before a fixed text, as "様"), a mark shown only on a reissued statement, the page's
// number among the statement's pages ("2 / 3"), or, for a memo, a column of the statement's rows.
// The receipt adds a part of the fee schedule's name and points (Column the part's index, in
// FeePart's order), and the costs outside the insurance: a caption shown only when there are any,
// and the cost's name (followed by Text) and amount. Rules have none.
struct TextSource {
  enum class From {
    Nothing,
    Fixed,
    Field,
    ReissueMark,
    PageNumber,
    Column,
    PartName,
    PartPoints,
    ExtraCostCaption,
    ExtraCostName,
    ExtraCostAmount,
  };
  From Kind = From::Nothing;
  const char16_t* Text = nullptr;  // the fixed text, or the prefix before the field's text
  Field FromField = Field::ChartNumber;
  int Column = 0;                   // a memo's statement column, or a part's index
  const char16_t* After = nullptr;  // a field's text is followed by this, as "様" by the name
};

constexpr TextSource FixedText(const char16_t* text) {
  return {TextSource::From::Fixed, text};
}
constexpr TextSource FieldText(Field field, const char16_t* prefix = u"",
                               const char16_t* after = nullptr) {
  return {TextSource::From::Field, prefix, field, 0, after};
}
constexpr TextSource ReissueText(const char16_t* text) {
  return {TextSource::From::ReissueMark, text};
}
constexpr TextSource PageNumberText() {
  return {TextSource::From::PageNumber};
}
constexpr TextSource ColumnLines(int column) {
  return {TextSource::From::Column, nullptr, Field::ChartNumber, column};
}
constexpr TextSource PartNameText(int part) {
  return {TextSource::From::PartName, nullptr, Field::ChartNumber, part};
}
constexpr TextSource PartPointsText(int part) {
  return {TextSource::From::PartPoints, nullptr, Field::ChartNumber, part};
}
constexpr TextSource ExtraCostCaptionText(const char16_t* text) {
  return {TextSource::From::ExtraCostCaption, text};
}
constexpr TextSource ExtraCostNameText(const char16_t* after) {
  return {TextSource::From::ExtraCostName, after};
}
constexpr TextSource ExtraCostAmountText() {
  return {TextSource::From::ExtraCostAmount};
}

// RoomMm is how wide a filled label's text or a memo's line may run before it would reach the
// next item on its line, a table rule or the page's margin; a longer text is drawn smaller (down
// to kSmallestPointSize) and only below that cut with "…". Fixed texts are laid out to fit.
// DepthMm, where the band is free below a label, is how far down from the label's top its text
// may run: a text that does not fit its room in one line at kSmallestOneLinePointSize takes a
// second line there before it is drawn smaller, and is cut only when two lines at
// kSmallestPointSize do not hold it. NoLargerThan names a label of the same band whose text this
// one is never drawn larger than, so that the clinic's address never outweighs its name.
struct ReportItem {
  const char* Name;
  Band InBand;
  ItemKind Kind;
  double LeftMm, TopMm, WidthMm, HeightMm;
  double PointSize;  // labels and memos
  TextSource Source;
  bool AlignRight = false;  // keep the right edge, at LeftMm + WidthMm
  double RoomMm = 0;        // filled labels and memos
  double DepthMm = 0;       // filled labels with free room below them
  const char* NoLargerThan = nullptr;
};

std::span<const BandLayout> ReportBands();
const BandLayout& BandOf(Band band);
std::span<const ReportItem> ReportItems();
const ReportItem& ReportItemNamed(const char* name);

// The report's font, its size in the detail band, and the rules' thickness.
inline constexpr double kDetailPointSize = 11.0;
inline constexpr double kRuleMm = 0.26;

// The memos' lines stand 1 em of their size apart, the height of a line of the form's mincho
// face (its ascent plus descent): 39 lines fill the item-name memo's 151.37 mm. The stand-in
// faces' own leading is larger, so the pitch is set, not taken from the font.
inline constexpr double kMmPerPoint = 25.4 / 72.0;
inline constexpr double kDetailLinePitchMm = kDetailPointSize * kMmPerPoint;

// The smallest size a text that does not fit its room is drawn at before it is cut, and the
// smallest a text with room for a second line is drawn at in one line.
inline constexpr double kSmallestPointSize = 6.0;
inline constexpr double kSmallestOneLinePointSize = 8.0;

}  // namespace meisaisho
