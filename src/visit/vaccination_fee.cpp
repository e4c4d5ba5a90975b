#include "visit/vaccination_fee.h"

#include <cstdint>

#include "statement/units.h"
#include "text/load_error.h"
#include "text/numbers.h"
#include "text/sjis_text.h"

namespace meisaisho {

std::optional<VaccinationFee> ReadVaccinationFee(std::string_view selectorText) {
  const std::size_t yen = selectorText.find(UnitSign(Unit::Yen));
  if (yen == std::string_view::npos) return std::nullopt;
  std::size_t digitsStart = yen;
  while (digitsStart > 0 && IsDigit(selectorText[digitsStart - 1]))
    --digitsStart;
  VaccinationFee fee;
  fee.Yen = ParseUtf8Int32(selectorText.substr(digitsStart, yen - digitsStart));
  fee.Name = BlanksTrimmed(selectorText.substr(0, digitsStart));
  if (fee.Name.empty()) fee.Name = "予防接種";
  return fee;
}

std::optional<std::string> BilledAmountWithFee(std::string_view selectorText,
                                               std::string_view copayText) {
  const std::optional<VaccinationFee> read = ReadVaccinationFee(selectorText);
  if (!read) return std::nullopt;
  const int32_t fee = read->Yen;

  // The copay is everything before the first " 円"; without one the whole text is no number.
  const std::size_t copayEnd = copayText.find(UnitSuffix(Unit::Yen));
  const std::string_view copayDigits =
      copayEnd == std::string_view::npos ? std::string_view() : copayText.substr(0, copayEnd);
  const int32_t copay = ParseUtf8Int32(copayDigits);

  const int64_t billed = int64_t{fee} + copay;
  if (billed > INT32_MAX || billed < INT32_MIN) {
    throw ConversionError(NotANumberMessage(std::to_string(billed)));
  }
  return FormatShown(Unit::Yen, billed);
}

}  // namespace meisaisho
