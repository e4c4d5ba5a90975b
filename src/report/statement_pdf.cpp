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

std::optional<QByteArray> StatementPdfBytes(const ReportContent& content) {
  // Painted into memory, where no write can fail unnoticed; the file is written in one checked
  // step afterwards. A PDF writer on a file reports no failed write of its own.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
  bool painted = false;
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::JisB5), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    writer.setCreator(QStringLiteral("meisaisho"));
    writer.setTitle(QStringLiteral(u"診療明細書兼領収書"));
    QPainter painter;
    if (!painter.begin(&writer)) return std::nullopt;
    painted = PaintStatement(painter, content, [&writer] { return writer.newPage(); });
    painted = painter.end() && painted;
  }
  buffer.close();
  if (!painted || bytes.isEmpty()) return std::nullopt;
  return bytes;
}

AtomicWriteResult WriteStatementPdf(const std::filesystem::path& path,
                                    const ReportContent& content) {
  const std::optional<QByteArray> bytes = StatementPdfBytes(content);
  if (!bytes) return {EIO};
  return WriteFileAtomically(
      path, std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
}

}  // namespace meisaisho
