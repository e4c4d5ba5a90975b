/*
 * Answers each printer query from the names and default handed to the constructor, which no method
 * changes, so repeated calls agree.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/printer_system.h"

namespace meisaisho::fuzzing {

// A printer system in memory.
class FakePrinters : public PrinterSystem {
 public:
  // The default is not checked against the names, so it may be empty or one the list lacks.
  FakePrinters(std::vector<std::string> names, std::string defaultName)
      : names_(std::move(names)), default_(std::move(defaultName)) {}

  std::vector<std::string> PrinterNames() const override { return names_; }
  std::string DefaultPrinterName() const override { return default_; }
  std::string NoDefaultPrinterDescription() const override { return kNoDefaultDescription; }

  static constexpr const char* kNoDefaultDescription = "no default printer (fake)";

 private:
  std::vector<std::string> names_;
  std::string default_;
};

}  // namespace meisaisho::fuzzing
