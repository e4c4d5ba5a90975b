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
// system's default printer. Without settings, with the stored position -1 (saved with no printer
// ticked), or when the stored position is outside the printer list (a printer removed since it
// was saved), nothing is ticked and the default printer is used; the last is said in a message. A
// printer that is not the default gets JIS B5 paper.
int ApplyPrinterChoice(VisitDocument& document, LoadPrompts& prompts, PrinterSystem& printers,
                       const ClinicSettings* settings, const std::string& defaultPrinterName);

// The message for a stored printer that the printer list no longer holds.
inline constexpr const char* kStoredPrinterMissingMessage =
    "設定ファイルのプリンタが見つからないので通常使うプリンタで印刷します";

}  // namespace meisaisho
