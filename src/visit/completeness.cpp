#include "visit/completeness.h"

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
  if (visit.SettingsNotice.empty() || visit.ArchiveNotice.empty())
    return visit.SettingsNotice + visit.ArchiveNotice;
  return visit.SettingsNotice + "\n" + visit.ArchiveNotice;
}

}  // namespace meisaisho
