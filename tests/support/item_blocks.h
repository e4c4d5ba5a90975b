#pragma once

#include <string>
#include <vector>

#include "decoder/item_lines.h"
#include "decoder/section_lists.h"
#include "support/recorders.h"
#include "support/shift_jis.h"

namespace meisaisho::testing {

// A record's two item blocks and a unit table, for rendering items without a file. The texts are
// spelled in UTF-8 and held as the host's Shift-JIS.
struct ItemBlocks {
  DetailRecord Record;
  UnitTable Units;

  ItemBlocks(const TextList& texts, const TextList& index, const std::string& unitCodes = "TKA",
             const std::vector<std::string>& unitNames = {"錠", "個", "管"}) {
    for (const std::string& text : texts)
      Record.ItemTextList.emplace_back(ShiftJis(text));
    for (const std::string& line : index)
      Record.ItemIndexList.emplace_back(ShiftJis(line));
    Record.ItemTextLine = 30;
    Record.ItemIndexLine = 60;
    Record.CodeLineNumber = 80;
    Units.Count = static_cast<int>(unitCodes.size());
    for (std::size_t k = 0; k < unitCodes.size(); ++k) {
      Units.Codes[k] = unitCodes[k];
      Units.Names[k] = Cp932Bytes(ShiftJis(unitNames[k]));
    }
  }

  ItemSource Source() const { return ItemSource{Record, Units}; }
};

}  // namespace meisaisho::testing
