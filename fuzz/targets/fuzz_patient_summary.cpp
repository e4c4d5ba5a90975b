// The patient summary "meisai.txt" read from any bytes: it is read, or its read stops with an error
// that says why; nothing else may escape. What is shown agrees with what was read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "readers/patient_summary.h"
#include "support/fuzz_check.h"
#include "support/recorders.h"
#include "text/load_error.h"
#include "text/numbers.h"
#include "text/sjis_text.h"
#include "visit/field_presenter.h"

using namespace meisaisho;
using namespace meisaisho::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ReadResult<PatientSummary> read = ReadPatientSummary(Cp932View(bytes));
  RecordedFields fields;  // checks that every text shown is UTF-8
  ShowPatientSummary(read.Value, fields);
  const PatientSummary& summary = read.Value;
  for (const std::optional<std::string>* text :
       {&summary.PatientName, &summary.ChartNumber, &summary.VisitDate, &summary.PointsText,
        &summary.AmountText}) {
    if (*text) FUZZ_CHECK(IsValidUtf8(**text));
  }
  if (summary.PatientName) FUZZ_CHECK(!HasLineEnd(*summary.PatientName));
  if (read.Failure) {
    FUZZ_CHECK(!read.Failure->Text.empty());
    return 0;
  }

  FUZZ_CHECK(fields.Has(Field::PatientName));
  FUZZ_CHECK(fields.Text(Field::PatientName) == summary.PatientName);
  FUZZ_CHECK(summary.AmountText.has_value());
  // A read that ran to its end had the points and an amount of at least 0 where they belong.
  FUZZ_CHECK(summary.PointsText.has_value());
  FUZZ_CHECK(summary.BilledAmount >= 0);

  // The billed amount is shown twice, the same both times: either the amount field as the host
  // wrote it, or the sum with the public-expense amount.
  FUZZ_CHECK(fields.Has(Field::CopayAmount) && fields.Has(Field::BilledAmount));
  const std::string& shown = fields.Text(Field::CopayAmount);
  FUZZ_CHECK(shown == fields.Text(Field::BilledAmount));
  const bool asWritten = shown == *summary.AmountText + " 円" &&
                         ParseUtf8Int32(*summary.AmountText) == summary.BilledAmount;
  const bool summed = shown == std::to_string(summary.BilledAmount) + " 円";
  FUZZ_CHECK(asWritten || summed);

  // The visit date goes to the date and the receipt date alike.
  FUZZ_CHECK(fields.Has(Field::VisitDate) == fields.Has(Field::ReceiptDate));
  if (fields.Has(Field::VisitDate)) {
    FUZZ_CHECK(fields.Text(Field::VisitDate) == summary.VisitDate);
    FUZZ_CHECK(fields.Text(Field::ReceiptDate) == summary.VisitDate);
  }
  return 0;
}
