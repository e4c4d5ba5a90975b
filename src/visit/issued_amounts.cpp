#include "visit/issued_amounts.h"

#include "statement/fields.h"
#include "statement/units.h"
#include "text/load_error.h"
#include "visit/vaccination_fee.h"
#include "visit/visit_document.h"

namespace meisaisho {

namespace {

// Up to 15 digits: no amount of a clinic comes near, and the sums stay far from overflowing.
constexpr std::size_t kMostDigits = 15;

IssuedAmounts AmountsOf(std::optional<long long> copay, std::optional<long long> billed) {
  IssuedAmounts amounts;
  amounts.Copay = copay;
  amounts.Billed = billed;
  if (copay && billed) amounts.Uninsured = *billed - *copay;
  return amounts;
}

}  // namespace

std::optional<long long> YenOfAmount(std::string_view text) {
  return DigitsWithOptionalSign(Unit::Yen, text, kMostDigits);
}

std::optional<long long> YenOfAmount(const UnitValue& value) {
  return DigitsWithOptionalSign(Unit::Yen, value, kMostDigits);
}

IssuedAmounts AmountsOfTexts(std::string_view copayText, std::string_view billedText) {
  return AmountsOf(YenOfAmount(copayText), YenOfAmount(billedText));
}

IssuedAmounts AmountsOfDocument(const VisitDocument& document) {
  IssuedAmounts amounts = AmountsOf(YenOfAmount(document.FieldValue(Field::CopayAmount)),
                                    YenOfAmount(document.FieldValue(Field::BilledAmount)));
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
