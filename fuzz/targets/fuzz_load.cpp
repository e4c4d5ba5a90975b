// The whole load of a visit folder made from one input: the host's three files, the clinic's
// settings and the printers. Input layout: one control byte, then the texts of "qor.ini",
// "meisai.txt", "meistemp", "dorvex.ini" and a printer list, separated by kPieceSeparator. A file
// whose text is missing is absent from the folder. The printer list, when given, is one name a
// line: the first line the default printer's name (empty for none), the others the printers.
//
// Control byte: bits 0-1 how many printers (0, 1, 2; 3 is 2) when no list is given, bit 2 whether
// there is a default printer, bit 3 which of two printers is the default, bits 4 and 5 unused
// (once the first argument and the paper), bit 6 leave "dorvex.ini" out, bit 7 leave "qor.ini"
// out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/file_bytes.h"
#include "support/fake_printers.h"
#include "support/fuzz_check.h"
#include "support/json_check.h"
#include "support/process_folder.h"
#include "tests/support/files.h"
#include "visit/clinic_settings_file.h"
#include "visit/dump_json.h"
#include "visit/load_sequence.h"
#include "visit/printer_choice.h"

using namespace meisaisho;
using namespace meisaisho::fuzzing;

namespace {

constexpr const char* kHostFiles[] = {kHostConfigFile, kPatientSummaryFile, kDetailRecordFile};

FakePrinters MakePrinters(unsigned char control, const std::vector<std::string_view>& pieces) {
  if (pieces.size() > 4) {
    std::vector<std::string> lines;
    std::string_view list = pieces[4];
    while (true) {
      const std::size_t end = list.find('\n');
      lines.emplace_back(list.substr(0, end));
      if (end == std::string_view::npos) break;
      list.remove_prefix(end + 1);
    }
    std::string defaultName = lines.front();
    lines.erase(lines.begin());
    if (lines.size() > 4) lines.resize(4);
    return FakePrinters(std::move(lines), std::move(defaultName));
  }
  const std::vector<std::string> all = {"PrinterA", "PrinterB"};
  const std::size_t count = std::min<std::size_t>(control & 0x03, 2);
  std::vector<std::string> names(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count));
  std::string defaultName;
  if ((control & 0x04) != 0) defaultName = all[(control >> 3) & 1];
  return FakePrinters(std::move(names), std::move(defaultName));
}

// "The saved printer <name> is gone", whatever the name.
bool IsSavedPrinterGone(const std::string& text) {
  const std::string marked = SavedPrinterGoneMessage("\x01");  // no byte of CP932 text
  const std::size_t name = marked.find('\x01');
  const std::string before = marked.substr(0, name);
  const std::string after = marked.substr(name + 1);
  return text.size() >= before.size() + after.size() &&
         text.compare(0, before.size(), before) == 0 &&
         text.compare(text.size() - after.size(), after.size(), after) == 0;
}

bool IsKnownMessage(const std::string& text) {
  return text == kSettingsMissingMessage || text == kNoUnitNamesMessage ||
         text == std::string(kPatientSummaryFile) + kSeemsUtf8Note ||
         text == std::string(kDetailRecordFile) + kSeemsUtf8Note ||
         text == std::string(kHostConfigFile) + kHostConfigUtf8Notice ||
         text == std::string(kHostConfigFile) + kHostConfigBytesNotice ||
         // a summary without its public-expense line, written after the record
         (text.rfind(std::string(kPatientSummaryFile) + " は ", 0) == 0 &&
          text.find("公費分の行 (5 行目) がありません") != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned char control = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<std::string_view> pieces = SplitPieces(rest, 5);

  // The folder: a file for every text given, none for the others.
  const std::filesystem::path& folder = ProcessFolder();
  const bool present[] = {pieces.size() > 0 && (control & 0x80) == 0, pieces.size() > 1,
                          pieces.size() > 2, pieces.size() > 3 && (control & 0x40) == 0};
  const char* const names[] = {kHostFiles[0], kHostFiles[1], kHostFiles[2], kClinicSettingsFile};
  for (std::size_t k = 0; k < 4; ++k) {
    if (present[k]) {
      FUZZ_CHECK(testing::WriteFile(folder / names[k], pieces[k]));
    } else {
      FUZZ_CHECK(testing::RemoveFile(folder / names[k]));
    }
  }

  const FakePrinters printers = MakePrinters(control, pieces);
  VisitDocument window;
  Diagnostics said = ListPrinters(window, ListedPrinters(printers));
  const std::size_t listingMessages = window.Messages().size();
  const LoadResult loaded = RunLoadSequence(window, folder, LoadPacing::NoWait());
  const bool complete = loaded.Complete;
  const std::vector<std::string> messages(
      window.Messages().begin() + static_cast<std::ptrdiff_t>(listingMessages),
      window.Messages().end());
  std::vector<std::string> errors;
  for (const Diagnostic& found : loaded.Found) {
    if (found.What == Diagnostic::Kind::Error) errors.push_back(found.Text);
  }
  said.insert(said.end(), loaded.Found.begin(), loaded.Found.end());
  const Diagnostics chosen = ApplyPrinterChoice(window);
  said.insert(said.end(), chosen.begin(), chosen.end());
  std::vector<std::string> shown;
  for (const Diagnostic& found : said)
    shown.push_back(found.Text);

  // The printer step says only its own few things, before the load and after it.
  if (printers.DefaultPrinterName().empty()) {
    FUZZ_CHECK(listingMessages == 1);
    FUZZ_CHECK(window.Messages().front() == FakePrinters::kNoDefaultDescription);
  } else {
    FUZZ_CHECK(listingMessages == 0);
  }
  for (std::size_t at = listingMessages + messages.size(); at < window.Messages().size(); ++at) {
    const std::string& said = window.Messages()[at];
    FUZZ_CHECK(said == kStoredPrinterMissingMessage || IsSavedPrinterGone(said));
  }
  FUZZ_CHECK(window.Messages().size() <= listingMessages + messages.size() + 1);
  FUZZ_CHECK(shown == window.Messages());

  // Nothing fails in a way the load did not foresee.
  for (const std::string& error : errors) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(!StartsWith(error, "読み込み中に予期しないエラーが起きました"));
  }
  if (complete) {
    // A load that ran to its end showed no error, only the fixed notes about printers, settings,
    // units and files that seem to be UTF-8.
    FUZZ_CHECK(errors.empty());
    // A settings file read as something other than what the program writes is said once, and
    // its notice stays for the status line and the banner.
    const std::string& notice = window.Visit().SettingsNotice;
    FUZZ_CHECK(std::count(messages.begin(), messages.end(), notice) == (notice.empty() ? 0 : 1));
    if (present[3] && pieces[3].size() <= kLargestSettingsFile)
      FUZZ_CHECK(notice == SettingsFileNotice(pieces[3]));
    for (const std::string& message : messages)
      FUZZ_CHECK(IsKnownMessage(message) || message == notice);
    for (std::size_t k = 0; k < 3; ++k)
      FUZZ_CHECK(present[k]);
  } else {
    // A load that ended early ended with one error box, or with the message naming the first
    // host file missing.
    FUZZ_CHECK(!messages.empty());
    if (errors.empty()) {
      std::size_t missing = 0;
      while (missing < 3 && present[missing])
        ++missing;
      FUZZ_CHECK(missing < 3);
      FUZZ_CHECK(messages.back() == MissingFileMessage(kHostFiles[missing], folder));
    } else {
      FUZZ_CHECK(errors.size() == 1);
      FUZZ_CHECK(messages.back() == errors.front());
    }
  }

  // The printer choice: every printer listed as the system gives it; at most one printer ticked,
  // the one the print goes to, or none and the system's default.
  FUZZ_CHECK(window.Printers() == printers.PrinterNames());
  FUZZ_CHECK(std::count(window.Checked().begin(), window.Checked().end(), true) <= 1);
  const int selected = window.SelectedPrinterIndex();
  FUZZ_CHECK(window.FirstCheckedPrinterEntry() == selected);
  FUZZ_CHECK(window.ChosenPrinter() ==
             (selected >= 0 ? window.PrinterEntry(selected) : printers.DefaultPrinterName()));
  FUZZ_CHECK(!window.HasEdits());

  // The grid: four cells on every used row, and statement rows only once the grid is set up,
  // after the summary was read.
  FUZZ_CHECK(window.UsedRowCount() <= window.RowCount());
  for (int row = 0; row < window.UsedRowCount(); ++row) {
    for (int column = 0; column < VisitDocument::kColumnCount; ++column)
      (void)window.Cell(column, row);
  }
  if (window.UsedRowCount() > 0) FUZZ_CHECK(window.StatementGridSetUp());

  // The dump is one JSON object in valid UTF-8, whatever bytes the files held; its grid starts
  // with the views' header once the grid is set up, whatever the rows hold.
  const std::string dump = DumpJson(window, loaded.Records.Sections);
  FUZZ_CHECK(StartsWith(dump, "{") && EndsWith(dump, "}\n"));
  FUZZ_CHECK(JsonCheck::IsValid(dump));
  if (window.StatementGridSetUp())
    FUZZ_CHECK(dump.find("\"grid\": [\n    [\"部\", \"項目名\", \"点数\", \"回数,日数\"]") !=
               std::string::npos);
  return 0;
}
