#pragma once

#include <QByteArray>
#include <filesystem>
#include <optional>

#include "report/report_content.h"
#include "visit/atomic_file.h"

namespace meisaisho {

// The PDF's resolution in dots per inch, the units its texts are measured in.
inline constexpr int kPdfResolution = 1200;

// The statement as a PDF file of JIS B5 pages, made in memory; nothing when a page could not be
// painted.
std::optional<QByteArray> StatementPdfBytes(const ReportContent& content);

// Writes the statement as a PDF file of JIS B5 pages, all or nothing (WriteFileAtomically): when
// any step fails an old file stays as it was. A page that could not be painted fails with EIO.
AtomicWriteResult WriteStatementPdf(const std::filesystem::path& path,
                                    const ReportContent& content);

}  // namespace meisaisho
