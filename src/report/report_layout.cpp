#include "report/report_layout.h"

#include <cstring>
#include <stdexcept>

#include "statement/columns.h"

namespace meisaisho {
namespace {

constexpr BandLayout kBands[] = {
    {Band::Title, 16.93},   {Band::ColumnHeader, 8.47}, {Band::Detail, 162.75},
    {Band::Summary, 45.80}, {Band::RunningHead, 5.82},  {Band::PageFoot, 5.29},
};

using enum Band;
using enum ItemKind;

constexpr ReportItem kItems[] = {
    // Title band.
    {"TitleCaption", Title, Label, 57.94, 0.53, 0, 6.61, 16, FixedText(u"診療明細書兼領収書")},
    // Flush with the title band's right end, on the title's baseline: "再発行 <day> (<n>回目)",
    // at least 5 mm clear of the title.
    {"ReissueMark", Title, Label, 113.60, 2.45, 52.40, 3.53, 10, ReissueText(u"再発行"), true,
     52.40},
    {"ChartNumberCaption", Title, Label, 1.85, 9.53, 0, 5.03, 12, FixedText(u"カルテ番号：")},
    {"ChartNumber", Title, Label, 24.61, 9.53, 0, 5.03, 12, FieldText(Field::ChartNumber), false,
     27.81},
    {"PatientNameCaption", Title, Label, 52.92, 9.53, 0, 5.03, 12, FixedText(u"氏名：")},
    // The band is free below the name down to its end. "様" follows the name, fitted with it.
    {"PatientName", Title, Label, 64.56, 9.00, 0, 5.29, 14,
     FieldText(Field::PatientName, u"", u"　様"), false, 41.30, 7.93},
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
    {"SectionMemo", Detail, Memo, 1.32, 0.53, 10.85, 151.37, 11, ColumnLines(kTitleColumn), false,
     17.96},
    {"ItemNameMemo", Detail, Memo, 20.90, 0.53, 17.73, 151.37, 11, ColumnLines(kNameColumn), false,
     101.57},
    {"PointsMemo", Detail, Memo, 125.41, 0.53, 17.73, 151.37, 11, ColumnLines(kPointsColumn), true,
     19.81},
    {"CountMemo", Detail, Memo, 145.26, 0.53, 17.73, 151.37, 11, ColumnLines(kCountColumn), true,
     18.23},
    {"DetailLeftRule", Detail, Rule, 0.26, 0.00, 0.26, 162.75, 0, {}},
    {"DetailSectionRule", Detail, Rule, 19.58, 0.00, 0.26, 162.75, 0, {}},
    {"DetailItemNameRule", Detail, Rule, 122.77, 0.00, 0.26, 162.75, 0, {}},
    {"DetailPointsRule", Detail, Rule, 144.20, 0.00, 0.26, 162.75, 0, {}},
    {"DetailRightRule", Detail, Rule, 164.31, 0.00, 0.26, 162.75, 0, {}},

    // Summary band: the receipt. First the points by part of the fee schedule, a row of cells
    // that closes the statement's table below; its outer rules continue the table's.
    {"SummaryTopRule", Summary, Rule, 0.26, 0.00, 164.04, 0.26, 0, {}},
    {"PartName0", Summary, Label, 0.96, 0.80, 0, 3.20, 8, PartNameText(0), false, 15.00},
    {"PartPoints0", Summary, Label, 0.26, 4.60, 15.71, 3.60, 9, PartPointsText(0), true, 15.00},
    {"PartName1", Summary, Label, 17.37, 0.80, 0, 3.20, 8, PartNameText(1), false, 15.00},
    {"PartPoints1", Summary, Label, 16.67, 4.60, 15.71, 3.60, 9, PartPointsText(1), true, 15.00},
    {"PartName2", Summary, Label, 33.77, 0.80, 0, 3.20, 8, PartNameText(2), false, 15.00},
    {"PartPoints2", Summary, Label, 33.07, 4.60, 15.71, 3.60, 9, PartPointsText(2), true, 15.00},
    {"PartName3", Summary, Label, 50.18, 0.80, 0, 3.20, 8, PartNameText(3), false, 15.00},
    {"PartPoints3", Summary, Label, 49.48, 4.60, 15.71, 3.60, 9, PartPointsText(3), true, 15.00},
    {"PartName4", Summary, Label, 66.58, 0.80, 0, 3.20, 8, PartNameText(4), false, 15.00},
    {"PartPoints4", Summary, Label, 65.88, 4.60, 15.71, 3.60, 9, PartPointsText(4), true, 15.00},
    {"PartName5", Summary, Label, 82.99, 0.80, 0, 3.20, 8, PartNameText(5), false, 15.00},
    {"PartPoints5", Summary, Label, 82.29, 4.60, 15.71, 3.60, 9, PartPointsText(5), true, 15.00},
    {"PartName6", Summary, Label, 99.39, 0.80, 0, 3.20, 8, PartNameText(6), false, 15.00},
    {"PartPoints6", Summary, Label, 98.69, 4.60, 15.71, 3.60, 9, PartPointsText(6), true, 15.00},
    {"PartName7", Summary, Label, 115.80, 0.80, 0, 3.20, 8, PartNameText(7), false, 15.00},
    {"PartPoints7", Summary, Label, 115.10, 4.60, 15.71, 3.60, 9, PartPointsText(7), true, 15.00},
    {"PartName8", Summary, Label, 132.20, 0.80, 0, 3.20, 8, PartNameText(8), false, 15.00},
    {"PartPoints8", Summary, Label, 131.50, 4.60, 15.71, 3.60, 9, PartPointsText(8), true, 15.00},
    {"PartName9", Summary, Label, 148.60, 0.80, 0, 3.20, 8, PartNameText(9), false, 15.00},
    {"PartPoints9", Summary, Label, 147.91, 4.60, 15.71, 3.60, 9, PartPointsText(9), true, 15.00},
    {"PartLeftRule", Summary, Rule, 0.26, 0.00, 0.26, 9.26, 0, {}},
    {"PartRule1", Summary, Rule, 16.67, 0.00, 0.26, 9.26, 0, {}},
    {"PartRule2", Summary, Rule, 33.07, 0.00, 0.26, 9.26, 0, {}},
    {"PartRule3", Summary, Rule, 49.48, 0.00, 0.26, 9.26, 0, {}},
    {"PartRule4", Summary, Rule, 65.88, 0.00, 0.26, 9.26, 0, {}},
    {"PartRule5", Summary, Rule, 82.29, 0.00, 0.26, 9.26, 0, {}},
    {"PartRule6", Summary, Rule, 98.69, 0.00, 0.26, 9.26, 0, {}},
    {"PartRule7", Summary, Rule, 115.10, 0.00, 0.26, 9.26, 0, {}},
    {"PartRule8", Summary, Rule, 131.50, 0.00, 0.26, 9.26, 0, {}},
    {"PartRule9", Summary, Rule, 147.91, 0.00, 0.26, 9.26, 0, {}},
    {"PartRightRule", Summary, Rule, 164.31, 0.00, 0.26, 9.26, 0, {}},
    {"PartBottomRule", Summary, Rule, 0.26, 9.00, 164.31, 0.26, 0, {}},
    // The insured costs, then those outside the insurance with the amounts under the copay, then
    // what was received: their sum.
    {"InsuredCaption", Summary, Label, 1.85, 10.30, 0, 4.50, 12, FixedText(u"保険")},
    {"TotalPointsCaption", Summary, Label, 12.70, 10.30, 0, 4.50, 12, FixedText(u"合計点数：")},
    {"TotalPoints", Summary, Label, 34.40, 10.30, 0, 4.50, 12, FieldText(Field::TotalPoints), false,
     30.20},
    {"CopayRatioCaption", Summary, Label, 66.14, 10.30, 0, 4.50, 12, FixedText(u"負担割合：")},
    {"CopayRatio", Summary, Label, 87.84, 10.30, 0, 4.50, 12, FieldText(Field::CopayRatio), false,
     15.60},
    {"CopayAmountCaption", Summary, Label, 104.50, 10.30, 0, 4.50, 12, FixedText(u"負担金額：")},
    {"CopayAmount", Summary, Label, 126.20, 10.30, 0, 4.50, 12, FieldText(Field::CopayAmount),
     false, 37.80},
    {"UninsuredCaption", Summary, Label, 1.85, 15.50, 0, 4.50, 12, ExtraCostCaptionText(u"保険外")},
    // The cost's name ends where the copay's caption ends, its amount stands under the copay.
    {"ExtraCostName", Summary, Label, 16.50, 15.50, 109.17, 4.50, 12, ExtraCostNameText(u"："),
     true, 109.17},
    {"ExtraCostAmount", Summary, Label, 126.20, 15.50, 0, 4.50, 12, ExtraCostAmountText(), false,
     37.80},
    {"BilledAmountCaption", Summary, Label, 1.85, 22.04, 0, 4.50, 12, FixedText(u"領収金額：")},
    {"BilledAmount", Summary, Label, 24.00, 20.98, 0, 5.64, 16, FieldText(Field::BilledAmount),
     false, 62.00},
    {"RemarksCaption", Summary, Label, 87.58, 22.04, 0, 4.50, 12, FixedText(u"備考：")},
    {"Remarks", Summary, Label, 100.01, 21.78, 0, 4.50, 12, FieldText(Field::Remarks), false,
     63.99},
    {"TaxNote", Summary, Label, 8.47, 27.30, 0, 3.53, 10,
     FixedText(u"厚生労働省が定める診療報酬や薬価等には医療機関が仕入れ時に負担する消費税が"
               u"反映されています")},
    {"ReceivedNote", Summary, Label, 1.85, 31.90, 0, 4.50, 12, FixedText(u"上記領収致しました")},
    {"ReceiptDate", Summary, Label, 1.85, 37.00, 0, 4.50, 12, FieldText(Field::ReceiptDate), false,
     44.00},
    // The clinic: its name on a line of its own, the address below it never larger, then the
    // numbers; all left of the receipt stamp's box.
    {"ClinicName", Summary, Label, 48.00, 31.50, 0, 4.94, 14, FieldText(Field::ClinicName), false,
     99.00},
    {"ClinicAddress", Summary, Label, 48.00, 36.90, 0, 4.50, 12, FieldText(Field::ClinicAddress),
     false, 99.00, 0, "ClinicName"},
    {"ClinicPhone", Summary, Label, 48.00, 41.60, 0, 3.88, 11,
     FieldText(Field::ClinicPhone, u"Tel:"), false, 47.00},
    {"ClinicFax", Summary, Label, 97.00, 41.60, 0, 3.88, 11, FieldText(Field::ClinicFax, u"Fax:"),
     false, 50.00},
    // The receipt stamp's box at the receipt's end, in the table's right corner.
    {"StampTopRule", Summary, Rule, 150.00, 31.40, 14.57, 0.26, 0, {}},
    {"StampBottomRule", Summary, Rule, 150.00, 45.54, 14.57, 0.26, 0, {}},
    {"StampLeftRule", Summary, Rule, 150.00, 31.40, 0.26, 14.40, 0, {}},
    {"StampRightRule", Summary, Rule, 164.31, 31.40, 0.26, 14.40, 0, {}},
    {"StampCaption", Summary, Label, 153.60, 32.00, 0, 2.47, 7, FixedText(u"領収印")},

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
