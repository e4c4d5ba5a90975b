#include "visit/printer_choice.h"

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

int ApplyPrinterChoice(VisitDocument& document, LoadPrompts& prompts, PrinterSystem& printers,
                       const ClinicSettings* settings, const std::string& defaultPrinterName) {
  int selected = -1;
  if (settings != nullptr) {
    const int64_t position = PrinterPositionOf(settings->Prindex);
    if (position == -1) {
      // Saved while no printer was ticked: the default printer, as without settings.
    } else if (position >= 0 && position < document.PrinterEntryCount()) {
      selected = static_cast<int>(position);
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
