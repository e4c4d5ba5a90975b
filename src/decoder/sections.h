#pragma once

#include "decoder/item_lines.h"
#include "decoder/section_lists.h"

namespace meisaisho {

// Writes every non-empty section list in the fixed order from the current row on, each under
// its title: the items, an extra row per injection, the merged tests with their judgement and
// collection fees, and the prescription block.
void RenderSections(const ItemSource& source, SectionLists& lists, StatementWriter& writer);

// Merges repeated tests: each of the list's first eight entries absorbs every later entry that
// agrees with it in its first three bytes, and then ends in "X" and the group's size.
void MergeTestEntries(FragmentList& tests);

// The count of a merged test entry: the number after its first "X" when only digits follow it,
// else 0. An "X" that ends the entry, or that is followed by one byte that is no digit, is an
// error.
int TestCount(const ItemSource& source, Cp932View entry);

}  // namespace meisaisho
