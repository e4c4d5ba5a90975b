#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "statement/units.h"

namespace meisaisho {

// The vaccination fee the remarks selector names, a cost outside the insurance: the run of digits
// just before the selector's first "円" in yen, named by the text before those digits, blanks
// trimmed ("予防接種" when the text names nothing else). Nothing when the selector holds no "円".
// A fee that is no 32-bit whole number raises the conversion error naming it. Texts are UTF-8.
struct VaccinationFee {
  std::string Name;
  std::int32_t Yen = 0;
};
std::optional<VaccinationFee> ReadVaccinationFee(std::string_view selectorText);

// The billed amount after the remarks selector names a vaccination fee (ReadVaccinationFee): the
// copay field's number, or where it holds none the text before its first " 円", and the fee
// added, in yen. Nothing when the selector holds no "円". A fee or copay that is no 32-bit whole
// number raises the conversion error naming it, as does a sum beyond 32 bits. Texts are UTF-8.
std::optional<UnitValue> BilledAmountWithFee(std::string_view selectorText, const UnitValue& copay);

}  // namespace meisaisho
