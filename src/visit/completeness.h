#pragma once

#include <string>

#include "visit/visit_document.h"

namespace meisaisho {

// Said when the load ended early, before the load's own message.
inline constexpr const char* kLoadEndedEarlyWarning =
    "読み込みが途中で終わりました。この明細書は不完全です";

// What whoever prints must know before anything else: a host file cut short ("meistempが途中で
// 切れています。…"), or a load that ended early, with the first line of the load's last message.
// Empty when the statement was read whole.
std::string CompletenessWarning(const VisitDocument& document);

// What whoever prints must know of the clinic's own data on the receipt: the settings file read
// as something other than whole Shift-JIS text. Empty when there is nothing to say.
std::string ClinicDataWarning(const VisitDocument& document);

}  // namespace meisaisho
