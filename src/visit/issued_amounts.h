#pragma once

#include <optional>
#include <string_view>

#include "statement/units.h"

namespace meisaisho {

class VisitDocument;

// An issue's amounts in yen, as numbers: the copay (負担金額, the insured part), the costs outside
// the insurance (保険外, a vaccination fee) and the billed amount the patient paid (請求金額). An
// amount the statement did not show as a number is none.
struct IssuedAmounts {
  std::optional<long long> Copay;
  std::optional<long long> Uninsured;
  std::optional<long long> Billed;
  bool operator==(const IssuedAmounts&) const = default;
};

// The amounts of the statement as the document stands at its issue: the copay and billed fields
// as YenOfAmount reads them, and the costs outside the insurance as the vaccination fee of the
// remarks (ReadVaccinationFee) or, without one, the billed amount less the copay. Worked out once,
// when the statement is issued, so that nothing after reads the printed texts again.
IssuedAmounts AmountsOfDocument(const VisitDocument& document);

// The amounts of a record filed before records held them, from its printed texts: the copay,
// the billed amount, and what the billed amount holds beyond the copay.
IssuedAmounts AmountsOfTexts(std::string_view copayText, std::string_view billedText);

// The yen of an amount as printed: digits, then blanks and "円" or nothing ("7910 円", "7910").
// Nothing for any other text, an empty one included.
std::optional<long long> YenOfAmount(std::string_view text);
// The same of a field's value: its number, or its text read as above.
std::optional<long long> YenOfAmount(const UnitValue& value);

}  // namespace meisaisho
