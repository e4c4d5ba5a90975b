#include "visit/completeness.h"

#include <string_view>

#include "text/sjis_text.h"
#include "visit/load_sequence.h"

namespace meisaisho {

std::string CompletenessWarning(const VisitDocument& document) {
  std::string warning;
  for (const std::string& name : document.CutFiles())
    warning += (warning.empty() ? "" : "\n") + CutFileMessage(name);
  if (!warning.empty() || document.LoadComplete()) return warning;
  warning = kLoadEndedEarlyWarning;
  for (auto message = document.Messages().rbegin(); message != document.Messages().rend();
       ++message) {
    if (message->empty()) continue;
    warning += ": " + message->substr(0, message->find('\n'));
    break;
  }
  return warning;
}

std::string SettingsWarning(const VisitDocument& document) {
  const VisitState& visit = document.Visit();
  std::string warning;
  auto say = [&warning](const std::string& line) {
    if (!line.empty()) warning += (warning.empty() ? "" : "\n") + line;
  };
  say(visit.SettingsNotice);
  say(visit.ArchiveNotice);
  // The receipt must name who received the money.
  if (BlanksTrimmed(document.FieldText(Field::ClinicName)).empty() ||
      BlanksTrimmed(document.FieldText(Field::ClinicAddress)).empty()) {
    say(kClinicDataEmptyWarning);
  }
  return warning;
}

}  // namespace meisaisho
