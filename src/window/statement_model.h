#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <string>

namespace meisaisho {

class VisitDocument;

// The statement grid over the document's rows: grid row 0 is the header ("部", "項目名", "点数",
// "回数,日数"), shown as the view's fixed header once the load has set the grid up and empty
// before; grid row r below it is the document's row r - 1, and the model's rows are the document's
// rows. An edit in the grid goes into the document as typed.
class StatementModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kColumnCount = 4;

  explicit StatementModel(VisitDocument& document, QObject* parent = nullptr);

  // Grid addressing, (column, row) from 0, row 0 the header, which SetCell leaves alone. A cell
  // never written is empty.
  QString Cell(int column, int gridRow) const;
  void SetCell(int column, int gridRow, const QString& text);
  int GridRowCount() const;
  // The first grid row below the header whose item name is empty: the statement ends before it.
  int StatementEnd() const;
  // Shows the document anew, after the load has written it.
  void Reload();
  // Shows at least this many statement rows, empty ones below the document's last, so that a
  // grid taller than the statement is filled with rows to type into.
  void SetLeastRows(int rows);
  // Told of each edit the user commits in the grid: the cell and its text before and after.
  std::function<void(int column, int gridRow, const std::string& before, const std::string& after)>
      UserEdited;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  // Besides the text: the tooltip with the loaded text of an edited cell, and under EditedRole
  // whether the cell differs from what the load gave it.
  QVariant data(const QModelIndex& index, int role) const override;
  static constexpr int EditedRole = Qt::UserRole + 1;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  VisitDocument& document_;
  int leastRows_ = 0;
};

}  // namespace meisaisho
