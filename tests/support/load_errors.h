#pragma once

#include <functional>
#include <string>

#include "text/load_error.h"

namespace meisaisho::testing {

inline constexpr const char* kNoError = "(no error)";

// The text of the LoadError that the action raises, or kNoError when it raises none.
inline std::string LoadErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const LoadError& error) {
    return error.Text();
  }
  return kNoError;
}

}  // namespace meisaisho::testing
