/*
 * Presents the visit document to the grid as a Qt table without keeping any text of its own. Reads
 * and writes go straight to the document, which must outlive the model. A user's edit enters
 * through setData, which writes by way of SetCell, so typed and programmatic changes notify the
 * views alike. Rows below the document's last exist only as a count, and changes in the number of
 * rows are announced to the views around the step that makes them.
 */
#include "window/statement_model.h"

#include <algorithm>

#include "visit/visit_document.h"
#include "window/edit_marks.h"
#include "window/grid_layout.h"

namespace meisaisho {
namespace {

// Grid row 0 is the header; the document's rows follow it, and the model's rows are the document's.
constexpr int kHeaderRows = 1;

// Row 0 would give -1, so callers deal with the header before they convert.
constexpr int DocumentRow(int gridRow) {
  return gridRow - kHeaderRows;
}

}  // namespace

StatementModel::StatementModel(VisitDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {}

QString StatementModel::Cell(int column, int gridRow) const {
  if (gridRow < kHeaderRows)
    return QString::fromUtf8(GridColumnHeader(column, document_.StatementGridSetUp()));
  return QString::fromStdString(document_.Cell(column, DocumentRow(gridRow)));
}

int StatementModel::GridRowCount() const {
  return kHeaderRows + document_.RowCount();
}

void StatementModel::SetCell(int column, int gridRow, const QString& text) {
  // The header is the grid's own, not the document's: it takes no text.
  if (column < 0 || column >= kColumnCount || gridRow < kHeaderRows) return;
  const int row = DocumentRow(gridRow);
  // Only a row beyond those already offered is an insertion; writing into an empty filler row
  // leaves the count as it was. With 5 rows offered, a write to row 7 announces rows 5 to 7, so
  // the document must have 8 rows when the insertion ends.
  if (row >= rowCount()) {
    beginInsertRows({}, rowCount(), row);
    document_.SetCell(column, row, text.toStdString());
    endInsertRows();
  } else {
    document_.SetCell(column, row, text.toStdString());
  }
  // Made after any insertion, because index() gives an invalid index for a row that does not exist
  // yet.
  const QModelIndex changed = index(row, column);
  emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole, EditedRole, Qt::ToolTipRole});
}

// The document has already changed when this is called, so nothing stands between the two reset
// calls; they make the views drop their indexes and read again. The captions are announced as
// well, since they depend on whether the grid is set up.
void StatementModel::Reload() {
  beginResetModel();
  endResetModel();
  emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

void StatementModel::SetLeastRows(int rows) {
  const int before = rowCount();
  // The count never falls below the document's rows, so a removal takes filler rows only. With 5
  // document rows and 8 offered, asking for 10 inserts rows 8 and 9; asking for 3 then removes 5
  // to 9.
  const int after = std::max(document_.RowCount(), rows);
  if (after > before) {
    beginInsertRows({}, before, after - 1);
    leastRows_ = rows;
    endInsertRows();
  } else if (after < before) {
    beginRemoveRows({}, after, before - 1);
    leastRows_ = rows;
    endRemoveRows();
  } else {
    // Kept even when the count stays the same, as it decides the count once the document becomes
    // shorter.
    leastRows_ = rows;
  }
}

int StatementModel::StatementEnd() const {
  return kHeaderRows + document_.StatementEnd();
}

int StatementModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : std::max(document_.RowCount(), leastRows_);
}

int StatementModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant StatementModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int column = index.column();
  const int row = index.row();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QString::fromStdString(document_.Cell(column, row));
    // Compared afresh on each request, so typing the loaded text back clears the mark.
    case EditedRole: return document_.Cell(column, row) != document_.LoadedCell(column, row);
    case Qt::ToolTipRole:
      if (document_.Cell(column, row) == document_.LoadedCell(column, row)) return {};
      return PlainToolTip(
          LoadedValueTip(QString::fromStdString(document_.LoadedCell(column, row))));
    default: return {};
  }
}

bool StatementModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const int column = index.column();
  const int row = index.row();
  const int gridRow = kHeaderRows + row;
  // Copied before the write and compared with what the document holds afterwards, so committing an
  // unchanged text succeeds without being reported as an edit.
  const std::string before = document_.Cell(column, row);
  SetCell(column, gridRow, value.toString());
  const std::string after = document_.Cell(column, row);
  if (UserEdited && before != after) UserEdited(column, gridRow, before, after);
  return true;
}

Qt::ItemFlags StatementModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant StatementModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return Cell(section, 0);
}

}  // namespace meisaisho
