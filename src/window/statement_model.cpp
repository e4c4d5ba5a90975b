#include "window/statement_model.h"

#include "visit/visit_document.h"
#include "window/edit_marks.h"

namespace meisaisho {

StatementModel::StatementModel(VisitDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {}

QString StatementModel::Cell(int column, int gridRow) const {
  return QString::fromStdString(document_.Cell(column, gridRow));
}

int StatementModel::GridRowCount() const {
  return document_.RowCount();
}

void StatementModel::SetCell(int column, int gridRow, const QString& text) {
  if (column < 0 || column >= kColumnCount || gridRow < 0) return;
  if (gridRow >= GridRowCount()) {
    beginInsertRows({}, GridRowCount() - 1, gridRow - 1);
    document_.SetCell(column, gridRow, text.toStdString());
    endInsertRows();
  } else {
    document_.SetCell(column, gridRow, text.toStdString());
  }
  if (gridRow == 0) {
    emit headerDataChanged(Qt::Horizontal, column, column);
  } else {
    const QModelIndex changed = index(gridRow - 1, column);
    emit dataChanged(changed, changed,
                     {Qt::DisplayRole, Qt::EditRole, EditedRole, Qt::ToolTipRole});
  }
}

void StatementModel::Reload() {
  beginResetModel();
  endResetModel();
  emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

int StatementModel::StatementEnd() const {
  return document_.StatementEnd();
}

int StatementModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : GridRowCount() - 1;
}

int StatementModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant StatementModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int column = index.column();
  const int gridRow = index.row() + 1;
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
  const int gridRow = index.row() + 1;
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
