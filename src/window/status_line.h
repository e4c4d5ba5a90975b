#pragma once

#include <QString>

#include "visit/visit_document.h"

namespace meisaisho {

// What the window's status line says of the document as it stands.
struct StatusLine {
  QString Text;        // one line
  QString ToolTip;     // plain text, lines apart
  bool Warns = false;  // shown in bold red
};

// A statement that is not whole says so before anything else, its sum meaning nothing, then what
// the preview's banner says besides, in its order, and the load's messages in the tool tip.
// Otherwise the points check, then the copay's and the settings' warnings, with the points left
// out of the sum in the tool tip. Quiet while the statement adds up.
StatusLine DescribeStatus(const VisitDocument& document);

}  // namespace meisaisho
