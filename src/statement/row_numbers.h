#pragma once

namespace meisaisho {

// The statement's rows are counted from 0; people count them from 1, as the grid numbers them
// below its header. The notes that name a row and the issued records give this number.
constexpr int ShownRowNumber(int row) {
  return row + 1;
}

}  // namespace meisaisho
