#pragma once

#include <string>
#include <vector>

#include "platform/printer_system.h"
#include "support/fuzz_check.h"

namespace meisaisho::fuzzing {

// A printer system in memory. The load must only ever ask for a printer of its list, or for the
// default one (-1).
class FakePrinters : public PrinterSystem {
 public:
  FakePrinters(std::vector<std::string> entries, std::string defaultEntry, bool hasSettings)
      : entries_(std::move(entries)),
        default_(std::move(defaultEntry)),
        hasSettings_(hasSettings) {}

  std::string DefaultPrinterEntry() const override { return default_; }
  std::string NoDefaultPrinterDescription() const override { return kNoDefaultDescription; }
  std::vector<std::string> PrinterEntries() const override { return entries_; }

  bool SelectPrinter(int position) override {
    FUZZ_CHECK(position >= -1 && position < static_cast<int>(entries_.size()));
    ++selectRequests;
    if (position == -1) {
      if (default_.empty()) return false;
      selected_ = default_.substr(0, default_.find(','));
      return true;
    }
    selected_ = entries_[static_cast<std::size_t>(position)];
    return true;
  }
  std::string SelectedDeviceName() const override { return selected_; }
  bool ForceJisB5Paper() override { return hasSettings_; }

  static constexpr const char* kNoDefaultDescription = "no default printer (fake)";
  int selectRequests = 0;

 private:
  std::vector<std::string> entries_;
  std::string default_;
  bool hasSettings_;
  std::string selected_;
};

}  // namespace meisaisho::fuzzing
