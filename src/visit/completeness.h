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

// Said while the clinic's name or address field is empty (blanks alone count as empty).
inline constexpr const char* kClinicDataEmptyWarning =
    "医療機関の名称・所在地が空です。入力して設定保存して下さい";

// What whoever prints must know of the settings: the clinic's data on the receipt read from a file
// other than whole Shift-JIS text, or an archive the program's own settings cannot name; then
// kClinicDataEmptyWarning, from the fields as they stand now. One line each; empty when there is
// nothing to say.
std::string SettingsWarning(const VisitDocument& document);

}  // namespace meisaisho
