#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/printer_system.h"
#include "readers/clinic_settings.h"
#include "visit/load_sequence.h"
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

// Lists the system's printers in the document, none ticked, with its default printer; without a
// default printer the system's own words for why are said and kept in the document.
void ListPrinters(VisitDocument& document, LoadPrompts& prompts, const PrinterSystem& printers);

// Chooses the printer the document's settings name among its printers and ticks it; what the
// choice says is said and kept in the document.
void ApplyPrinterChoice(VisitDocument& document, LoadPrompts& prompts);

// The visit as the program opens it: the printers listed, then the load run (RunLoadSequence),
// which chooses the printer from the clinic's settings as soon as it has read them, before the
// host's files, so that what the choice says comes right after the settings. Returns whether the
// load ran to its end.
bool LoadVisitAndPrinters(VisitDocument& document, LoadPrompts& prompts,
                          const PrinterSystem& printers, const std::filesystem::path& folder,
                          const LoadPacing& pacing = {});

// The message for a saved printer, named in the settings, that the printer list no longer holds.
std::string SavedPrinterGoneMessage(const std::string& savedName);

// The message for a stored position outside the printer list.
inline constexpr const char* kStoredPrinterMissingMessage =
    "設定ファイルのプリンタが見つからないので通常使うプリンタで印刷します";

}  // namespace meisaisho
