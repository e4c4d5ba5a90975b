#pragma once

#include <stdexcept>
#include <string>

namespace meisaisho {

// An error that ends the load. Its text is Shift-JIS: it names the file, the line and what was
// wrong, and the load adds what the user can do about it.
class LoadError : public std::runtime_error {
 public:
  explicit LoadError(const std::string& sjisText) : std::runtime_error(sjisText) {}
};

// The conversion error "'%s' は数値ではありません": a text that must be a whole number is not.
// Its wording is fixed and is shown exactly as it stands.
class ConversionError : public LoadError {
 public:
  using LoadError::LoadError;
};

}  // namespace meisaisho
