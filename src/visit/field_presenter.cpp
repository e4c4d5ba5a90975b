/*
 * Passes what the readers parsed on to the visit's fields through a FieldSink, keeping no state of
 * its own. Optional values go through ShowIfRead, which makes no call for an absent one, so text
 * set earlier survives. The clinic settings are written unconditionally, empty ones included.
 */
#include "visit/field_presenter.h"

#include <string>

#include "statement/units.h"

namespace meisaisho {
namespace {

void ShowIfRead(const std::optional<std::string>& value, Field field, FieldSink& fields) {
  if (value) fields.SetFieldText(field, *value);
}

// The reader's text as it stands, the unit after it.
void ShowIfRead(const std::optional<std::string>& value, Field field, FieldSink& fields,
                Unit unit) {
  if (value) fields.SetFieldText(field, WithUnit(unit, *value));
}

}  // namespace

void ShowClinicSettings(const ClinicSettings& settings, FieldSink& fields) {
  fields.SetFieldText(Field::ClinicName, settings.Clinic);
  fields.SetFieldText(Field::ClinicPhone, settings.Tel);
  fields.SetFieldText(Field::ClinicAddress, settings.Adr);
  fields.SetFieldText(Field::ClinicFax, settings.Fax);
}

void ShowHostConfig(const HostConfig& host, FieldSink& fields) {
  ShowIfRead(host.WorkFolder, Field::WorkFolder, fields);
}

void ShowPatientSummary(const PatientSummary& summary, FieldSink& fields) {
  ShowIfRead(summary.PatientName, Field::PatientName, fields);
  ShowIfRead(summary.ChartNumber, Field::ChartNumber, fields);
  ShowIfRead(summary.VisitDate, Field::VisitDate, fields);
  ShowIfRead(summary.VisitDate, Field::ReceiptDate, fields);
  ShowIfRead(summary.PointsText, Field::TotalPoints, fields, Unit::Points);
  // Leaving here keeps the two money fields in step: both are written below or neither is. The
  // fields set above stand either way.
  if (!summary.AmountText) return;
  // The host's own text, unless the public amount was added to it.
  const std::string amount =
      summary.PublicAmountAdded ? std::to_string(summary.BilledAmount) : *summary.AmountText;
  // With PublicAmountAdded set and a BilledAmount of 7640, both fields get "7640" with the yen
  // unit, whatever AmountText holds.
  fields.SetFieldText(Field::CopayAmount, WithUnit(Unit::Yen, amount));
  fields.SetFieldText(Field::BilledAmount, WithUnit(Unit::Yen, amount));
}

void ShowDetailRecord(const DetailRecord& record, FieldSink& fields) {
  ShowIfRead(record.CopayRatio, Field::CopayRatio, fields, Unit::Tenths);
}

}  // namespace meisaisho
