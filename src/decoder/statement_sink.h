#pragma once

#include <string>

#include "statement/columns.h"

namespace meisaisho {

// The statement grid as the decoder sees it: cells addressed (column, row) from 0, written with
// UTF-8 texts: the decoder cuts the host's Shift-JIS bytes and its writer converts each text it
// writes. Column 0 holds the section title, 1 the item name, 2 the points and 3 the count or
// days. The decoder never reads a cell back.
class StatementSink {
 public:
  virtual ~StatementSink() = default;
  virtual void SetCell(int column, int row, const std::string& text) = 0;
};

}  // namespace meisaisho
