#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace meisaisho {

// No line of a host's file comes near this: their lines hold a few hundred bytes, a code line a
// few thousand. A longer line is refused before it is copied, so that a file of one huge line
// costs neither the time nor the memory of taking it apart.
inline constexpr std::size_t kLongestHostLine = 4u << 20;

// Reads a file's bytes line by line as a text-mode read does: a carriage return directly before
// a line feed is dropped, so each line arrives ending in a single line feed. A last line without
// a line feed is returned as it stands.
class TextLines {
 public:
  // `file` names the file in the error that refuses a line longer than `longest` bytes.
  explicit TextLines(std::string_view bytes, std::string_view file = {},
                     std::size_t longest = kLongestHostLine)
      : bytes_(bytes), file_(file), longest_(longest) {}

  // The next line, its line feed included when it has one; nothing at the end of the file. A line
  // longer than the longest raises a LoadError that names the file, the line and its length.
  std::optional<std::string> Next();

  // How many lines have been returned so far.
  int LinesRead() const { return linesRead_; }

  bool AtEnd() const { return position_ >= bytes_.size(); }

 private:
  std::string_view bytes_;
  std::string_view file_;
  std::size_t longest_;
  std::size_t position_ = 0;
  int linesRead_ = 0;
};

// "<file> の <line> 行目が <size> バイトあり、長すぎます (<longest> バイトまでです)".
std::string LineTooLongMessage(std::string_view file, int line, std::size_t size,
                               std::size_t longest);

// The line without its line feed.
std::string_view LineText(std::string_view line);

}  // namespace meisaisho
