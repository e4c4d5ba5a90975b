#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "visit/diagnostic.h"

namespace meisaisho {

// How a test failure shows a finding.
inline void PrintTo(const Diagnostic& found, std::ostream* out) {
  *out << (found.What == Diagnostic::Kind::Error ? "error" : "message") << " about \"" << found.File
       << "\": " << found.Text;
}

}  // namespace meisaisho

namespace meisaisho::testing {

// What a load said, as its boxes would show it: every text in order, and the error boxes' texts.
class Said {
 public:
  Said() = default;
  explicit Said(Diagnostics found) : found_(std::move(found)) {}

  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const Diagnostic& found : found_)
      texts.push_back(found.Text);
    return texts;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> texts;
    for (const Diagnostic& found : found_) {
      if (found.What == Diagnostic::Kind::Error) texts.push_back(found.Text);
    }
    return texts;
  }
  const Diagnostics& Found() const { return found_; }

 private:
  Diagnostics found_;
};

}  // namespace meisaisho::testing
