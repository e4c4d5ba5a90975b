#pragma once

#include <cstddef>
#include <string_view>

#include "decoder/section_lists.h"
#include "decoder/statement_writer.h"

namespace meisaisho {

// Where the code stream of the code line begins; the bytes before are the line's head.
inline constexpr std::size_t kCodeStreamStart = 10;

// Walks the code stream of the code line (as read, line feed included) once from left to right:
// the first-visit and revisit codes write their rows under "基本" at once through the writer, every
// other code is cut out as fragments into the section lists. Passages after '?' are passed over up
// to the next "#G".
SectionLists ScanCodeLine(Cp932View codeLine, bool basicFeesSuppressed, StatementWriter& writer);

// Appends the fragments of the code whose letter stands at the position: the letter (a doubled
// letter counts once) and its body up to '#', '?' or the stop letter, without '$' and '%'; when
// the stop letter ended it, a second fragment from the stop letter up to '#' or '?', kept whole.
// Returns the position of the last byte consumed.
std::size_t CollectFragment(std::string_view text, FragmentList& list, std::size_t position,
                            char stopLetter);

}  // namespace meisaisho
