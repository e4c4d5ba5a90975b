#pragma once

#include "platform/printer_system.h"

namespace meisaisho {

// The printers of a run that writes its page to a file: none are asked for, so the print server
// is never contacted.
class NoPrinterSystem : public PrinterSystem {
 public:
  std::string DefaultPrinterEntry() const override { return {}; }
  std::string NoDefaultPrinterDescription() const override { return {}; }
  std::vector<std::string> PrinterEntries() const override { return {}; }
  bool SelectPrinter(int) override { return false; }
  std::string SelectedDeviceName() const override { return {}; }
  bool ForceJisB5Paper() override { return false; }
};

}  // namespace meisaisho
