#pragma once

#include <string>

#include "visit/visit_document.h"

namespace meisaisho {

// The document after a load as one JSON object in UTF-8: the fields, the column
// widths, the grid's used rows, the messages shown, whether the load ran to its end, the printer
// list with its ticks, and the section lists by title.
std::string DumpJson(const VisitDocument& document);

// The dump's name for a field, by what it holds ("chartNumber", "billedAmount"...); the archive's
// records name the fields the same way.
const char* FieldJsonKey(Field field);

}  // namespace meisaisho
