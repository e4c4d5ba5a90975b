#pragma once

#include "platform/printer_system.h"

namespace meisaisho {

// The system's printers as the print server (CUPS) lists them, in the order Qt's print dialogs
// show them. The list is taken once, when the object is made, so positions stay the same while
// the program runs.
class QtPrinterSystem : public PrinterSystem {
 public:
  QtPrinterSystem();

  std::vector<std::string> PrinterNames() const override { return names_; }
  std::string DefaultPrinterName() const override { return defaultName_; }
  std::string NoDefaultPrinterDescription() const override;

 private:
  std::vector<std::string> names_;
  std::string defaultName_;
  bool serverSilent_ = false;       // the print server did not answer in time
  bool serverUnreachable_ = false;  // no print server took the connection or answered
};

}  // namespace meisaisho
