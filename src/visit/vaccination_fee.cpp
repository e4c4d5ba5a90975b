/*
 * Works out what a visit costs once a vaccination outside the insurance is added to the copay.
 * BilledAmountWithFee takes the fee from ReadVaccinationFee and stops with nothing when there is
 * none; otherwise CopayYen supplies the other half of the sum.
 */
#include "visit/vaccination_fee.h"

#include <cstdint>

#include "text/load_error.h"
#include "text/numbers.h"
#include "text/sjis_text.h"

namespace meisaisho {

std::optional<VaccinationFee> ReadVaccinationFee(std::string_view selectorText) {
  const std::size_t yen = selectorText.find(UnitSign(Unit::Yen));
  if (yen == std::string_view::npos) return std::nullopt;
  std::size_t digitsStart = yen;
  // Steps back over the digits touching the sign: "インフルエンザ 3500円" gives 3500, and the text before
  // it becomes the name once its blank is trimmed.
  while (digitsStart > 0 && IsDigit(selectorText[digitsStart - 1]))
    --digitsStart;
  VaccinationFee fee;
  fee.Yen = ParseUtf8Int32(selectorText.substr(digitsStart, yen - digitsStart));
  fee.Name = BlanksTrimmed(selectorText.substr(0, digitsStart));
  if (fee.Name.empty()) fee.Name = "予防接種";
  return fee;
}

namespace {

std::int32_t CopayYen(const UnitValue& copay) {
  // The range test keeps the cast from changing the value; a number outside 32 bits goes through
  // the text instead.
  if (copay.Of == Unit::Yen && copay.Number && *copay.Number >= INT32_MIN &&
      *copay.Number <= INT32_MAX)
    return static_cast<std::int32_t>(*copay.Number);
  // The copay is everything before the first " 円"; without one the whole text is no number.
  const std::string_view text = copay.Shown;
  const std::size_t copayEnd = text.find(UnitSuffix(Unit::Yen));
  const std::string_view copayDigits =
      copayEnd == std::string_view::npos ? std::string_view() : text.substr(0, copayEnd);
  return ParseUtf8Int32(copayDigits);
}

}  // namespace

std::optional<UnitValue> BilledAmountWithFee(std::string_view selectorText,
                                             const UnitValue& copay) {
  const std::optional<VaccinationFee> read = ReadVaccinationFee(selectorText);
  if (!read) return std::nullopt;
  const int32_t fee = read->Yen;
  const int32_t copayYen = CopayYen(copay);

  // Widened before adding, since 2147483647 + 1 would overflow in 32 bits before the range test
  // could see it.
  const int64_t billed = int64_t{fee} + copayYen;
  if (billed > INT32_MAX || billed < INT32_MIN) {
    throw ConversionError(NotANumberMessage(std::to_string(billed)));
  }
  return UnitValueOfNumber(Unit::Yen, billed);
}

}  // namespace meisaisho
