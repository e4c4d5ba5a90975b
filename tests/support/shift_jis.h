#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp932.h"

namespace meisaisho {

// Shift-JIS bytes in a failed check, as escaped bytes.
inline void PrintTo(Cp932View bytes, std::ostream* out) {
  *out << ::testing::PrintToString(std::string(bytes.Bytes()));
}
inline void PrintTo(const Cp932Bytes& bytes, std::ostream* out) {
  PrintTo(Cp932View(bytes), out);
}

}  // namespace meisaisho

namespace meisaisho::testing {

// The bytes a host file holds for a text the test spells in UTF-8, as the billing system writes
// them: Shift-JIS. Every character must have a Shift-JIS form.
inline std::string ShiftJis(std::string_view utf8) {
  std::optional<Cp932Bytes> bytes = ToCp932(utf8);
  if (!bytes) throw std::invalid_argument("no Shift-JIS form: " + std::string(utf8));
  return std::string(bytes->Bytes());
}

// Shift-JIS bytes that a reader kept, as byte strings to compare with the bytes a test spells.
inline std::string BytesOf(Cp932View bytes) {
  return std::string(bytes.Bytes());
}
inline std::string BytesOf(const Cp932Bytes& bytes) {
  return std::string(bytes.Bytes());
}
inline std::optional<std::string> BytesOf(const std::optional<Cp932Bytes>& bytes) {
  if (!bytes) return std::nullopt;
  return BytesOf(*bytes);
}
inline std::vector<std::string> BytesOf(const std::vector<Cp932Bytes>& lines) {
  std::vector<std::string> bytes;
  for (const Cp932Bytes& line : lines)
    bytes.push_back(BytesOf(line));
  return bytes;
}

}  // namespace meisaisho::testing
