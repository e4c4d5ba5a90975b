/*
 * Paints the statement's cells and header row and sets up the table view that holds them. The cell
 * painter takes text and the edited mark from the model through data roles, the header asks it for
 * captions, and a resize tells it how many rows to offer. Sizes follow one convention: a section
 * is one pixel larger than its cell, and that pixel is the grid line, added when a size goes into
 * Qt and taken off when it comes back.
 */
#include "window/statement_grid.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "window/edit_marks.h"

namespace meisaisho {
namespace {

constexpr int kGridLine = 1;  // each cell is followed by one pixel of grid line
constexpr int kTextInset = 2;
constexpr int kRightInset = 4;

}  // namespace

void StatementCellPainter::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  const QRect cell = option.rect;
  // The view paints its cells with one painter, so the clip, pen and font set here are undone by
  // the restore at the end.
  painter->save();
  painter->setClipRect(cell);
  // A cell the user changed from what the load gave it is marked on the screen.
  const bool edited = index.data(StatementModel::EditedRole).toBool();
  painter->fillRect(cell, edited ? EditedTint(option.palette)
                                 : option.palette.color(QPalette::Active, QPalette::Base));
  // The text looks the same whether the window is active or not, and greys only while the grid
  // takes no edits (a 読み直し reading the files).
  const bool enabled = option.state & QStyle::State_Enabled;
  painter->setPen(
      option.palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  painter->setFont(option.font);

  const QString text = index.data(Qt::DisplayRole).toString();
  if (index.column() <= 1) {
    const QRect area(cell.left() + kTextInset, cell.top() + kTextInset, cell.width() - kTextInset,
                     cell.height() - kTextInset);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignTop, text);
  } else {
    // Both insets come off the width because the area already starts 2 pixels in: a cell 60 wide
    // at x = 100 gives an area from 102 to 155, leaving 156 to 159 free.
    const QRect area(cell.left() + kTextInset, cell.top() + kTextInset,
                     cell.width() - kTextInset - kRightInset, cell.height() - kTextInset);
    painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
  }

  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    // This copies the rectangle and state of the whole widget, so the cell's rectangle and the
    // extra state flag must be set after it.
    focus.initFrom(option.widget);
    // Styles draw the frame only after a focus change by keyboard; the current cell must show
    // however it became current, by a click or an arrow key too.
    focus.state |= QStyle::State_KeyboardFocusChange;
    focus.rect = cell;
    focus.backgroundColor = option.palette.color(QPalette::Base);
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
  }
  painter->restore();
}

StatementHeader::StatementHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(false);
  setSectionsMovable(false);
  setSectionResizeMode(QHeaderView::Fixed);
  setHighlightSections(false);
  setFixedHeight(StatementGrid::kRowHeight + kGridLine);
}

void StatementHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  painter->save();
  // The section's last pixel column and row are left for the lines: a section of 61 by 19 at the
  // origin has its face in 0 to 59 and 0 to 17, and its lines at x = 60 and y = 18.
  const QRect cell(rect.left(), rect.top(), rect.width() - kGridLine, rect.height() - kGridLine);
  painter->fillRect(cell, palette().color(QPalette::Button));
  painter->setPen(palette().color(QPalette::Mid));
  painter->drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
  painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
  painter->setPen(palette().color(QPalette::ButtonText));
  // The clip follows the lines because they lie outside the cell and would be cut off by it.
  painter->setClipRect(cell);
  const QString text = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : "";
  painter->drawText(cell.adjusted(kTextInset, kTextInset, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                    text);
  painter->restore();
}

StatementGrid::StatementGrid(StatementModel* model, QWidget* parent)
    : QTableView(parent), model_(model) {
  // The header goes in first, since the width settings below apply to whichever header is
  // installed.
  setHorizontalHeader(new StatementHeader(this));
  setModel(model);
  setItemDelegate(new StatementCellPainter(this));

  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A minimum of 1 keeps the sizes set here independent of the smallest section the style would
  // choose.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(kRowHeight + kGridLine);
  horizontalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth + kGridLine);

  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setTabKeyNavigation(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setShowGrid(true);
}

void StatementGrid::SetColumnWidth(int column, int pixels) {
  setColumnWidth(column, pixels + kGridLine);
}

int StatementGrid::ColumnWidth(int column) const {
  return columnWidth(column) - kGridLine;
}

void StatementGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  const int rowPitch = kRowHeight + kGridLine;
  // Rounds up so that a partly visible last row counts too: at a pitch of 19, a viewport 190 high
  // needs 10 rows and one 200 high needs 11. The viewport's height is used because it leaves out
  // the header and the frame.
  model_->SetLeastRows((viewport()->height() + rowPitch - 1) / rowPitch);
}

// Does nothing unless an editor is open on the current cell. The commit runs through the delegate
// into the model's setData, so the edit is reported like any other; it must come before the close,
// which gives the editor up. NoHint keeps the current cell where it is.
void StatementGrid::CommitOpenEditor() {
  if (state() != QAbstractItemView::EditingState) return;
  QWidget* editor = indexWidget(currentIndex());
  if (editor == nullptr) return;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

}  // namespace meisaisho
