#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

#include "storage/atomic_file.h"
#include "visit/visit_document.h"
#include "visit/yearly_summary.h"

class QPainter;

namespace meisaisho {

// What a patient's yearly payment statement shows besides its visits: the year and the day that
// counted a visit into it, the day the statement was made, the clinic (name, address, telephone)
// and the patient, from the fields of the visit it was asked for.
struct YearlyPage {
  int Year = 0;
  YearBasis Basis = YearBasis::ReceiptDate;
  QDate Made;
  QString ClinicName;
  QString ClinicAddress;
  QString ClinicPhone;
  QString PatientName;
  QString ChartNumber;
  YearlySummary Summary;
};

YearlyPage CollectYearlyPage(const VisitDocument& visit, int year, YearBasis basis, QDate made,
                             YearlySummary summary);

// The statement's title: "診療費支払証明書 (YEAR年分)".
QString YearlyTitle(int year);

// How many visit lines a page of the statement holds.
inline constexpr int kYearlyLinesPerPage = 24;

// Paints the statement "診療費支払証明書 (YEAR年分)" on JIS B5 pages in the statement's font and
// margins, calling newPage before each page after the first: on every page the title, the day
// it was made, what counted a visit into the year, the patient and the clinic, then one line per
// visit with its visit date, 領収日, 保険診療 (負担金額), 保険外 and the billed amount, and "訂正"
// with the earlier billed amount where an issue corrected the amounts; below the last visit the
// totals of each column, the note that 保険外 costs such as vaccinations are generally no
// 医療費控除, and notes on corrections and on visits whose amounts are no numbers. A statement of
// more than one page has "n / N" at each page's foot; a year without visits says so. False when a
// page could not be begun.
bool PaintYearlyStatement(QPainter& painter, const YearlyPage& page,
                          const std::function<bool()>& newPage);

// The statement as a PDF; nothing when a page could not be painted.
std::optional<QByteArray> YearlySummaryPdfBytes(const YearlyPage& page);

// Writes the statement all or nothing (WriteFileAtomically); a page that could not be painted
// fails with EIO.
AtomicWriteResult WriteYearlySummaryPdf(const std::filesystem::path& path, const YearlyPage& page);

}  // namespace meisaisho
