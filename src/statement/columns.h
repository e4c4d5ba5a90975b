#pragma once

namespace meisaisho {

// The statement's columns: the section title, the item name, the points and the count or days.
inline constexpr int kTitleColumn = 0;
inline constexpr int kNameColumn = 1;
inline constexpr int kPointsColumn = 2;
inline constexpr int kCountColumn = 3;
inline constexpr int kColumnCount = 4;

// Row 0 of the statement's grid is its header, which the views show; the document keeps that row
// empty, so the items start below it and every row keeps the number the grid, the edit history
// and the issued records give it.
inline constexpr int kFirstStatementRow = 1;

}  // namespace meisaisho
