#include "decoder/section_lists.h"

namespace meisaisho {

std::string_view SectionTitle(Section section) {
  static constexpr std::array<std::string_view, kSectionCount> kTitles = {
      "指導管理", "在宅", "処方", "注射", "処置", "手術", "検査", "画像診断", "その他",
  };
  return kTitles[static_cast<std::size_t>(section)];
}

}  // namespace meisaisho
