#include "visit/load_sequence.h"

#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include "decoder/code_scan.h"
#include "decoder/sections.h"
#include "decoder/statement_writer.h"
#include "text/load_error.h"
#include "text/sjis_text.h"
#include "visit/clinic_settings_file.h"
#include "visit/file_bytes.h"
#include "visit/printer_choice.h"

namespace meisaisho {
namespace {

// Raised when a host file changed while it was read: the load is over, and is started again.
struct HostFileChanging {};

// The window as one load sees it: everything goes to the window at once but the message boxes,
// which are held until the load is known to have read files that stood still.
class LoadWindow : public WindowSeam {
 public:
  explicit LoadWindow(WindowSeam& window) : window_(window) {}

  void SetFieldText(Field field, const std::string& text) override {
    window_.SetFieldText(field, text);
  }
  std::string FieldText(Field field) const override { return window_.FieldText(field); }
  bool FieldFitsShiftJis(Field field) const override { return window_.FieldFitsShiftJis(field); }
  void SetCell(int column, int row, const std::string& text) override {
    window_.SetCell(column, row, text);
  }
  std::string Cell(int column, int row) const override { return window_.Cell(column, row); }
  void SetColumnWidth(int column, int pixels) override { window_.SetColumnWidth(column, pixels); }
  int ColumnWidth(int column) const override { return window_.ColumnWidth(column); }
  void AddPrinterEntry(const std::string& entry) override { window_.AddPrinterEntry(entry); }
  void CheckPrinterEntry(int position) override { window_.CheckPrinterEntry(position); }
  int PrinterEntryCount() const override { return window_.PrinterEntryCount(); }
  std::string PrinterEntry(int position) const override { return window_.PrinterEntry(position); }
  int FirstCheckedPrinterEntry() const override { return window_.FirstCheckedPrinterEntry(); }
  std::string FirstArgument() const override { return window_.FirstArgument(); }
  void PreviewStatement() override { window_.PreviewStatement(); }
  void ClearLoadedState() override { window_.ClearLoadedState(); }

  void ShowMessage(const std::string& text) override { held_.push_back({Box::Message, text}); }
  void ShowUntitledMessage(const std::string& text) override {
    held_.push_back({Box::Untitled, text});
  }
  void ShowError(const std::string& text) override { held_.push_back({Box::Error, text}); }

  // Shows the held message boxes in the order the load showed them.
  void ShowHeldMessages() {
    for (const auto& [box, text] : held_) {
      switch (box) {
        case Box::Message: window_.ShowMessage(text); break;
        case Box::Untitled: window_.ShowUntitledMessage(text); break;
        case Box::Error: window_.ShowError(text); break;
      }
    }
    held_.clear();
  }

 private:
  enum class Box { Message, Untitled, Error };
  WindowSeam& window_;
  std::vector<std::pair<Box, std::string>> held_;
};

// The host files one load opened, with how each stood when it was opened.
class HostFiles {
 public:
  explicit HostFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Reads one of the host's files; when it cannot be opened, shows "<name>がありません".
  std::optional<std::string> Read(WindowSeam& window, const char* name) {
    HostFileRead read = ReadHostFile(folder_ / name, kLargestHostFile);
    switch (read.Result) {
      case HostFileRead::Outcome::Missing:
        window.ShowMessage(std::string(name) + "がありません");
        return std::nullopt;
      case HostFileRead::Outcome::TooLarge:
        throw LoadError(std::string(name) + " は " + std::to_string(read.Stamp.Size) +
                        " バイトあり、大きすぎるので読みません (読むのは " +
                        std::to_string(kLargestHostFile) + " バイトまでです)");
      case HostFileRead::Outcome::ChangedWhileRead:
        changed_.push_back(name);
        throw HostFileChanging{};
      case HostFileRead::Outcome::Read: break;
    }
    opened_.emplace_back(name, read.Stamp);
    return std::move(read.Bytes);
  }

  // The files that no longer stand as they stood when they were opened.
  std::vector<std::string> Changed() const {
    std::vector<std::string> changed = changed_;
    for (const auto& [name, stamp] : opened_) {
      if (StampOf(folder_ / name) != stamp) changed.push_back(name);
    }
    return changed;
  }

 private:
  std::filesystem::path folder_;
  std::vector<std::pair<std::string, FileStamp>> opened_;
  std::vector<std::string> changed_;
};

// A host file in UTF-8 decodes into garbled names; the load goes on, but says why.
void WarnOfUtf8(WindowSeam& window, const char* name, const std::string& bytes) {
  if (SeemsUtf8(bytes)) {
    window.ShowMessage(std::string(name) + kSeemsUtf8Note);
  }
}

bool HasUnitNames(const UnitTable& units) {
  for (const std::string& name : units.Names) {
    if (!name.empty()) return true;
  }
  return false;
}

void LoadClinicSettings(WindowSeam& window, PrinterSystem& printers,
                        const std::filesystem::path& folder, VisitState& visit) {
  visit.DefaultPrinterName = ListPrinters(window, printers);

  const std::optional<std::string> settings = ReadFileBytes(folder / kClinicSettingsFile);
  if (settings) {
    visit.Settings = ReadClinicSettings(*settings);
  } else {
    window.ShowMessage(kSettingsMissingMessage);
  }

  ShowClinicFields(window, visit.Settings.value_or(ClinicSettings{}));
  visit.SelectedPrinterIndex = ApplyPrinterChoice(
      window, printers, visit.Settings ? &*visit.Settings : nullptr, visit.DefaultPrinterName);
}

bool LoadSteps(WindowSeam& window, PrinterSystem& printers, const std::filesystem::path& folder,
               HostFiles& files, VisitState& visit) {
  LoadClinicSettings(window, printers, folder, visit);

  const std::optional<std::string> hostConfig = files.Read(window, kHostConfigFile);
  if (!hostConfig) return false;
  visit.Host = ReadHostConfig(*hostConfig, window);
  if (!HasUnitNames(visit.Host.Units)) window.ShowMessage(kNoUnitNamesMessage);

  const std::optional<std::string> summary = files.Read(window, kPatientSummaryFile);
  if (!summary) return false;
  WarnOfUtf8(window, kPatientSummaryFile, *summary);
  visit.Summary = ReadPatientSummary(*summary, window);

  SetUpStatementGrid(window);

  const std::optional<std::string> detail = files.Read(window, kDetailRecordFile);
  if (!detail) return false;
  WarnOfUtf8(window, kDetailRecordFile, *detail);
  visit.Record = ReadDetailRecord(*detail, window);
  if (visit.Record.CodeLine) {  // without a code line there are no statement rows
    StatementWriter writer(window);
    visit.Sections = ScanCodeLine(*visit.Record.CodeLine, visit.Record.BasicFeesSuppressed, writer);
    RenderSections(ItemSource{visit.Record, visit.Host.Units}, *visit.Sections, writer);
    visit.CurrentRow = writer.CurrentRow();
  }
  return true;
}

// One load from the beginning; an error that ends it is shown (held) in the error box.
bool LoadOnce(WindowSeam& window, PrinterSystem& printers, const std::filesystem::path& folder,
              HostFiles& files, VisitState& visit) {
  try {
    return LoadSteps(window, printers, folder, files, visit);
  } catch (const HostFileChanging&) {
  } catch (const ConversionError& error) {
    window.ShowError(error.Text());
  } catch (const LoadError& error) {
    window.ShowError(error.Text() + "\n" + kBrokenFileAdvice);
  } catch (const std::exception& error) {
    window.ShowError(std::string("読み込み中に予期しないエラーが起きました: ") + error.what());
  }
  return false;
}

// The print request of an "auto" start; an error in it is shown like one inside a step.
bool RequestPrint(WindowSeam& window) {
  try {
    window.PreviewStatement();
    return true;
  } catch (const LoadError& error) {
    window.ShowError(error.Text());
  } catch (const std::exception& error) {
    window.ShowError(std::string("読み込み中に予期しないエラーが起きました: ") + error.what());
  }
  return false;
}

std::string StillWritingMessage(const std::vector<std::string>& changed) {
  std::string names;
  for (const std::string& name : changed) {
    if (names.find(name) != std::string::npos) continue;
    names += (names.empty() ? "" : "、") + name;
  }
  return "請求システムがまだ " + names + " を書いています。" + kStillWritingAdvice;
}

}  // namespace

void SetUpStatementGrid(WindowSeam& window) {
  window.SetColumnWidth(kNameColumn, kItemNameColumnWidth);
  window.SetCell(kTitleColumn, 0, "部");
  window.SetCell(kNameColumn, 0, "項目名");
  window.SetCell(kPointsColumn, 0, "点数");
  window.SetCell(kCountColumn, 0, "回数,日数");
}

bool RunLoadSequence(WindowSeam& window, PrinterSystem& printers,
                     const std::filesystem::path& folder, VisitState& visit) {
  for (int reread = 0;; ++reread) {
    if (reread > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kRereadPauseMilliseconds));
      window.ClearLoadedState();
      visit = VisitState{};
    }
    LoadWindow load(window);
    HostFiles files(folder);
    const bool complete = LoadOnce(load, printers, folder, files, visit);
    const std::vector<std::string> changed = files.Changed();
    if (changed.empty()) {
      load.ShowHeldMessages();
      if (complete && window.FirstArgument() == "auto") return RequestPrint(window);
      return complete;
    }
    if (reread == kRereads) {
      window.ShowError(StillWritingMessage(changed));
      return false;
    }
  }
}

}  // namespace meisaisho
