#pragma once

#include <string>
#include <vector>

namespace meisaisho {

// Something the load or the printer choice found that the staff must be told, in the order found.
// Whoever shows the visit shows each in a box of its own: the window over itself, the headless
// commands on standard error.
struct Diagnostic {
  enum class Kind {
    Message,  // a box with one OK button: the load went on, or stopped as the text says
    Error,    // an error that ended a step of the load: the error box
  };
  Kind What = Kind::Message;
  // The file it is about ("meisai.txt", "dorvex.ini"), empty when it is about none (the printers).
  std::string File;
  std::string Text;  // UTF-8

  bool operator==(const Diagnostic&) const = default;
};

using Diagnostics = std::vector<Diagnostic>;

}  // namespace meisaisho
