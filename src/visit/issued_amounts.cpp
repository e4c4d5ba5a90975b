#include "visit/issued_amounts.h"

#include <algorithm>

#include "statement/fields.h"
#include "text/load_error.h"
#include "visit/vaccination_fee.h"
#include "visit/visit_document.h"

namespace meisaisho {
namespace {

constexpr std::string_view kYen = "\xE5\x86\x86";  // 円, UTF-8

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<long long> YenOfAmount(std::string_view text) {
  text = Trimmed(text);
  if (text.size() >= kYen.size() && text.substr(text.size() - kYen.size()) == kYen)
    text = Trimmed(text.substr(0, text.size() - kYen.size()));
  // Up to 15 digits: no amount of a clinic comes near, and the sums stay far from overflowing.
  if (text.empty() || text.size() > 15 || !std::all_of(text.begin(), text.end(), IsDigit))
    return std::nullopt;
  long long yen = 0;
  for (const char c : text)
    yen = yen * 10 + (c - '0');
  return yen;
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
