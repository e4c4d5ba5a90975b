#pragma once

#include <string>
#include <string_view>

#include "platform/printer_system.h"
#include "readers/clinic_settings.h"
#include "visit/visit_document.h"

namespace meisaisho {

// A printer list entry up to, not including, its first ',', '.' or ':'; the whole entry when it
// has none of them.
std::string CutPrinterName(std::string_view entry);

// Lists every installed printer in the document and returns the default printer's name: the last
// entry whose cut name occurs in the system's default printer entry. Without a default printer
// entry the system's own description is shown in an untitled message box and the name is empty.
std::string ListPrinters(VisitDocument& document, LoadPrompts& prompts,
                         const PrinterSystem& printers);

// Shows the clinic name, telephone, address and fax, in this order.
void ShowClinicFields(FieldSink& fields, const ClinicSettings& settings);

// Ticks and selects the stored printer and returns the position the print goes to, -1 for the
// system's default printer. The saved printer is found by its name when the list has changed
// since the save; a saved printer the list no longer holds is said, and the default is used.
// Without settings, with the stored position -1 (saved with no printer ticked), or when a stored
// position without a name is outside the printer list, nothing is ticked and the default printer
// is used; the last is said in a message. A printer that is not the default gets JIS B5 paper.
int ApplyPrinterChoice(VisitDocument& document, LoadPrompts& prompts, PrinterSystem& printers,
                       const ClinicSettings* settings, const std::string& defaultPrinterName);

// The message for a saved printer, named in the settings, that the printer list no longer holds.
std::string SavedPrinterGoneMessage(const std::string& savedName);

// The message for a stored position outside the printer list.
inline constexpr const char* kStoredPrinterMissingMessage =
    "設定ファイルのプリンタが見つからないので通常使うプリンタで印刷します";

}  // namespace meisaisho
