#pragma once

#include "decoder/item_lines.h"
#include "decoder/section_lists.h"

namespace meisaisho {

// Writes the prescription list in its order: the fee rows of in-house prescriptions ('b') and
// prescription forms ('B'), the narcotics addition ('w'), and each drug ('p', 's' internal, 'c'
// external) with its dose lines, points and days; then a dispensing-fee row for internal and for
// external drugs when a drug set one.
void RenderPrescriptions(const ItemSource& source, const FragmentList& prescriptions,
                         StatementWriter& writer);

}  // namespace meisaisho
