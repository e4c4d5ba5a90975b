/*
 * Links a visit's statement to the work folder's archive, before and after printing. CheckReissue
 * looks up what the archive holds for the chart number and visit date and gives the next issue's
 * number; once the print is done, FileIssuedStatement stores its PDF and record. Both locate the
 * archive first and return its error as text instead of throwing one themselves.
 */
#include "report/issued_statements.h"

#include <QCryptographicHash>
#include <QFile>
#include <string_view>

#include "visit/issued_archive.h"
#include "visit/visit_document.h"
#include "visit/write_failure.h"

namespace meisaisho {
namespace {

QString NotFiled(const QString& where, const QString& cause) {
  return QStringLiteral(u"印刷は済みましたが、発行した明細書の控えを保存できませんでした。\n") +
         (where.isEmpty() ? QString() : QStringLiteral(u"保存先: ") + where + u'\n') +
         QStringLiteral(u"理由: ") + cause;
}

}  // namespace

ReissueCheck CheckReissue(const VisitDocument& document, const std::filesystem::path& workFolder) {
  // A load that ended early names no visit to compare.
  if (!document.LoadComplete()) return {};
  const ArchiveLocation archive = FindArchive(workFolder);
  // Reissue is false here only because nothing could be looked up, so callers must read Error
  // before relying on it.
  if (!archive.Error.empty()) return {false, QString::fromStdString(archive.Error), 1};
  const VisitHeld held = HoldsVisit(archive.Folder, document.FieldText(Field::ChartNumber),
                                    document.FieldText(Field::VisitDate));
  // Issues of 2 makes the next issue number 3.
  return {held.Held, QString::fromStdString(held.Error), held.Issues + 1};
}

const QString& UncheckedReissueQuestion() {
  static const QString question = QStringLiteral(
      u"発行済みの明細書を確かめられないため、再発行かどうか分かりません。\n"
      u"「再発行」の印を付けずに印刷しますか?");
  return question;
}

FilingResult FileIssuedStatement(const VisitDocument& document, bool reissue,
                                 const QByteArray& printedPdf,
                                 const std::filesystem::path& workFolder, std::time_t issued,
                                 std::string_view record) {
  const ArchiveLocation archive = FindArchive(workFolder);
  if (!archive.Error.empty())
    return {{}, NotFiled(QString(), QString::fromStdString(archive.Error)), {}};
  const QString folder = QFile::decodeName(archive.Folder.c_str());
  const ArchivedFile filed = ArchiveIssued(
      archive, issued, document.FieldText(Field::ChartNumber), document.FieldText(Field::VisitDate),
      reissue,
      std::string_view(printedPdf.constData(), static_cast<std::size_t>(printedPdf.size())),
      record);
  if (filed.Error != 0) {
    // Without a file path to name, the message points to the archive folder.
    const QString where = filed.Path.empty() ? folder : QFile::decodeName(filed.Path.c_str());
    QString said = NotFiled(where, QString::fromStdString(WriteFailureCause(filed.Error)));
    // A failed PDF can still leave a record behind. Its path is returned together with the error,
    // so a set Error does not mean that Record is empty.
    if (!filed.Record.empty()) {
      said += QStringLiteral(u"\n発行の記録は残しました (次の印刷は再発行になります): ") +
              QFile::decodeName(filed.Record.c_str());
    }
    return {filed.Path, said, filed.Record};
  }
  return {filed.Path, {}, filed.Record};
}

std::string Sha256Hex(std::string_view bytes) {
  // The view hashes the caller's bytes without copying them; the 32-byte digest becomes 64 hex
  // digits.
  return QCryptographicHash::hash(
             QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
             QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

}  // namespace meisaisho
