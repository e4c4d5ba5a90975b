#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// What the fuzz targets share: the property check, the way one input is cut into several texts,
// and small helpers on the texts the readers return.
namespace meisaisho::fuzzing {

// A property that does not hold ends the run with a message; libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                           \
  do {                                                                                  \
    if (!(condition)) {                                                                 \
      std::fprintf(stderr, "\n%s:%d: property does not hold: %s\n", __FILE__, __LINE__, \
                   #condition);                                                         \
      std::abort();                                                                     \
    }                                                                                   \
  } while (false)

// The four bytes that separate the pieces of one input. Bytes 0xFD to 0xFF start no Shift-JIS
// character, so a separator never stands inside a realistic host file.
inline constexpr std::string_view kPieceSeparator = "\xFF\xFE\xFD\xFC";

// The input cut at its separators into at most maxPieces texts; the last one keeps the rest, its
// separators included. An input without a separator is one text.
inline std::vector<std::string_view> SplitPieces(std::string_view input, std::size_t maxPieces) {
  std::vector<std::string_view> pieces;
  while (pieces.size() + 1 < maxPieces) {
    const std::size_t at = input.find(kPieceSeparator);
    if (at == std::string_view::npos) break;
    pieces.push_back(input.substr(0, at));
    input.remove_prefix(at + kPieceSeparator.size());
  }
  pieces.push_back(input);
  return pieces;
}

inline bool HasLineEnd(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

inline bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace meisaisho::fuzzing
