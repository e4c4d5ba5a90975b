/*
 * Answers printer queries from values fixed at construction, so a test decides which printers
 * exist without asking the system.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/printer_system.h"

namespace meisaisho::testing {

// A printer system that holds its printers in memory.
class FakePrinterSystem : public PrinterSystem {
 public:
  FakePrinterSystem() = default;
  // The default is not checked against the names, so a test can pass one that is missing from the
  // list.
  FakePrinterSystem(std::vector<std::string> names, std::string defaultName)
      : names_(std::move(names)), defaultName_(std::move(defaultName)) {}

  std::vector<std::string> PrinterNames() const override { return names_; }
  std::string DefaultPrinterName() const override { return defaultName_; }
  std::string NoDefaultPrinterDescription() const override { return "no default printer"; }

 private:
  std::vector<std::string> names_;
  std::string defaultName_;
};

}  // namespace meisaisho::testing
