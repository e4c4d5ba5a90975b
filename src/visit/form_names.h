#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "statement/fields.h"

// The form's names: what the statement window, the report form, their controls and handlers are
// called on the form, by what each one is here. The window gives each control its form name as
// its object name, by which tests and tools find it. Nothing but this file spells the form's names.
//
// Handlers and globals, form name: name here.
//   TForm1: StatementWindow             TForm2: StatementReport
//   Form1 (the one window): none        Form2 (the newest report): none, its requester owns it
//   FormCreate: StatementWindow::Load   Button1Click: StatementWindow::Cancel
//   Button2Click: StatementWindow::Print
//   Button3Click: StatementWindow::SaveClinicSettings
//   ComboBox1Change: StatementWindow::ApplyRemarks
//   QuickRep1NeedData: CollectReportContent, StatementReport::CollectContent
//   QuickRep1AfterPrint: StatementReport::AfterPrint
namespace meisaisho::form {

inline constexpr const char* kStatementWindow = "Form1";

// The fields' controls.
inline constexpr const char* kChartNumberEdit = "Edit1";
inline constexpr const char* kPatientNameEdit = "Edit2";
inline constexpr const char* kVisitDateEdit = "Edit3";
inline constexpr const char* kTotalPointsEdit = "Edit4";
inline constexpr const char* kCopayRatioEdit = "Edit5";
inline constexpr const char* kCopayAmountEdit = "Edit6";
inline constexpr const char* kBilledAmountEdit = "Edit7";
inline constexpr const char* kClinicAddressEdit = "Edit8";
inline constexpr const char* kClinicNameEdit = "Edit9";
inline constexpr const char* kClinicPhoneEdit = "Edit10";
inline constexpr const char* kClinicFaxEdit = "Edit11";
inline constexpr const char* kWorkFolderEdit = "Edit12";
inline constexpr const char* kReceiptDateEdit = "Edit13";
inline constexpr const char* kRemarksSelector = "ComboBox1";

inline constexpr std::array<const char*, kFieldCount> kFieldControls = {
    kChartNumberEdit, kPatientNameEdit,  kVisitDateEdit,     kTotalPointsEdit, kCopayRatioEdit,
    kCopayAmountEdit, kBilledAmountEdit, kClinicAddressEdit, kClinicNameEdit,  kClinicPhoneEdit,
    kClinicFaxEdit,   kWorkFolderEdit,   kReceiptDateEdit,   kRemarksSelector,
};

constexpr const char* FieldControl(Field field) {
  return kFieldControls[static_cast<std::size_t>(field)];
}

// The window's other controls.
inline constexpr const char* kChartNumberCaption = "Label1";
inline constexpr const char* kPrinterListCaption = "Label2";
inline constexpr const char* kWorkFolderCaption = "Label3";
inline constexpr const char* kPatientNameCaption = "Label4";
inline constexpr const char* kVisitDateCaption = "Label5";
inline constexpr const char* kTotalPointsCaption = "Label6";
inline constexpr const char* kCopayAmountCaption = "Label7";
inline constexpr const char* kCopayRatioCaption = "Label8";
inline constexpr const char* kRemarksCaption = "Label9";
inline constexpr const char* kBilledAmountCaption = "Label10";
inline constexpr const char* kClinicAddressCaption = "Label11";
inline constexpr const char* kClinicNameCaption = "Label12";
inline constexpr const char* kClinicPhoneCaption = "Label13";
inline constexpr const char* kClinicFaxCaption = "Label14";
inline constexpr const char* kReceiptDateCaption = "Label15";
inline constexpr const char* kCancelButton = "Button1";
inline constexpr const char* kPrintButton = "Button2";
inline constexpr const char* kSaveSettingsButton = "Button3";
inline constexpr const char* kPrinterList = "CheckListBox1";
inline constexpr const char* kStatementGrid = "StringGrid1";

// The printed form's items: the name in the layout table, its name on the form.
inline constexpr std::pair<const char*, const char*> kReportItems[] = {
    {"TitleCaption", "QRLabel20"},
    {"ChartNumberCaption", "QRLabel21"},
    {"ChartNumber", "QRLabel24"},
    {"PatientNameCaption", "QRLabel22"},
    {"PatientName", "QRLabel25"},
    {"VisitDateCaption", "QRLabel23"},
    {"VisitDate", "QRLabel26"},
    {"SectionHeading", "QRLabel1"},
    {"ItemNameHeading", "QRLabel2"},
    {"PointsHeading", "QRLabel3"},
    {"CountHeading", "QRLabel4"},
    {"HeaderTopRule", "QRShape1"},
    {"HeaderBottomRule", "QRShape7"},
    {"HeaderLeftRule", "QRShape2"},
    {"HeaderSectionRule", "QRShape4"},
    {"HeaderItemNameRule", "QRShape5"},
    {"HeaderPointsRule", "QRShape6"},
    {"HeaderRightRule", "QRShape3"},
    {"SectionMemo", "QRM4"},
    {"ItemNameMemo", "QRMemo1"},
    {"PointsMemo", "QRMemo2"},
    {"CountMemo", "QRMemo3"},
    {"DetailLeftRule", "QRShape8"},
    {"DetailSectionRule", "QRShape9"},
    {"DetailItemNameRule", "QRShape10"},
    {"DetailPointsRule", "QRShape11"},
    {"DetailRightRule", "QRShape12"},
    {"SummaryTopRule", "QRShape13"},
    {"TotalPointsCaption", "QRLabel6"},
    {"TotalPoints", "QRLabel7"},
    {"CopayRatioCaption", "QRLabel8"},
    {"CopayRatio", "QRLabel9"},
    {"CopayAmountCaption", "QRLabel5"},
    {"CopayAmount", "QRLabel27"},
    {"BilledAmountCaption", "QRLabel10"},
    {"BilledAmount", "QRLabel11"},
    {"RemarksCaption", "QRLabel13"},
    {"Remarks", "QRLabel14"},
    {"TaxNote", "QRLabel28"},
    {"ReceivedNote", "QRLabel12"},
    {"ClinicAddress", "QRLabel16"},
    {"ClinicName", "QRLabel17"},
    {"ReceiptDate", "QRLabel15"},
    {"ClinicPhone", "QRLabel18"},
    {"ClinicFax", "QRLabel19"},
};

}  // namespace meisaisho::form
