#include "visit/printer_choice.h"

#include <optional>
#include <vector>

namespace meisaisho {

std::string CutPrinterName(std::string_view entry) {
  return std::string(entry.substr(0, entry.find_first_of(",.:")));
}

std::string ListPrinters(VisitDocument& document, LoadPrompts& prompts,
                         const PrinterSystem& printers) {
  const std::string defaultEntry = printers.DefaultPrinterEntry();
  if (defaultEntry.empty()) prompts.ShowUntitledMessage(printers.NoDefaultPrinterDescription());

  std::string defaultPrinterName;
  for (const std::string& entry : printers.PrinterEntries()) {
    document.AddPrinterEntry(entry);
    std::string name = CutPrinterName(entry);
    if (defaultEntry.find(name) != std::string::npos) defaultPrinterName = std::move(name);
  }
  return defaultPrinterName;
}

void ShowClinicFields(FieldSink& fields, const ClinicSettings& settings) {
  fields.SetFieldText(Field::ClinicName, settings.Clinic);
  fields.SetFieldText(Field::ClinicPhone, settings.Tel);
  fields.SetFieldText(Field::ClinicAddress, settings.Adr);
  fields.SetFieldText(Field::ClinicFax, settings.Fax);
}

namespace {

// The printer list position the settings name: the saved position while its entry still is the
// saved printer; when the list has changed since the save (a printer added before it, or one
// removed), the one entry whose text is the saved printer's. Without a saved name, or when two
// entries carry it, the position alone, as older files were read. nullopt: the saved printer is
// gone.
std::optional<int64_t> SavedPrinterPosition(const VisitDocument& document,
                                            const ClinicSettings& settings) {
  const int64_t position = PrinterPositionOf(settings.Prindex);
  if (settings.Prname.empty() || position == -1) return position;
  const int count = document.PrinterEntryCount();
  if (position >= 0 && position < count &&
      document.PrinterEntry(static_cast<int>(position)) == settings.Prname) {
    return position;
  }
  std::vector<int> named;
  for (int entry = 0; entry < count; ++entry) {
    if (document.PrinterEntry(entry) == settings.Prname) named.push_back(entry);
  }
  if (named.size() == 1) return named.front();
  if (named.empty()) return std::nullopt;
  return position;
}

}  // namespace

std::string SavedPrinterGoneMessage(const std::string& savedName) {
  return "設定保存したプリンタ「" + savedName +
         "」が見つかりません。通常使うプリンタで印刷します。"
         "プリンタを選んで設定保存して下さい";
}

int ApplyPrinterChoice(VisitDocument& document, LoadPrompts& prompts, PrinterSystem& printers,
                       const ClinicSettings* settings, const std::string& defaultPrinterName) {
  int selected = -1;
  if (settings != nullptr) {
    const std::optional<int64_t> position = SavedPrinterPosition(document, *settings);
    if (!position) {
      prompts.ShowMessage(SavedPrinterGoneMessage(settings->Prname));
    } else if (*position == -1) {
      // Saved while no printer was ticked: the default printer, as without settings.
    } else if (*position >= 0 && *position < document.PrinterEntryCount()) {
      selected = static_cast<int>(*position);
      document.CheckPrinterEntry(selected);
    } else {
      prompts.ShowMessage(kStoredPrinterMissingMessage);
    }
  }
  // No printer at all, or no default printer: printing will offer a choice of its own.
  if (!printers.SelectPrinter(selected)) return selected;

  // The default printer's paper is left as the system has it.
  if (printers.SelectedDeviceName().find(defaultPrinterName) != std::string::npos) return selected;
  if (!printers.ForceJisB5Paper()) prompts.ShowMessage("can not GlobalLock");
  return selected;
}

}  // namespace meisaisho
