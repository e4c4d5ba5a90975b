#include "inputs/sjis_text.h"

namespace meisaisho {

std::string WithoutBytes(std::string_view text, std::string_view bytes) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (bytes.find(c) == std::string_view::npos) kept.push_back(c);
  }
  return kept;
}

std::string WithoutLineEnds(std::string_view text) {
  return WithoutBytes(text, "\r\n");
}

}  // namespace meisaisho
