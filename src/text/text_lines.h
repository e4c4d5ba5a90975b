#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace meisaisho {

// Reads a file's bytes line by line as a text-mode read does: a carriage return directly before
// a line feed is dropped, so each line arrives ending in a single line feed. Every line is
// returned whole, whatever its length; a last line without a line feed is returned as it
// stands.
class TextLines {
 public:
  explicit TextLines(std::string_view bytes) : bytes_(bytes) {}

  // The next line, its line feed included when it has one; nothing at the end of the file.
  std::optional<std::string> Next();

  // How many lines have been returned so far.
  int LinesRead() const { return linesRead_; }

  bool AtEnd() const { return position_ >= bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  int linesRead_ = 0;
};

// The line without its line feed.
std::string_view LineText(std::string_view line);

}  // namespace meisaisho
