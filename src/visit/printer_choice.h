#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/printer_system.h"
#include "readers/clinic_settings.h"
#include "visit/diagnostic.h"
#include "visit/visit_document.h"

namespace meisaisho {

// The printer a print goes to, as the clinic's settings name it among the installed printers.
struct PrinterChoice {
  std::string Printer;       // UTF-8; empty when there is none (a print then writes a PDF file)
  int Position = -1;         // its position in the printer list; -1 the system's default printer
  std::vector<bool> Ticked;  // one per printer: the saved printer's tick
  std::vector<std::string> Messages;  // what the choice says, in the order said
};

// Chooses the printer from the saved settings (prindex and prname), the installed printers' names
// and the system's default printer's name. The saved printer is found by its exact name when the
// list has changed since the save; a saved printer the list no longer holds is said, and the
// default is used. Without settings, with the stored position -1 (saved with no printer ticked),
// or when a stored position without a name is outside the printer list, nothing is ticked and the
// default printer is used; the last is said in a message.
PrinterChoice ChoosePrinter(const std::optional<ClinicSettings>& settings,
                            const std::vector<std::string>& printerNames,
                            const std::string& defaultPrinterName);

// The installed printers as the print server listed them, for the load to list in the document.
struct PrinterList {
  std::vector<std::string> Names;  // UTF-8, in the server's order
  std::string DefaultName;         // empty when the system has no default printer
  // The system's own words for why there is no default printer.
  std::string NoDefaultDescription;
};

// The system's printers as it lists them now.
PrinterList ListedPrinters(const PrinterSystem& printers);

// Lists the printers in the document, none ticked, with the default printer; without a default
// printer the system's own words for why are kept in the document and returned to be said.
Diagnostics ListPrinters(VisitDocument& document, const PrinterList& printers);

// Chooses the printer the document's settings name among its printers and ticks it; returns what
// the choice says, about the settings file.
Diagnostics TickSavedPrinter(VisitDocument& document);
// TickSavedPrinter, with what the choice says kept in the document too.
Diagnostics ApplyPrinterChoice(VisitDocument& document);

// The message for a saved printer, named in the settings, that the printer list no longer holds.
std::string SavedPrinterGoneMessage(const std::string& savedName);

// The message for a stored position outside the printer list.
inline constexpr const char* kStoredPrinterMissingMessage =
    "設定ファイルのプリンタが見つからないので通常使うプリンタで印刷します";

}  // namespace meisaisho
