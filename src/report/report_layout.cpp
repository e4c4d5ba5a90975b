#include "report/report_layout.h"

#include <cstring>
#include <stdexcept>

#include "decoder/statement_sink.h"

namespace meisaisho {
namespace {

constexpr BandLayout kBands[] = {
    {Band::Title, 16.93},
    {Band::ColumnHeader, 8.47},
    {Band::Detail, 165.63},
    {Band::Summary, 42.07},
};

using enum Band;
using enum ItemKind;

constexpr ReportItem kItems[] = {
    // Title band.
    {"QRLabel20", Title, Label, 57.94, 0.53, 0, 6.61, 16, FixedText(u"診療明細書兼領収書")},
    {"QRLabel21", Title, Label, 1.85, 9.53, 0, 5.03, 12, FixedText(u"カルテ番号：")},
    {"QRLabel24", Title, Label, 24.61, 9.53, 0, 5.03, 12, FieldText(Field::Edit1), false, 27.81},
    {"QRLabel22", Title, Label, 52.92, 9.53, 0, 5.03, 12, FixedText(u"氏名：")},
    {"QRLabel25", Title, Label, 64.56, 9.00, 0, 5.29, 14, FieldText(Field::Edit2), false, 41.30},
    {"QRLabel23", Title, Label, 106.36, 9.53, 0, 5.03, 12, FixedText(u"受診日：")},
    {"QRLabel26", Title, Label, 121.44, 9.53, 0, 5.03, 12, FieldText(Field::Edit3), false, 44.56},

    // Column header band.
    {"QRLabel1", ColumnHeader, Label, 8.47, 1.85, 0, 4.50, 12, FixedText(u"部")},
    {"QRLabel2", ColumnHeader, Label, 42.07, 1.85, 0, 4.50, 12, FixedText(u"項目名")},
    {"QRLabel3", ColumnHeader, Label, 129.65, 1.85, 0, 4.50, 12, FixedText(u"点数")},
    {"QRLabel4", ColumnHeader, Label, 147.37, 1.85, 0, 4.50, 12, FixedText(u"回,日数")},
    {"QRShape1", ColumnHeader, Rule, 0.26, 0.53, 164.04, 0.26, 0, {}},
    {"QRShape7", ColumnHeader, Rule, 0.26, 7.94, 164.04, 0.26, 0, {}},
    {"QRShape2", ColumnHeader, Rule, 0.26, 0.53, 0.26, 10.58, 0, {}},
    {"QRShape4", ColumnHeader, Rule, 19.58, 0.53, 0.26, 10.58, 0, {}},
    {"QRShape5", ColumnHeader, Rule, 122.77, 0.53, 0.26, 10.58, 0, {}},
    {"QRShape6", ColumnHeader, Rule, 144.20, 0.53, 0.26, 10.58, 0, {}},
    {"QRShape3", ColumnHeader, Rule, 164.31, 0.53, 0.26, 10.58, 0, {}},

    // Detail band: one memo per grid column, and the table's vertical rules.
    {"QRM4", Detail, Memo, 1.32, 0.53, 10.85, 154.78, 11, ColumnLines(kTitleColumn), false, 17.96},
    {"QRMemo1", Detail, Memo, 20.90, 0.53, 17.73, 154.25, 11, ColumnLines(kNameColumn), false,
     101.57},
    {"QRMemo2", Detail, Memo, 125.41, 0.53, 17.73, 154.25, 11, ColumnLines(kPointsColumn), true,
     19.81},
    {"QRMemo3", Detail, Memo, 145.26, 0.53, 17.73, 154.25, 11, ColumnLines(kCountColumn), true,
     18.23},
    {"QRShape8", Detail, Rule, 0.26, 0.00, 0.26, 165.63, 0, {}},
    {"QRShape9", Detail, Rule, 19.58, 0.00, 0.26, 165.63, 0, {}},
    {"QRShape10", Detail, Rule, 122.77, 0.00, 0.26, 165.63, 0, {}},
    {"QRShape11", Detail, Rule, 144.20, 0.00, 0.26, 165.63, 0, {}},
    {"QRShape12", Detail, Rule, 164.31, 0.00, 0.26, 165.63, 0, {}},

    // Summary band: the receipt.
    {"QRShape13", Summary, Rule, 0.26, 0.00, 164.04, 0.26, 0, {}},
    {"QRLabel6", Summary, Label, 10.05, 2.91, 0, 5.56, 12, FixedText(u"合計点数：")},
    {"QRLabel7", Summary, Label, 30.69, 2.91, 0, 5.56, 12, FieldText(Field::Edit4), false, 43.95},
    {"QRLabel8", Summary, Label, 75.14, 2.91, 0, 5.56, 12, FixedText(u"負担割合：")},
    {"QRLabel9", Summary, Label, 95.25, 2.91, 0, 5.56, 12, FieldText(Field::Edit5), false, 18.29},
    {"QRLabel5", Summary, Label, 114.04, 2.91, 0, 5.56, 12, FixedText(u"負担金額：")},
    {"QRLabel27", Summary, Label, 134.14, 2.91, 0, 5.56, 12, FieldText(Field::Edit6), false, 31.86},
    {"QRLabel10", Summary, Label, 10.32, 11.64, 0, 4.50, 12, FixedText(u"領収金額：")},
    {"QRLabel11", Summary, Label, 39.42, 10.58, 0, 6.88, 16, FieldText(Field::Edit7), false, 47.66},
    {"QRLabel13", Summary, Label, 87.58, 11.64, 0, 5.56, 12, FixedText(u"備考：")},
    {"QRLabel14", Summary, Label, 100.01, 11.38, 0, 5.56, 12, FieldText(Field::ComboBox1), false,
     65.99},
    {"QRLabel28", Summary, Label, 8.47, 18.79, 0, 4.50, 10,
     FixedText(u"厚生労働省が定める診療報酬や薬価等には医療機関が仕入れ時に負担する消費税が"
               u"反映されています")},
    {"QRLabel12", Summary, Label, 9.00, 25.14, 0, 5.56, 12, FixedText(u"上記領収致しました")},
    {"QRLabel16", Summary, Label, 60.33, 24.61, 0, 6.35, 12, FieldText(Field::Edit8), false, 60.88},
    {"QRLabel17", Summary, Label, 121.71, 24.61, 0, 6.35, 14, FieldText(Field::Edit9), false,
     44.29},
    {"QRLabel15", Summary, Label, 10.32, 33.87, 0, 5.82, 12, FieldText(Field::Edit13), false,
     59.03},
    {"QRLabel18", Summary, Label, 69.85, 35.72, 0, 4.50, 12, FieldText(Field::Edit10, u"Tel:"),
     false, 45.54},
    {"QRLabel19", Summary, Label, 115.89, 35.72, 0, 4.50, 12, FieldText(Field::Edit11, u"Fax:"),
     false, 50.11},
};

}  // namespace

std::span<const BandLayout> ReportBands() {
  return kBands;
}

const BandLayout& BandOf(Band band) {
  return kBands[static_cast<int>(band)];
}

std::span<const ReportItem> ReportItems() {
  return kItems;
}

const ReportItem& ReportItemNamed(const char* name) {
  for (const ReportItem& item : kItems) {
    if (std::strcmp(item.Name, name) == 0) return item;
  }
  throw std::logic_error(std::string("no report item ") + name);
}

}  // namespace meisaisho
