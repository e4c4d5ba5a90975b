#include "window/statement_model.h"

#include <algorithm>

#include "statement/columns.h"
#include "visit/visit_document.h"
#include "window/edit_marks.h"
#include "window/grid_layout.h"

namespace meisaisho {

StatementModel::StatementModel(VisitDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {}

QString StatementModel::Cell(int column, int gridRow) const {
  if (gridRow < kFirstStatementRow)
    return QString::fromUtf8(GridColumnHeader(column, document_.StatementGridSetUp()));
  return QString::fromStdString(document_.Cell(column, gridRow));
}

int StatementModel::GridRowCount() const {
  return document_.RowCount();
}

void StatementModel::SetCell(int column, int gridRow, const QString& text) {
  // The header is the grid's own, not the document's: it takes no text.
  if (column < 0 || column >= kColumnCount || gridRow < kFirstStatementRow) return;
  if (gridRow - kFirstStatementRow >= rowCount()) {
    beginInsertRows({}, rowCount(), gridRow - kFirstStatementRow);
    document_.SetCell(column, gridRow, text.toStdString());
    endInsertRows();
  } else {
    document_.SetCell(column, gridRow, text.toStdString());
  }
  const QModelIndex changed = index(gridRow - kFirstStatementRow, column);
  emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole, EditedRole, Qt::ToolTipRole});
}

void StatementModel::Reload() {
  beginResetModel();
  endResetModel();
  emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

void StatementModel::SetLeastRows(int rows) {
  const int before = rowCount();
  const int after = std::max(GridRowCount() - kFirstStatementRow, rows);
  if (after > before) {
    beginInsertRows({}, before, after - 1);
    leastRows_ = rows;
    endInsertRows();
  } else if (after < before) {
    beginRemoveRows({}, after, before - 1);
    leastRows_ = rows;
    endRemoveRows();
  } else {
    leastRows_ = rows;
  }
}

int StatementModel::StatementEnd() const {
  return document_.StatementEnd();
}

int StatementModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(GridRowCount() - kFirstStatementRow, leastRows_);
}

int StatementModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant StatementModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int column = index.column();
  const int gridRow = index.row() + kFirstStatementRow;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return Cell(column, gridRow);
    case EditedRole:
      return document_.Cell(column, gridRow) != document_.LoadedCell(column, gridRow);
    case Qt::ToolTipRole:
      if (document_.Cell(column, gridRow) == document_.LoadedCell(column, gridRow)) return {};
      return PlainToolTip(
          LoadedValueTip(QString::fromStdString(document_.LoadedCell(column, gridRow))));
    default: return {};
  }
}

bool StatementModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const int column = index.column();
  const int gridRow = index.row() + kFirstStatementRow;
  const std::string before = document_.Cell(column, gridRow);
  SetCell(column, gridRow, value.toString());
  const std::string after = document_.Cell(column, gridRow);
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
