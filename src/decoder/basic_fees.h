#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "decoder/statement_writer.h"

namespace meisaisho {

// What the basic-fee decoders share with the scan of the code line.
struct BasicFeeContext {
  std::string_view Text;  // the code line without its line feed
  StatementWriter& Writer;
  bool Suppressed = false;        // the record asked for no basic-fee rows
  std::optional<int> RevisitRow;  // the row of the last "再診料" written; lasts for the whole scan
};

// The value after the ':' at the given position: leading blanks, one sign, then the digits as far
// as they go; 0 when no digit follows. A value outside 32 bits raises the conversion error.
int32_t ValueAfterColon(std::string_view text, std::size_t colon);

// Decode the first-visit ('f') or revisit ('r') code whose letter stands at the position, writing
// its rows under "基本". Each returns the position of the last byte it consumed: the ':' that
// ends its sub-codes, the byte before the '#' that starts the next code, or the line's last byte.
std::size_t DecodeFirstVisit(BasicFeeContext& context, std::size_t position);
std::size_t DecodeRevisit(BasicFeeContext& context, std::size_t position);

}  // namespace meisaisho
