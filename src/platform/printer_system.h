#pragma once

#include <string>
#include <vector>

namespace meisaisho {

// The system's printers as the statement window needs them: the installed printers, the default
// printer's entry, the printer a print goes to and its paper. Texts are Shift-JIS.
class PrinterSystem {
 public:
  virtual ~PrinterSystem() = default;

  // The default printer's entry: its name, driver and port separated by ','. Empty when the
  // system has no default printer.
  virtual std::string DefaultPrinterEntry() const = 0;
  // The system's own words for why there is no default printer entry.
  virtual std::string NoDefaultPrinterDescription() const = 0;

  // The installed printers' entries, in the system's order.
  virtual std::vector<std::string> PrinterEntries() const = 0;

  // Makes the printer at this position of PrinterEntries() the one a print goes to; -1 stands
  // for the system's default printer. False when there is no such printer.
  virtual bool SelectPrinter(int position) = 0;
  // The selected printer's device name; empty when none is selected.
  virtual std::string SelectedDeviceName() const = 0;
  // Sets JIS B5 paper (182 x 257 mm) on the selected printer. False when the printer has no
  // settings that could be changed.
  virtual bool ForceJisB5Paper() = 0;
};

}  // namespace meisaisho
