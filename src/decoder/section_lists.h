#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "readers/detail_record.h"

namespace meisaisho {

// The statement's sections after the basic fees, in the order they are printed.
enum class Section {
  Guidance,
  HomeCare,
  Prescriptions,
  Injections,
  Treatment,
  Surgery,
  Tests,
  Imaging,
  Other,
};

inline constexpr std::size_t kSectionCount = 9;

// The section's title as the statement shows it (Shift-JIS).
std::string_view SectionTitle(Section section);

// The code line's fragments, sorted by section, each list in the order of the line.
struct SectionLists {
  std::array<TextList, kSectionCount> Lists;

  TextList& operator[](Section section) { return Lists[static_cast<std::size_t>(section)]; }
  const TextList& operator[](Section section) const {
    return Lists[static_cast<std::size_t>(section)];
  }
};

}  // namespace meisaisho
