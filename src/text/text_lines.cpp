#include "text/text_lines.h"

namespace meisaisho {

std::optional<std::string> TextLines::Next() {
  if (AtEnd()) return std::nullopt;
  std::size_t end = bytes_.find('\n', position_);
  std::string line;
  if (end == std::string_view::npos) {
    line.assign(bytes_.substr(position_));
    position_ = bytes_.size();
  } else {
    std::string_view text = bytes_.substr(position_, end - position_);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    line.reserve(text.size() + 1);
    line.assign(text);
    line.push_back('\n');
    position_ = end + 1;
  }
  ++linesRead_;
  return line;
}

std::string_view LineText(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

}  // namespace meisaisho
