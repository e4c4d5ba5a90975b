#pragma once

#include "readers/clinic_settings.h"
#include "readers/detail_record.h"
#include "readers/host_config.h"
#include "readers/patient_summary.h"
#include "visit/field_sink.h"

namespace meisaisho {

// How the fields show what the readers read: the units (statement/units.h) are added here and
// nowhere else. A value the reader did not reach leaves its field as it was.

// The clinic name, telephone, address and fax, in this order.
void ShowClinicSettings(const ClinicSettings& settings, FieldSink& fields);
// The work folder.
void ShowHostConfig(const HostConfig& host, FieldSink& fields);
// The chart number, name, visit date (also the receipt date), total points, and the amount as both
// the copay and the billed amount.
void ShowPatientSummary(const PatientSummary& summary, FieldSink& fields);
// The copay ratio.
void ShowDetailRecord(const DetailRecord& record, FieldSink& fields);

}  // namespace meisaisho
