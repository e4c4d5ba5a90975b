#pragma once

#include <string>

#include "statement/fields.h"

namespace meisaisho {

// Where the visit's fields are shown: the document's text fields, which the window shows. Texts
// are UTF-8.
class FieldSink {
 public:
  virtual ~FieldSink() = default;
  virtual void SetFieldText(Field field, const std::string& text) = 0;
};

}  // namespace meisaisho
