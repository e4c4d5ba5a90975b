#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <vector>

namespace meisaisho {

// The statement grid's texts: grid row 0 is the header ("部", "項目名", "点数", "回数,日数"),
// shown as the view's fixed header; grid rows 1 on are the statement rows, model rows 0 on. The
// grid starts with 40 rows and grows to hold every row written, so no row is ever lost.
class StatementModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kColumnCount = 4;
  static constexpr int kInitialGridRows = 40;

  explicit StatementModel(QObject* parent = nullptr);

  // Grid addressing, (column, row) from 0, row 0 the header. A cell never written is empty.
  QString Cell(int column, int gridRow) const;
  void SetCell(int column, int gridRow, const QString& text);
  int GridRowCount() const { return static_cast<int>(rows_.size()); }
  // Back to 40 empty rows, the header row included.
  void Clear();
  // The first grid row from 1 on whose item name is empty: the statement ends before it.
  int StatementEnd() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<std::array<QString, kColumnCount>> rows_;
};

}  // namespace meisaisho
