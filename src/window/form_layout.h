#pragma once

#include <QRect>
#include <QSize>
#include <array>
#include <string_view>

#include "statement/fields.h"
#include "visit/form_names.h"

// The statement window's form: its size, and every control's place, kind, text and tab order.
namespace meisaisho {

// The form was laid out at 96 pixels per inch.
inline constexpr QSize kFormSize(869, 653);  // the form's own controls
inline constexpr int kStatusHeight = 20;     // the points check's line below them
inline constexpr QSize kClientSize(kFormSize.width(), kFormSize.height() + kStatusHeight);
inline constexpr QRect kGridGeometry(232, 8, 625, 641);  // the grid's place at the form's own size

enum class ControlKind { Label, Edit, Combo, Button, CheckList, Grid };

struct ControlLayout {
  const char* Name;
  meisaisho::ControlKind ControlKind;
  int Left, Top, Width, Height;
  const char16_t* Text;  // a caption; fields show the document's text
  int TabOrder;          // -1 for labels, which take no focus
};

// Tab goes as the form reads: down the patient's fields, the buttons below them and the clinic's
// fields, the printers and 設定保存, then the grid on the right; 発行済み and 読み直し at the
// window's foot follow.

// Every control of the form: its form name (its object name), kind, position and size on the
// form's page (the client area's, while the form is not scrolled), text, tab order.
inline constexpr ControlLayout kFormLayout[] = {
    {form::kChartNumberCaption, ControlKind::Label, 8, 16, 57, 12, u"カルテ番号", -1},
    {form::kChartNumberEdit, ControlKind::Edit, 72, 12, 145, 20, nullptr, 0},
    {form::kPatientNameCaption, ControlKind::Label, 11, 41, 24, 12, u"氏名", -1},
    {form::kPatientNameEdit, ControlKind::Edit, 74, 38, 143, 20, nullptr, 1},
    {form::kVisitDateCaption, ControlKind::Label, 11, 68, 36, 12, u"診療日", -1},
    {form::kVisitDateEdit, ControlKind::Edit, 72, 64, 145, 20, nullptr, 2},
    {form::kTotalPointsCaption, ControlKind::Label, 11, 94, 48, 12, u"合計点数", -1},
    {form::kTotalPointsEdit, ControlKind::Edit, 72, 90, 145, 20, nullptr, 3},
    {form::kCopayRatioCaption, ControlKind::Label, 11, 121, 48, 12, u"負担割合", -1},
    {form::kCopayRatioEdit, ControlKind::Edit, 72, 116, 145, 20, nullptr, 4},
    {form::kCopayAmountCaption, ControlKind::Label, 11, 147, 48, 12, u"負担金額", -1},
    {form::kCopayAmountEdit, ControlKind::Edit, 72, 142, 145, 20, nullptr, 5},
    {form::kRemarksCaption, ControlKind::Label, 11, 174, 24, 12, u"備考", -1},
    {form::kRemarksSelector, ControlKind::Combo, 72, 169, 145, 20, u"", 6},
    {form::kBilledAmountCaption, ControlKind::Label, 11, 200, 48, 12, u"請求金額", -1},
    {form::kBilledAmountEdit, ControlKind::Edit, 72, 196, 145, 20, nullptr, 7},
    {form::kReceiptDateCaption, ControlKind::Label, 11, 227, 36, 12, u"領収日", -1},
    {form::kReceiptDateEdit, ControlKind::Edit, 72, 223, 145, 20, nullptr, 8},
    {form::kPrintButton, ControlKind::Button, 17, 254, 92, 35, u"印刷", 9},
    {form::kCancelButton, ControlKind::Button, 120, 254, 92, 35, u"キャンセル", 10},
    {form::kClinicAddressCaption, ControlKind::Label, 8, 297, 60, 12, u"診療所所在", -1},
    {form::kClinicAddressEdit, ControlKind::Edit, 8, 313, 217, 20, nullptr, 11},
    {form::kClinicNameCaption, ControlKind::Label, 8, 337, 48, 12, u"診療所名", -1},
    {form::kClinicNameEdit, ControlKind::Edit, 8, 353, 145, 20, nullptr, 12},
    {form::kClinicPhoneCaption, ControlKind::Label, 8, 377, 48, 12, u"電話番号", -1},
    {form::kClinicPhoneEdit, ControlKind::Edit, 8, 393, 145, 20, nullptr, 13},
    {form::kClinicFaxCaption, ControlKind::Label, 8, 417, 73, 12, u"ファックス番号", -1},
    {form::kClinicFaxEdit, ControlKind::Edit, 8, 433, 145, 20, nullptr, 14},
    {form::kWorkFolderCaption, ControlKind::Label, 13, 460, 96, 12, u"qorワークフォルダ", -1},
    {form::kWorkFolderEdit, ControlKind::Edit, 8, 473, 153, 20, nullptr, 15},
    {form::kPrinterListCaption, ControlKind::Label, 9, 500, 63, 12, u"プリンタ選択", -1},
    {form::kPrinterList, ControlKind::CheckList, 8, 517, 209, 92, u"", 16},
    {form::kSaveSettingsButton, ControlKind::Button, 48, 616, 129, 33, u"設定保存", 17},
    {form::kStatementGrid, ControlKind::Grid, kGridGeometry.left(), kGridGeometry.top(),
     kGridGeometry.width(), kGridGeometry.height(), u"", 18},
};

// The remarks selector's entries; the blank in the second and third is U+3000.
inline constexpr const char16_t* kRemarksEntries[] = {
    u"予防接種",
    u"インフルエンザ予防接種　3700円",
    u"インフルエンザ予防接種　1850円",
};

// The field whose control has the form name, or -1 for a control that shows no field.
constexpr int FieldIndexOf(std::string_view name) {
  for (int i = 0; i < kFieldCount; ++i) {
    if (std::string_view(form::kFieldControls[static_cast<std::size_t>(i)]) == name) return i;
  }
  return -1;
}

}  // namespace meisaisho
