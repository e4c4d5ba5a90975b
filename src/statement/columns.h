#pragma once

namespace meisaisho {

// The statement's columns: the section title, the item name, the points and the count or days.
inline constexpr int kTitleColumn = 0;
inline constexpr int kNameColumn = 1;
inline constexpr int kPointsColumn = 2;
inline constexpr int kCountColumn = 3;
inline constexpr int kColumnCount = 4;

}  // namespace meisaisho
