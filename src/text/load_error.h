#pragma once

#include <optional>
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

// The error that stopped a reader, kept as a value beside what the reader read before it, so
// that what was read is shown before the load ends with the error.
struct ReadFailure {
  std::string Text;
  bool Conversion = false;  // the conversion error, shown as it stands

  static ReadFailure Of(const LoadError& error) {
    return {error.Text(), dynamic_cast<const ConversionError*>(&error) != nullptr};
  }
  // Raises the error again, of the kind it was raised as.
  [[noreturn]] void Raise() const {
    if (Conversion) throw ConversionError(Text);
    throw LoadError(Text);
  }
};

// What a reader gives: the record as far as it was read, and the error that stopped it, if one did.
template <typename Record>
struct ReadResult {
  Record Value;
  std::optional<ReadFailure> Failure;

  void RaiseFailure() const {
    if (Failure) Failure->Raise();
  }
};

// Runs a reader's body on the record; an error it raises stops it and is kept beside what it read.
template <typename Record, typename Body>
ReadResult<Record> ReadUntilFailure(Body body) {
  ReadResult<Record> result;
  try {
    body(result.Value);
  } catch (const LoadError& error) {
    result.Failure = ReadFailure::Of(error);
  }
  return result;
}

}  // namespace meisaisho
