#include "report/report_content.h"

namespace meisaisho {

ReportContent QuickRep1NeedData(const ReportSource& source, int startRow) {
  ReportContent content;
  auto caption = [&](const char* item, const QString& text) { content.Captions[item] = text; };

  caption("QRLabel24", source.FieldString(Field::Edit1));
  caption("QRLabel25", source.FieldString(Field::Edit2));
  caption("QRLabel26", source.FieldString(Field::Edit3));

  const int rowCount = source.GridRowCount();
  int last = 1;
  while (last < rowCount && !source.CellString(1, last).isEmpty())
    ++last;

  for (int row = startRow; row < last; ++row) {
    content.Names << source.CellString(1, row);
    content.Points << source.CellString(2, row);
    content.Counts << source.CellString(3, row);
    content.Sections << source.CellString(0, row);
    if (!source.CellString(0, row + 1).isEmpty()) {
      for (QStringList* memo :
           {&content.Names, &content.Points, &content.Counts, &content.Sections}) {
        *memo << QString();
      }
    }
  }

  caption("QRLabel7", source.FieldString(Field::Edit4));
  caption("QRLabel9", source.FieldString(Field::Edit5));
  caption("QRLabel14", source.FieldString(Field::ComboBox1));
  caption("QRLabel27", source.FieldString(Field::Edit6));
  caption("QRLabel11", source.FieldString(Field::Edit7));
  caption("QRLabel15", source.FieldString(Field::Edit13));
  caption("QRLabel16", source.FieldString(Field::Edit8));
  caption("QRLabel17", source.FieldString(Field::Edit9));
  caption("QRLabel18", QStringLiteral("Tel:") + source.FieldString(Field::Edit10));
  caption("QRLabel19", QStringLiteral("Fax:") + source.FieldString(Field::Edit11));
  return content;
}

}  // namespace meisaisho
