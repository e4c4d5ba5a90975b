#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

#include "report/report_content.h"
#include "storage/atomic_file.h"

class QPainter;
class QPdfWriter;

namespace meisaisho {

// The PDF's resolution in dots per inch, the units its texts are measured in.
inline constexpr int kPdfResolution = 1200;

// Pages of JIS B5 portrait, without margins, painted by `paint` into a PDF in memory under the
// title; nothing when a page could not be painted. `paint` starts a new page with the writer.
std::optional<QByteArray> JisB5PdfBytes(const QString& title,
                                        const std::function<bool(QPainter&, QPdfWriter&)>& paint);

// Writes PDF bytes to the file, all or nothing (WriteFileAtomically); nothing made is EIO.
AtomicWriteResult WritePdfFile(const std::filesystem::path& path,
                               const std::optional<QByteArray>& bytes);

// The statement as a PDF file of JIS B5 pages, made in memory; nothing when a page could not be
// painted.
std::optional<QByteArray> StatementPdfBytes(const ReportContent& content);

// Writes the statement as a PDF file of JIS B5 pages, all or nothing (WriteFileAtomically): when
// any step fails an old file stays as it was. A page that could not be painted fails with EIO.
AtomicWriteResult WriteStatementPdf(const std::filesystem::path& path,
                                    const ReportContent& content);

}  // namespace meisaisho
