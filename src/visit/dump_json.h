#pragma once

#include <string>

#include "visit/headless_window.h"
#include "visit/load_sequence.h"

namespace meisaisho {

// The window and the visit after a load as one JSON object in UTF-8: the fields, the column
// widths, the grid's used rows, the messages shown, whether the load ran to its end, the printer
// list with its ticks, and the section lists by title.
std::string DumpJson(const HeadlessWindow& window, const VisitState& visit, bool loadComplete);

}  // namespace meisaisho
