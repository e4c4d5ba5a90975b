#pragma once

#include <array>

namespace meisaisho {

// The statement's columns: the section title, the item name, the points and the count or days.
inline constexpr int kTitleColumn = 0;
inline constexpr int kNameColumn = 1;
inline constexpr int kPointsColumn = 2;
inline constexpr int kCountColumn = 3;
inline constexpr int kColumnCount = 4;

// Row 0 of the statement's grid is its header; the items start below it.
inline constexpr int kFirstStatementRow = 1;

// The header's texts, column by column.
inline constexpr std::array<const char*, kColumnCount> kColumnHeaders = {"部", "項目名", "点数",
                                                                         "回数,日数"};

}  // namespace meisaisho
