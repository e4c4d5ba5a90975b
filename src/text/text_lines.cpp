/*
 * Cuts viewed bytes into copied lines, one for each call of Next, which moves position_ past the
 * line feed; the bytes and the file name must outlive the reader.
 */
#include "text/text_lines.h"

#include "text/load_error.h"

namespace meisaisho {

std::string LineTooLongMessage(std::string_view file, int line, std::size_t size,
                               std::size_t longest) {
  return std::string(file.empty() ? "ファイル" : file) + " の " + std::to_string(line) +
         " 行目が " + std::to_string(size) + " バイトあり、長すぎます (" + std::to_string(longest) +
         " バイトまでです)";
}

std::optional<std::string> TextLines::Next() {
  if (AtEnd()) return std::nullopt;
  std::size_t end = bytes_.find('\n', position_);
  std::size_t size = (end == std::string_view::npos ? bytes_.size() : end) - position_;
  // The limit leaves out the line end. Without size > 0, a line feed as the very first byte would
  // make this read before the buffer.
  if (end != std::string_view::npos && size > 0 && bytes_[end - 1] == '\r') --size;
  // Thrown before position_ moves, so another call meets the same line again.
  if (size > longest_) throw LoadError(LineTooLongMessage(file_, linesRead_ + 1, size, longest_));
  std::string line;
  if (end == std::string_view::npos) {
    // With no line feed after it, a final carriage return stays.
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
