#pragma once

#include <string>

#include "decoder/statement_sink.h"

namespace meisaisho {

// Writes statement rows through the sink and keeps the current row: the first row not yet
// written. An item's points and count go to the row before it, the item's last name row.
class StatementWriter {
 public:

  explicit StatementWriter(StatementSink& sink) : sink_(sink) {}

  int CurrentRow() const { return currentRow_; }
  int LastRow() const { return currentRow_ - 1; }

  // A section title or "基本" beside the current row; the row does not advance.
  void SetTitle(const std::string& title) { sink_.SetCell(kTitleColumn, currentRow_, title); }

  // An item name on the current row, which then advances.
  void AddNameRow(const std::string& name) {
    sink_.SetCell(kNameColumn, currentRow_, name);
    ++currentRow_;
  }

  // Points and count on the last row written.
  void SetPointsAndCount(const std::string& points, const std::string& count) {
    sink_.SetCell(kPointsColumn, LastRow(), points);
    sink_.SetCell(kCountColumn, LastRow(), count);
  }

  // A whole row: name, points and count "1".
  void AddFeeRow(const std::string& name, const std::string& points) {
    AddNameRow(name);
    SetPointsAndCount(points, "1");
  }

  void SetCell(int column, int row, const std::string& text) { sink_.SetCell(column, row, text); }

 private:
  StatementSink& sink_;
  int currentRow_ = kFirstStatementRow;
};

}  // namespace meisaisho
