/*
 * Puts together the warnings about a visit's statement, one to a line, and an empty text when
 * there is nothing to warn of. Changed files take two steps: NoteHostFileChanges compares file
 * stamps and keeps the names in the visit, and CompletenessWarning reads only those kept names. A
 * fresh change therefore shows only after NoteHostFileChanges has run.
 */
#include "visit/completeness.h"

#include <string_view>

#include "text/sjis_text.h"
#include "visit/load_sequence.h"

namespace meisaisho {

std::string EmptyStatementWarning(const VisitDocument& document) {
  return "明細書に項目が 1 行もありませんが、合計点数は " + document.FieldText(Field::TotalPoints) +
         " です。請求システムのファイルを確かめて下さい";
}

std::string ChangedFilesWarning(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names)
    joined += (joined.empty() ? "" : "、") + name;
  return joined +
         " が読み込んだ後に変わりました。この明細書は今のファイルと違うかもしれません。"
         "「読み直し」で読み直して下さい";
}

std::vector<std::string> HostFilesChanged(const VisitState& visit) {
  std::vector<std::string> changed;
  for (const ReadFileStamp& file : visit.ReadFrom) {
    if (StampOf(file.Path) != file.Stamp) changed.push_back(file.Name);
  }
  return changed;
}

bool NoteHostFileChanges(VisitDocument& document) {
  std::vector<std::string> changed = HostFilesChanged(document.Visit());
  // A file whose stamp matches again drops out of the list, which counts as a difference too.
  if (changed == document.Visit().ChangedSinceRead) return false;
  document.Visit().ChangedSinceRead = std::move(changed);
  return true;
}

std::string CompletenessWarning(const VisitDocument& document) {
  std::string warning;
  auto say = [&warning](const std::string& line) {
    warning += (warning.empty() ? "" : "\n") + line;
  };
  if (!document.Visit().ChangedSinceRead.empty())
    say(ChangedFilesWarning(document.Visit().ChangedSinceRead));
  for (const std::string& name : document.CutFiles())
    say(CutFileMessage(name));
  // After an early end, missing rows may come from that end, so they are reported only for a
  // complete load.
  if (document.LoadComplete() && document.EmptyWithPoints()) say(EmptyStatementWarning(document));
  // A cut file named above already tells why the load ended, so the general line is left out.
  if (document.LoadComplete() || !document.CutFiles().empty()) return warning;
  std::string ended = kLoadEndedEarlyWarning;
  // Searches from the newest message back, past empty ones; a message without a line feed is
  // quoted whole.
  for (auto message = document.Messages().rbegin(); message != document.Messages().rend();
       ++message) {
    if (message->empty()) continue;
    ended += ": " + message->substr(0, message->find('\n'));
    break;
  }
  say(ended);
  return warning;
}

std::string SettingsWarning(const VisitDocument& document) {
  const VisitState& visit = document.Visit();
  std::string warning;
  auto say = [&warning](const std::string& line) {
    // Notices may be empty, and skipping them keeps blank lines out.
    if (!line.empty()) warning += (warning.empty() ? "" : "\n") + line;
  };
  say(visit.SettingsNotice);
  say(visit.ArchiveNotice);
  say(visit.HostConfigNotice);
  // The receipt must name who received the money.
  if (BlanksTrimmed(document.FieldText(Field::ClinicName)).empty() ||
      BlanksTrimmed(document.FieldText(Field::ClinicAddress)).empty()) {
    say(kClinicDataEmptyWarning);
  }
  return warning;
}

}  // namespace meisaisho
