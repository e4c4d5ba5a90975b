/*
 * Paints a report into a complete PDF in memory, then optionally writes it to a file.
 * JisB5PdfBytes sets up the paper and runs the caller's paint function, which StatementPdfBytes
 * supplies for statements. A failure while painting yields nullopt, so no partial document reaches
 * a file.
 */
#include "report/statement_pdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cerrno>
#include <string_view>

#include "report/statement_renderer.h"

namespace meisaisho {

std::optional<QByteArray> JisB5PdfBytes(const QString& title,
                                        const std::function<bool(QPainter&, QPdfWriter&)>& paint) {
  // Painted into memory, where no write can fail unnoticed; the file is written in one checked
  // step afterwards. A PDF writer on a file reports no failed write of its own.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
  bool painted = false;
  {
    // The inner scope destroys the painter, then the writer, before the buffer is closed and its
    // bytes are judged.
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfResolution);
    // Zero margins put the painter's origin at the paper's corner.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::JisB5), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    writer.setCreator(QStringLiteral("meisaisho"));
    writer.setTitle(title);
    QPainter painter;
    if (!painter.begin(&writer)) return std::nullopt;
    painted = paint(painter, writer);
    // end() stands first so that it runs even when paint returned false.
    painted = painter.end() && painted;
  }
  buffer.close();
  if (!painted || bytes.isEmpty()) return std::nullopt;
  return bytes;
}

AtomicWriteResult WritePdfFile(const std::filesystem::path& path,
                               const std::optional<QByteArray>& bytes) {
  // Failed painting is reported as EIO, and a file already at the path stays untouched.
  if (!bytes) return {EIO};
  return WriteFileAtomically(
      path, std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
}

std::optional<QByteArray> StatementPdfBytes(const ReportContent& content) {
  return JisB5PdfBytes(
      QStringLiteral(u"診療明細書兼領収書"), [&content](QPainter& painter, QPdfWriter& writer) {
        // The renderer starts further pages through this callback, whose false means no page was
        // added.
        return PaintStatement(painter, content, [&writer] { return writer.newPage(); });
      });
}

AtomicWriteResult WriteStatementPdf(const std::filesystem::path& path,
                                    const ReportContent& content) {
  return WritePdfFile(path, StatementPdfBytes(content));
}

}  // namespace meisaisho
