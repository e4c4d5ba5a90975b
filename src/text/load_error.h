#pragma once

#include <stdexcept>
#include <string>

namespace meisaisho {

// An error that ends the load. Its text is UTF-8: it names the file, the line and what was
// wrong, and the load adds what the user can do about it. The text may quote the host's text,
// converted, NUL bytes included: Text() holds it whole, what() only up to its first NUL.
class LoadError : public std::runtime_error {
 public:
  explicit LoadError(const std::string& text) : std::runtime_error(text), text_(text) {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// The conversion error "'%s' は数値ではありません": a text that must be a whole number is not.
// Its wording is fixed and is shown exactly as it stands.
class ConversionError : public LoadError {
 public:
  using LoadError::LoadError;
};

}  // namespace meisaisho
