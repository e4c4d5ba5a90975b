#include "report/issued_reprint.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "statement/columns.h"
#include "visit/dump_json.h"
#include "visit/issued_record.h"
#include "visit/visit_document.h"

namespace meisaisho {
namespace {

struct RecordTexts {
  std::array<QString, kFieldCount> Fields;
  std::vector<std::array<QString, VisitDocument::kColumnCount>> Rows;
};

RecordTexts ReadRecordTexts(const IssuedRecord& record) {
  RecordTexts texts;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(record.Json)).object();
  const QJsonObject fields = json.value(QStringLiteral("fields")).toObject();
  for (int i = 0; i < kFieldCount; ++i) {
    const QString key = QString::fromLatin1(FieldJsonKey(static_cast<Field>(i)));
    texts.Fields[static_cast<std::size_t>(i)] = fields.value(key).toString();
  }
  for (const QJsonValue row : json.value(QStringLiteral("rows")).toArray()) {
    const QJsonArray cells = row.toArray();
    std::array<QString, VisitDocument::kColumnCount> shown;
    for (int column = 0; column < VisitDocument::kColumnCount; ++column)
      shown[static_cast<std::size_t>(column)] = cells.at(column).toString();
    // The page ends at the first row without an item name, as it did when it was printed.
    if (shown[kNameColumn].isEmpty()) break;
    texts.Rows.push_back(shown);
  }
  return texts;
}

}  // namespace

ReportContent RecordContent(const IssuedRecord& record) {
  const RecordTexts texts = ReadRecordTexts(record);
  ReportContent content;
  content.Fields = texts.Fields;
  for (std::size_t row = 0; row < texts.Rows.size(); ++row) {
    for (int column = 0; column < ReportContent::kColumnCount; ++column)
      content.Columns[static_cast<std::size_t>(column)] << texts.Rows[row][column];
    if (row + 1 < texts.Rows.size() && !texts.Rows[row + 1][kTitleColumn].isEmpty()) {
      for (QStringList& lines : content.Columns)
        lines << QString();
    }
  }
  content.Reissue = record.Issue > 1;
  content.Issue = record.Issue;
  // The day the record's local time of issue names.
  content.IssueDate =
      QDate::fromString(QString::fromStdString(record.IssuedAt.substr(0, 10)), Qt::ISODate);
  // The receipt's parts and costs, worked out from the rows and fields as they were printed.
  const ReportContent printed = CollectReportContent(*RecordDocument(record));
  content.PartPoints = printed.PartPoints;
  content.ExtraCosts = printed.ExtraCosts;
  return content;
}

std::unique_ptr<VisitDocument> RecordDocument(const IssuedRecord& record) {
  const RecordTexts texts = ReadRecordTexts(record);
  auto document = std::make_unique<VisitDocument>();
  for (int i = 0; i < kFieldCount; ++i)
    document->SetFieldText(static_cast<Field>(i),
                           texts.Fields[static_cast<std::size_t>(i)].toStdString());
  for (std::size_t row = 0; row < texts.Rows.size(); ++row) {
    for (int column = 0; column < VisitDocument::kColumnCount; ++column)
      document->SetCell(column, static_cast<int>(row) + 1, texts.Rows[row][column].toStdString());
  }
  document->FinishLoad(true);
  return document;
}

IssueOutcome ReissueFromRecord(const IssuedRecord& record, const std::filesystem::path& workFolder,
                               const IssueTarget& target, const JobSubmission& submit) {
  const std::unique_ptr<VisitDocument> document = RecordDocument(record);
  return IssueStatement(*document, workFolder, target, submit);
}

}  // namespace meisaisho
