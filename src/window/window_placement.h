#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace meisaisho {

// Where the statement window opens: its frame's top left corner and its client area's size.
struct WindowPlacement {
  QPoint FramePosition;
  QSize ClientSize;
};

// The window's own place at 96 pixels per inch: frame at (373, 16), outer size 877 x 680, which a
// classic frame (4-pixel borders, 19-pixel caption) leaves as the form's client area.
inline constexpr QPoint kWindowPosition(373, 16);
inline constexpr QMargins kClassicFrame(4, 23, 4, 4);

// The statement window's place on a screen with the given free area (its available geometry): the
// form's size at its own place, moved and then cut as far as needed to lie inside the area
// with a classic frame; a form cut short gets room for its scroll bar where the area has some.
WindowPlacement PlaceStatementWindow(const QRect& available, int scrollBarExtent);

}  // namespace meisaisho
