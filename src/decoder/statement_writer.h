#pragma once

#include <string>

#include "decoder/statement_sink.h"
#include "text/cp932.h"

namespace meisaisho {

// Writes statement rows through the sink and keeps the current row: the first row not yet
// written. An item's points and count go to the row before it, the item's last name row. The
// program's own names and numbers come as UTF-8; the host's texts come as its Shift-JIS bytes,
// cut where the decoder cut them, and are converted here.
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
  void AddNameRow(Cp932View name) { AddNameRow(ToUtf8(name)); }

  // Points and count on the last row written.
  void SetPointsAndCount(const std::string& points, const std::string& count) {
    sink_.SetCell(kPointsColumn, LastRow(), points);
    sink_.SetCell(kCountColumn, LastRow(), count);
  }
  void SetPointsAndCount(Cp932View points, const std::string& count) {
    SetPointsAndCount(ToUtf8(points), count);
  }

  // A whole row: name, points and count "1".
  void AddFeeRow(const std::string& name, const std::string& points) {
    AddNameRow(name);
    SetPointsAndCount(points, "1");
  }
  void AddFeeRow(const std::string& name, Cp932View points) { AddFeeRow(name, ToUtf8(points)); }
  void AddFeeRow(Cp932View name, Cp932View points) { AddFeeRow(ToUtf8(name), ToUtf8(points)); }

  void SetCell(int column, int row, const std::string& text) { sink_.SetCell(column, row, text); }
  void SetCell(int column, int row, Cp932View text) { SetCell(column, row, ToUtf8(text)); }

 private:
  StatementSink& sink_;
  int currentRow_ = 0;
};

}  // namespace meisaisho
