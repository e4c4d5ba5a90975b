#pragma once

#include <optional>

#include "statement/fields.h"
#include "statement/units.h"

namespace meisaisho {

// The unit a field shows its number in: the points, the ratio and the amounts of the patient
// summary. Nothing for the fields that hold no number.
constexpr std::optional<Unit> FieldUnit(Field field) {
  switch (field) {
    case Field::TotalPoints: return Unit::Points;
    case Field::CopayRatio: return Unit::Tenths;
    case Field::CopayAmount:
    case Field::BilledAmount: return Unit::Yen;
    default: break;
  }
  return std::nullopt;
}

}  // namespace meisaisho
