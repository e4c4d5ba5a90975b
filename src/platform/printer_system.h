#pragma once

#include <string>
#include <vector>

namespace meisaisho {

// The system's printers as the print server knows them. Names are UTF-8, as the server gives them.
class PrinterSystem {
 public:
  virtual ~PrinterSystem() = default;

  // The installed printers' names, in the system's order.
  virtual std::vector<std::string> PrinterNames() const = 0;
  // The default printer's name; empty when the system has no default printer.
  virtual std::string DefaultPrinterName() const = 0;
  // The system's own words for why there is no default printer.
  virtual std::string NoDefaultPrinterDescription() const = 0;
};

}  // namespace meisaisho
