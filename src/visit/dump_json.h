#pragma once

#include <optional>
#include <string>

#include "decoder/section_lists.h"
#include "visit/visit_document.h"

namespace meisaisho {

// The document after a load as one JSON object in UTF-8: the fields, the column
// widths, the grid's used rows, the messages shown, whether the load ran to its end, the printer
// list with its ticks, and the section lists the load scanned, by title (none without a code line).
std::string DumpJson(const VisitDocument& document, const std::optional<SectionLists>& sections);

// The dump's name for a field, by what it holds ("chartNumber", "billedAmount"...); the archive's
// records name the fields the same way.
const char* FieldJsonKey(Field field);

}  // namespace meisaisho
