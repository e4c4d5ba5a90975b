#pragma once

#include <map>
#include <string>

#include "visit/field_sink.h"

namespace meisaisho::testing {

// Keeps every field text shown; a field never set is absent.
class RecordedFields : public FieldSink {
 public:
  void SetFieldText(Field field, const std::string& text) override { texts[field] = text; }
  bool Has(Field field) const { return texts.count(field) != 0; }
  std::string Text(Field field) const {
    auto it = texts.find(field);
    return it == texts.end() ? std::string("<unset>") : it->second;
  }
  std::map<Field, std::string> texts;
};

}  // namespace meisaisho::testing
