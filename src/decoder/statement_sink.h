#pragma once

#include <string>

namespace meisaisho {

// The statement grid as the decoder sees it: cells addressed (column, row) from 0, written with
// UTF-8 texts: the decoder cuts the host's Shift-JIS bytes and converts each text it writes. Column
// 0 holds the section title, 1 the item name, 2 the points and 3 the count or days. The decoder
// never reads a cell back.
class StatementSink {
 public:
  virtual ~StatementSink() = default;
  virtual void SetCell(int column, int row, const std::string& text) = 0;
};

inline constexpr int kTitleColumn = 0;
inline constexpr int kNameColumn = 1;
inline constexpr int kPointsColumn = 2;
inline constexpr int kCountColumn = 3;

// The statement's first row: row 0 is the grid's header row.
inline constexpr int kFirstStatementRow = 1;

}  // namespace meisaisho
