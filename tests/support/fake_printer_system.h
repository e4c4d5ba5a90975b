#pragma once

#include <string>
#include <vector>

#include "platform/printer_system.h"

namespace meisaisho::testing {

// A printer system that holds its printers in memory and remembers what was asked of it.
class FakePrinterSystem : public PrinterSystem {
 public:
  FakePrinterSystem() = default;
  FakePrinterSystem(std::vector<std::string> entries, std::string defaultEntry)
      : entries_(std::move(entries)), defaultEntry_(std::move(defaultEntry)) {}

  std::string DefaultPrinterEntry() const override { return defaultEntry_; }
  std::string NoDefaultPrinterDescription() const override { return "no default printer"; }
  std::vector<std::string> PrinterEntries() const override { return entries_; }

  bool SelectPrinter(int position) override {
    selectRequests.push_back(position);
    if (position == -1) {
      if (defaultEntry_.empty()) return false;
      selectedDevice = defaultEntry_.substr(0, defaultEntry_.find(','));
      return true;
    }
    if (position < 0 || position >= static_cast<int>(entries_.size())) return false;
    selectedDevice = entries_[static_cast<std::size_t>(position)];
    return true;
  }
  std::string SelectedDeviceName() const override { return selectedDevice; }
  bool ForceJisB5Paper() override {
    if (!hasDeviceSettings) return false;
    jisB5ForcedOn.push_back(selectedDevice);
    return true;
  }

  std::vector<int> selectRequests;
  std::string selectedDevice;
  bool hasDeviceSettings = true;
  std::vector<std::string> jisB5ForcedOn;

 private:
  std::vector<std::string> entries_;
  std::string defaultEntry_;
};

}  // namespace meisaisho::testing
