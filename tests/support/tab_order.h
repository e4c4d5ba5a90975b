#pragma once

#include "visit/form_names.h"

namespace meisaisho::testing {

// The form's controls in the order Tab visits them, from the first patient field down the left
// and on to the grid; the status line's buttons at the window's foot follow, then the first again.
inline constexpr const char* kFormTabOrder[] = {
    form::kChartNumberEdit, form::kPatientNameEdit,  form::kVisitDateEdit,
    form::kTotalPointsEdit, form::kCopayRatioEdit,   form::kCopayAmountEdit,
    form::kRemarksSelector, form::kBilledAmountEdit, form::kReceiptDateEdit,
    form::kPrintButton,     form::kCancelButton,     form::kClinicAddressEdit,
    form::kClinicNameEdit,  form::kClinicPhoneEdit,  form::kClinicFaxEdit,
    form::kWorkFolderEdit,  form::kPrinterList,      form::kSaveSettingsButton,
    form::kStatementGrid};
inline constexpr const char* kStatusLineButtons[] = {"issuedButton", "reloadButton"};

}  // namespace meisaisho::testing
