#pragma once

#include <array>
#include <string>
#include <string_view>

#include "readers/field_sink.h"

namespace meisaisho {

// The unit codes of the host's item lines and the names they are written out as.
struct UnitTable {
  static constexpr int kCapacity = 24;
  std::array<char, kCapacity> Codes{};
  std::array<std::string, kCapacity> Names;
  int Count = 0;  // only Codes[0] to Codes[Count - 1] take part in a lookup
};

// What the program takes from the host's "qor.ini".
struct HostConfig {
  UnitTable Units;
  std::string WorkFolder;
};

// Reads "qor.ini": every "unit=" line sets the unit table, every "wpath=" line the work folder,
// which is shown as the work folder. All other lines belong to the host and are passed over.
HostConfig ReadHostConfig(std::string_view fileBytes, FieldSink& fields);

}  // namespace meisaisho
