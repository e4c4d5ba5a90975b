#pragma once

#include <array>
#include <cstddef>

#include "statement/columns.h"

namespace meisaisho {

// The header's texts, column by column.
inline constexpr std::array<const char*, kColumnCount> kColumnHeaders = {"部", "項目名", "点数",
                                                                         "回数,日数"};

// The grid's column widths in pixels, each cell without its grid line.
inline constexpr int kDefaultColumnWidth = 60;
inline constexpr int kItemNameColumnWidth = 420;

// How the window shows the grid: until the load has set it up, once it has read the patient
// summary, the columns are all narrow and the header is empty, so a load that stopped before then
// shows no header; from then on the header is shown and the item names are wide.
constexpr int GridColumnWidth(int column, bool gridSetUp) {
  return gridSetUp && column == kNameColumn ? kItemNameColumnWidth : kDefaultColumnWidth;
}
constexpr const char* GridColumnHeader(int column, bool gridSetUp) {
  if (!gridSetUp || column < 0 || column >= kColumnCount) return "";
  return kColumnHeaders[static_cast<std::size_t>(column)];
}

}  // namespace meisaisho
