#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include "statement/columns.h"
#include "window/grid_layout.h"
#include "window/statement_model.h"

namespace meisaisho {

// Paints a statement cell: the window background, then the text in the grid's font and colour.
// Section and item name stand top-left, 2 pixels in from the left and top edges, line breaks
// starting new lines; points and count stand on one line flush right 4 pixels inside the right
// edge, centred between 2 pixels below the top and the bottom. Selection is not shown; the
// current cell carries a focus frame while the grid has focus.
class StatementCellPainter : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

// The fixed header row: the button face with its text 2 pixels in from the left and top edges.
class StatementHeader : public QHeaderView {
 public:
  explicit StatementHeader(QWidget* parent = nullptr);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// The statement grid: 4 columns of 60 pixels, rows of 18, grid lines between all cells. Every
// statement cell is editable in place, ranges can be selected with the mouse, nothing can be
// resized or moved, Tab leaves the grid, and only a vertical scroll bar is shown.
class StatementGrid : public QTableView {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 18;

  explicit StatementGrid(StatementModel* model, QWidget* parent = nullptr);

  StatementModel* Statement() const { return model_; }
  // Column widths count the cell alone, as the grid lines are drawn beside the cells.
  void SetColumnWidth(int column, int pixels);
  int ColumnWidth(int column) const;
  // A cell being edited takes its editor's text now, as leaving the cell would.
  void CommitOpenEditor();

 protected:
  // A grid taller than the statement shows empty rows down to its foot.
  void resizeEvent(QResizeEvent* event) override;

 private:
  StatementModel* model_;
};

}  // namespace meisaisho
