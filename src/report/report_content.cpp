/*
 * Gathers a visit document into plain texts and numbers, then answers what each layout item shows.
 * CollectReportContent runs first and is the only step here that reads the document; LabelText and
 * MemoLines work from the collected content alone, so a rendering is not affected by later edits.
 */
#include "report/report_content.h"

#include "statement/units.h"
#include "text/load_error.h"
#include "visit/vaccination_fee.h"
#include "visit/visit_document.h"

namespace meisaisho {

ReportContent CollectReportContent(const VisitDocument& document) {
  ReportContent content;
  for (int field = 0; field < kFieldCount; ++field) {
    content.Fields[static_cast<std::size_t>(field)] =
        QString::fromStdString(document.FieldText(static_cast<Field>(field)));
  }

  const int end = document.StatementEnd();
  for (int row = 0; row < end; ++row) {
    for (int column = 0; column < ReportContent::kColumnCount; ++column)
      content.Columns[static_cast<std::size_t>(column)]
          << QString::fromStdString(document.Cell(column, row));
    // Looks one row ahead for a section label. The blank line goes into all the columns, since the
    // memos line up only by line index: a label on row 2 gives row 0, row 1, blank, row 2.
    if (!document.Cell(kTitleColumn, row + 1).empty()) {
      for (QStringList& lines : content.Columns)
        lines << QString();
    }
  }

  content.PartPoints = CheckPoints(document).PartSums;
  try {
    // Remarks that name no fee give no value and leave ExtraCosts empty, which later blanks the
    // caption, name and amount together.
    if (const std::optional<VaccinationFee> fee =
            ReadVaccinationFee(document.FieldText(Field::Remarks))) {
      content.ExtraCosts.push_back({QString::fromStdString(fee->Name), fee->Yen});
    }
  } catch (const LoadError&) {
    // A fee that is no number added nothing to the billed amount either: no cost to show.
  }
  return content;
}

QString LabelText(const ReportContent& content, const ReportItem& label, PagePlace page) {
  switch (label.Source.Kind) {
    case TextSource::From::Fixed: return QString::fromUtf16(label.Source.Text);
    case TextSource::From::Field:
      // After may be null, as for a field with no suffix, and must be tested before it is
      // converted.
      return QString::fromUtf16(label.Source.Text) +
             content.Fields[static_cast<std::size_t>(label.Source.FromField)] +
             (label.Source.After != nullptr ? QString::fromUtf16(label.Source.After) : QString());
    case TextSource::From::ReissueMark:
      if (!content.Reissue) return {};
      return QString::fromUtf16(label.Source.Text) +
             QStringLiteral(u" %1 (%2回目)")
                 .arg(content.IssueDate.toString(QStringLiteral("yyyy/MM/dd")))
                 .arg(content.Issue);
    case TextSource::From::PageNumber:
      return QStringLiteral("%1 / %2").arg(page.Number).arg(page.Count);
    case TextSource::From::PartName:
      return QString::fromUtf8(FeePartName(static_cast<FeePart>(label.Source.Column)));
    // Column holds the fee part's index here, not a statement column; at() throws if it is outside
    // PartPoints.
    case TextSource::From::PartPoints:
      return QString::fromStdString(FormatShown(
          Unit::Points, content.PartPoints.at(static_cast<std::size_t>(label.Source.Column))));
    case TextSource::From::ExtraCostCaption:
      return content.ExtraCosts.empty() ? QString() : QString::fromUtf16(label.Source.Text);
    // The page has room for one cost: the one fee the remarks can name.
    case TextSource::From::ExtraCostName:
      return content.ExtraCosts.empty()
                 ? QString()
                 : content.ExtraCosts.front().Name + QString::fromUtf16(label.Source.Text);
    case TextSource::From::ExtraCostAmount:
      return content.ExtraCosts.empty()
                 ? QString()
                 : QString::fromStdString(FormatShown(Unit::Yen, content.ExtraCosts.front().Yen));
    // Column items are memos, whose lines come from MemoLines, so as labels they give an empty
    // text.
    case TextSource::From::Column:
    case TextSource::From::Nothing: break;
  }
  return {};
}

// The reference points into content, which must outlive its use.
const QStringList& MemoLines(const ReportContent& content, const ReportItem& memo) {
  return content.Columns.at(static_cast<std::size_t>(memo.Source.Column));
}

}  // namespace meisaisho
