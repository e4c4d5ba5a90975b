#pragma once

#include <QString>
#include <QStringList>

#include "platform/printer_system.h"

namespace meisaisho {

// The system's printers as the print server (CUPS) lists them, in the order Qt's print dialogs
// show them. The list is taken once, when the object is made, so positions stay the same while
// the program runs.
class QtPrinterSystem : public PrinterSystem {
 public:
  QtPrinterSystem();

  std::string DefaultPrinterEntry() const override;
  std::string NoDefaultPrinterDescription() const override;
  std::vector<std::string> PrinterEntries() const override;
  bool SelectPrinter(int position) override;
  std::string SelectedDeviceName() const override;
  bool ForceJisB5Paper() override;

  // The printer a print goes to: its system name, empty when none could be selected.
  const QString& SelectedPrinterName() const { return selected_; }
  // The printers' system names, in the list's order.
  const QStringList& PrinterNames() const { return names_; }

 private:
  QStringList names_;
  QString defaultName_;
  QString selected_;
  bool serverSilent_ = false;  // the print server did not answer in time
};

}  // namespace meisaisho
