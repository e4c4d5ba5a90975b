#pragma once

#include <string_view>

namespace meisaisho {

// Where a statement ends: its rows run from row 0 up to, not including, the first row without an
// item name, or to rowCount. What lies below (a row the staff filled in after a gap) is not part
// of it: not shown as the statement, not printed, not added up. The window, the print, the points
// check, the records and the dump all end it here.
// itemName(row) gives the item name's text of a row below rowCount.
template <typename ItemNameOf>
int StatementEnd(int rowCount, ItemNameOf itemName) {
  int row = 0;
  while (row < rowCount && !std::string_view(itemName(row)).empty())
    ++row;
  return row;
}

}  // namespace meisaisho
