#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>

#include "storage/atomic_file.h"
#include "visit/visit_document.h"
#include "visit/yearly_summary.h"

namespace meisaisho {

// What a patient's yearly summary shows besides its visits: the year, the clinic (name, address,
// telephone) and the patient, from the fields of the visit it was asked for.
struct YearlyPage {
  int Year = 0;
  QString ClinicName;
  QString ClinicAddress;
  QString ClinicPhone;
  QString PatientName;
  QString ChartNumber;
  YearlySummary Summary;
};

YearlyPage CollectYearlyPage(const VisitDocument& visit, int year, YearlySummary summary);

// How many visit lines a page of the summary holds.
inline constexpr int kYearlyLinesPerPage = 26;

// The summary "医療費の領収額のお知らせ (YEAR年)" as a PDF of JIS B5 pages in the statement's
// font and margins: on every page the title, the patient and the clinic, then one line per visit
// with its date, copay, the rest of the billed amount and the billed amount; the totals below the
// last visit, with a note when some visits' amounts are no numbers and are not in them. A summary
// of more than one page has "n / N" at each page's foot. A year without visits says so. Nothing
// when a page could not be painted.
std::optional<QByteArray> YearlySummaryPdfBytes(const YearlyPage& page);

// Writes the summary all or nothing (WriteFileAtomically); a page that could not be painted fails
// with EIO.
AtomicWriteResult WriteYearlySummaryPdf(const std::filesystem::path& path, const YearlyPage& page);

}  // namespace meisaisho
