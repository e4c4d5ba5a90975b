#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "text/cp932_text.h"

namespace meisaisho {

// The unit codes of the host's item lines and the names they are written out as. The names stay
// Shift-JIS: they take the code's place in an item's line, which is cut by its bytes after that.
struct UnitTable {
  static constexpr int kCapacity = 24;
  std::array<char, kCapacity> Codes{};
  std::array<Cp932Bytes, kCapacity> Names;
  int Count = 0;  // only Codes[0] to Codes[Count - 1] take part in a lookup
};

// What the program takes from the host's "qor.ini".
struct HostConfig {
  UnitTable Units;                        // codes and names as the file holds them
  std::optional<std::string> WorkFolder;  // in UTF-8; absent without a "wpath=" line
};

// Reads "qor.ini": every "unit=" line sets the unit table, every "wpath=" line the work folder.
// All other lines belong to the host and are passed over. A line longer than 64 KiB is no line of
// it and raises a LoadError.
HostConfig ReadHostConfig(Cp932View fileBytes);

}  // namespace meisaisho
