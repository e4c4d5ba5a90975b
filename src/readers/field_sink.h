#pragma once

#include <string>

#include "statement/fields.h"

namespace meisaisho {


// Where the readers put what they show: the window's text fields. Texts are UTF-8, converted from
// the host's Shift-JIS by the reader that read them.
class FieldSink {
 public:
  virtual ~FieldSink() = default;
  virtual void SetFieldText(Field field, const std::string& text) = 0;
};

}  // namespace meisaisho
