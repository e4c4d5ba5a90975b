#pragma once

#include <stdexcept>
#include <string>

namespace meisaisho {

// An error that ends the load. Its text is Shift-JIS and is shown to the user as it stands.
class LoadError : public std::runtime_error {
 public:
  explicit LoadError(const std::string& sjisText) : std::runtime_error(sjisText) {}
};

}  // namespace meisaisho
