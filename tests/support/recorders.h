#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "decoder/statement_sink.h"

namespace meisaisho::testing {

using GridRow = std::array<std::string, 4>;

// Keeps every cell the decoder writes.
class RecordedGrid : public StatementSink {
 public:
  void SetCell(int column, int row, const std::string& text) override {
    cells[{column, row}] = text;
  }
  // Rows from the first row up to the last row holding any text.
  std::vector<GridRow> Rows(int firstRow = 0) const {
    int last = firstRow - 1;
    for (const auto& [key, text] : cells) {
      if (!text.empty() && key.second > last) last = key.second;
    }
    std::vector<GridRow> rows;
    for (int row = firstRow; row <= last; ++row) {
      GridRow cellsOfRow;
      for (int column = 0; column < 4; ++column) {
        auto it = cells.find({column, row});
        if (it != cells.end()) cellsOfRow[static_cast<std::size_t>(column)] = it->second;
      }
      rows.push_back(cellsOfRow);
    }
    return rows;
  }
  std::map<std::pair<int, int>, std::string> cells;
};

}  // namespace meisaisho::testing
