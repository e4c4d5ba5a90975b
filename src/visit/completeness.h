#pragma once

#include <string>
#include <vector>

#include "visit/visit_document.h"

namespace meisaisho {

// Said when the load ended early, before the load's own message.
inline constexpr const char* kLoadEndedEarlyWarning =
    "読み込みが途中で終わりました。この明細書は不完全です";

// What whoever prints must know before anything else: a host file cut short ("meistempが途中で
// 切れています。…"), or a load that ended early, with the first line of the load's last message;
// a host file changed since it was read; a statement without rows while the visit has points.
// Empty when the statement was read whole and may be issued.
std::string CompletenessWarning(const VisitDocument& document);

// Said of a statement without rows while 合計点数 is above 0.
std::string EmptyStatementWarning(const VisitDocument& document);

// "<file> が読み込んだ後に変わりました。…": the files named.
std::string ChangedFilesWarning(const std::vector<std::string>& names);

// The host files the visit was read from that no longer stand as they stood then (another file
// renamed into place, written to, cut, removed), by name, in the order read.
std::vector<std::string> HostFilesChanged(const VisitState& visit);

// Looks at the files again and keeps what it found in the visit (ChangedSinceRead); whether that
// differs from what was kept before.
bool NoteHostFileChanges(VisitDocument& document);

// Said while the clinic's name or address field is empty (blanks alone count as empty).
inline constexpr const char* kClinicDataEmptyWarning =
    "医療機関の名称・所在地が空です。入力して設定保存して下さい";

// What whoever prints must know of the settings: the clinic's data on the receipt read from a file
// other than whole Shift-JIS text, or an archive the program's own settings cannot name; then
// kClinicDataEmptyWarning, from the fields as they stand now. One line each; empty when there is
// nothing to say.
std::string SettingsWarning(const VisitDocument& document);

}  // namespace meisaisho
