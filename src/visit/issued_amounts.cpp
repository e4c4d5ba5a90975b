#include "visit/issued_amounts.h"

#include "statement/fields.h"
#include "statement/units.h"
#include "text/load_error.h"
#include "visit/vaccination_fee.h"
#include "visit/visit_document.h"

namespace meisaisho {

std::optional<long long> YenOfAmount(std::string_view text) {
  // Up to 15 digits: no amount of a clinic comes near, and the sums stay far from overflowing.
  return DigitsWithOptionalSign(Unit::Yen, text, 15);
}

IssuedAmounts AmountsOfTexts(std::string_view copayText, std::string_view billedText) {
  IssuedAmounts amounts;
  amounts.Copay = YenOfAmount(copayText);
  amounts.Billed = YenOfAmount(billedText);
  if (amounts.Copay && amounts.Billed) amounts.Uninsured = *amounts.Billed - *amounts.Copay;
  return amounts;
}

IssuedAmounts AmountsOfDocument(const VisitDocument& document) {
  IssuedAmounts amounts = AmountsOfTexts(document.FieldText(Field::CopayAmount),
                                         document.FieldText(Field::BilledAmount));
  try {
    if (const std::optional<VaccinationFee> fee =
            ReadVaccinationFee(document.FieldText(Field::Remarks)))
      amounts.Uninsured = fee->Yen;
  } catch (const LoadError&) {
    // A fee that is no number added nothing to the billed amount: the difference stands.
  }
  return amounts;
}

}  // namespace meisaisho
