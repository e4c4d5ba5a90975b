#include "report/report_layout.h"

#include <cstring>
#include <stdexcept>

#include "statement/columns.h"

namespace meisaisho {
namespace {

constexpr BandLayout kBands[] = {
    {Band::Title, 16.93},   {Band::ColumnHeader, 8.47}, {Band::Detail, 165.63},
    {Band::Summary, 42.07}, {Band::RunningHead, 5.82},  {Band::PageFoot, 5.29},
};

using enum Band;
using enum ItemKind;

constexpr ReportItem kItems[] = {
    // Title band.
    {"TitleCaption", Title, Label, 57.94, 0.53, 0, 6.61, 16, FixedText(u"診療明細書兼領収書")},
    // Flush with the title band's right end, on the title's baseline.
    {"ReissueMark", Title, Label, 152.60, 1.85, 0, 5.03, 12, ReissueText(u"再発行")},
    {"ChartNumberCaption", Title, Label, 1.85, 9.53, 0, 5.03, 12, FixedText(u"カルテ番号：")},
    {"ChartNumber", Title, Label, 24.61, 9.53, 0, 5.03, 12, FieldText(Field::ChartNumber), false,
     27.81},
    {"PatientNameCaption", Title, Label, 52.92, 9.53, 0, 5.03, 12, FixedText(u"氏名：")},
    // The band is free below the name down to its end.
    {"PatientName", Title, Label, 64.56, 9.00, 0, 5.29, 14, FieldText(Field::PatientName), false,
     41.30, 7.93},
    {"VisitDateCaption", Title, Label, 106.36, 9.53, 0, 5.03, 12, FixedText(u"受診日：")},
    {"VisitDate", Title, Label, 121.44, 9.53, 0, 5.03, 12, FieldText(Field::VisitDate), false,
     44.56},

    // Column header band.
    {"SectionHeading", ColumnHeader, Label, 8.47, 1.85, 0, 4.50, 12, FixedText(u"部")},
    {"ItemNameHeading", ColumnHeader, Label, 42.07, 1.85, 0, 4.50, 12, FixedText(u"項目名")},
    {"PointsHeading", ColumnHeader, Label, 129.65, 1.85, 0, 4.50, 12, FixedText(u"点数")},
    {"CountHeading", ColumnHeader, Label, 147.37, 1.85, 0, 4.50, 12, FixedText(u"回,日数")},
    {"HeaderTopRule", ColumnHeader, Rule, 0.26, 0.53, 164.04, 0.26, 0, {}},
    {"HeaderBottomRule", ColumnHeader, Rule, 0.26, 7.94, 164.04, 0.26, 0, {}},
    {"HeaderLeftRule", ColumnHeader, Rule, 0.26, 0.53, 0.26, 10.58, 0, {}},
    {"HeaderSectionRule", ColumnHeader, Rule, 19.58, 0.53, 0.26, 10.58, 0, {}},
    {"HeaderItemNameRule", ColumnHeader, Rule, 122.77, 0.53, 0.26, 10.58, 0, {}},
    {"HeaderPointsRule", ColumnHeader, Rule, 144.20, 0.53, 0.26, 10.58, 0, {}},
    {"HeaderRightRule", ColumnHeader, Rule, 164.31, 0.53, 0.26, 10.58, 0, {}},

    // Detail band: one memo per grid column, and the table's vertical rules.
    {"SectionMemo", Detail, Memo, 1.32, 0.53, 10.85, 154.78, 11, ColumnLines(kTitleColumn), false,
     17.96},
    {"ItemNameMemo", Detail, Memo, 20.90, 0.53, 17.73, 154.25, 11, ColumnLines(kNameColumn), false,
     101.57},
    {"PointsMemo", Detail, Memo, 125.41, 0.53, 17.73, 154.25, 11, ColumnLines(kPointsColumn), true,
     19.81},
    {"CountMemo", Detail, Memo, 145.26, 0.53, 17.73, 154.25, 11, ColumnLines(kCountColumn), true,
     18.23},
    {"DetailLeftRule", Detail, Rule, 0.26, 0.00, 0.26, 165.63, 0, {}},
    {"DetailSectionRule", Detail, Rule, 19.58, 0.00, 0.26, 165.63, 0, {}},
    {"DetailItemNameRule", Detail, Rule, 122.77, 0.00, 0.26, 165.63, 0, {}},
    {"DetailPointsRule", Detail, Rule, 144.20, 0.00, 0.26, 165.63, 0, {}},
    {"DetailRightRule", Detail, Rule, 164.31, 0.00, 0.26, 165.63, 0, {}},

    // Summary band: the receipt.
    {"SummaryTopRule", Summary, Rule, 0.26, 0.00, 164.04, 0.26, 0, {}},
    {"TotalPointsCaption", Summary, Label, 10.05, 2.91, 0, 5.56, 12, FixedText(u"合計点数：")},
    {"TotalPoints", Summary, Label, 30.69, 2.91, 0, 5.56, 12, FieldText(Field::TotalPoints), false,
     43.95},
    {"CopayRatioCaption", Summary, Label, 75.14, 2.91, 0, 5.56, 12, FixedText(u"負担割合：")},
    {"CopayRatio", Summary, Label, 95.25, 2.91, 0, 5.56, 12, FieldText(Field::CopayRatio), false,
     18.29},
    {"CopayAmountCaption", Summary, Label, 114.04, 2.91, 0, 5.56, 12, FixedText(u"負担金額：")},
    {"CopayAmount", Summary, Label, 134.14, 2.91, 0, 5.56, 12, FieldText(Field::CopayAmount), false,
     31.86},
    {"BilledAmountCaption", Summary, Label, 10.32, 11.64, 0, 4.50, 12, FixedText(u"領収金額：")},
    {"BilledAmount", Summary, Label, 39.42, 10.58, 0, 6.88, 16, FieldText(Field::BilledAmount),
     false, 47.66},
    {"RemarksCaption", Summary, Label, 87.58, 11.64, 0, 5.56, 12, FixedText(u"備考：")},
    {"Remarks", Summary, Label, 100.01, 11.38, 0, 5.56, 12, FieldText(Field::Remarks), false,
     65.99},
    {"TaxNote", Summary, Label, 8.47, 18.79, 0, 4.50, 10,
     FixedText(u"厚生労働省が定める診療報酬や薬価等には医療機関が仕入れ時に負担する消費税が"
               u"反映されています")},
    {"ReceivedNote", Summary, Label, 9.00, 25.14, 0, 5.56, 12, FixedText(u"上記領収致しました")},
    // The address's second line ends above the receipt date, whose room reaches under its left
    // end; the clinic name's above the fax number.
    {"ClinicAddress", Summary, Label, 60.33, 24.61, 0, 6.35, 12, FieldText(Field::ClinicAddress),
     false, 60.88, 9.26},
    {"ClinicName", Summary, Label, 121.71, 24.61, 0, 6.35, 14, FieldText(Field::ClinicName), false,
     44.29, 11.11},
    {"ReceiptDate", Summary, Label, 10.32, 33.87, 0, 5.82, 12, FieldText(Field::ReceiptDate), false,
     59.03},
    {"ClinicPhone", Summary, Label, 69.85, 35.72, 0, 4.50, 12,
     FieldText(Field::ClinicPhone, u"Tel:"), false, 45.54},
    {"ClinicFax", Summary, Label, 115.89, 35.72, 0, 4.50, 12, FieldText(Field::ClinicFax, u"Fax:"),
     false, 50.11},

    // Running head: the title's patient line, smaller. It is one line high, as it takes its room
    // from the statement's lines, so a long name is drawn smaller and cut rather than taking a
    // second line; its room is wider than the title's.
    {"RunningChartNumberCaption", RunningHead, Label, 1.85, 1.06, 0, 3.70, 10,
     FixedText(u"カルテ番号：")},
    {"RunningChartNumber", RunningHead, Label, 20.87, 1.06, 0, 3.70, 10,
     FieldText(Field::ChartNumber), false, 20.40},
    {"RunningPatientNameCaption", RunningHead, Label, 41.80, 1.06, 0, 3.70, 10,
     FixedText(u"氏名：")},
    {"RunningPatientName", RunningHead, Label, 51.40, 0.53, 0, 4.23, 12,
     FieldText(Field::PatientName), false, 54.46},
    {"RunningVisitDateCaption", RunningHead, Label, 106.36, 1.06, 0, 3.70, 10,
     FixedText(u"受診日：")},
    {"RunningVisitDate", RunningHead, Label, 119.49, 1.06, 0, 3.70, 10, FieldText(Field::VisitDate),
     false, 45.08},

    // Page foot: the page's number, flush with the table's right end.
    {"PageNumber", PageFoot, Label, 144.20, 1.59, 20.37, 3.70, 10, PageNumberText(), true},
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
