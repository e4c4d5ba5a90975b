#include "window/window_placement.h"

#include <algorithm>

#include "window/form_layout.h"

namespace meisaisho {

WindowPlacement PlaceStatementWindow(const QRect& available, int scrollBarExtent) {
  // The client area the screen leaves inside a frame; the form fills as much of it as it needs.
  const QSize room = available.size().shrunkBy(kClassicFrame).expandedTo(QSize(0, 0));
  QSize client = kClientSize.boundedTo(room);
  // A form cut short scrolls: its scroll bar takes room of its own where the screen has some.
  const bool scrollsDown = client.height() < kClientSize.height();
  const bool scrollsAcross = client.width() < kClientSize.width();
  if (scrollsDown && !scrollsAcross)
    client.setWidth(std::min(room.width(), kClientSize.width() + scrollBarExtent));
  if (scrollsAcross && !scrollsDown)
    client.setHeight(std::min(room.height(), kClientSize.height() + scrollBarExtent));
  // The frame stands at its own place, moved left and up only as far as the screen needs.
  const QSize outer = client.grownBy(kClassicFrame);
  const QPoint position(
      std::max(available.left(),
               std::min(kWindowPosition.x(), available.right() + 1 - outer.width())),
      std::max(available.top(),
               std::min(kWindowPosition.y(), available.bottom() + 1 - outer.height())));
  return {position, client};
}

}  // namespace meisaisho
