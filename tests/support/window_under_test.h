#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "support/recording_message_boxes.h"
#include "window/statement_window.h"

namespace meisaisho::testing {

// The statement window of a test: made on a visit folder with the printers given and message
// boxes that are recorded, then loaded. The preview, report and issued list hooks are the test's.
template <typename Printers>
struct WindowUnderTest {
  explicit WindowUnderTest(Printers printerSystem) : printers(std::move(printerSystem)) {}

  void Load(const std::filesystem::path& folder, std::string firstArgument = {},
            std::function<void()> previewStatement = {}, std::function<void()> closeReport = {},
            std::function<void()> documentChanged = {}, std::function<void()> showIssued = {}) {
    WindowServices services;
    services.Folder = folder;
    services.Printers = &printers;
    services.Boxes = &boxes;
    services.FirstArgument = std::move(firstArgument);
    services.PreviewStatement = std::move(previewStatement);
    services.CloseReport = std::move(closeReport);
    services.DocumentChanged = std::move(documentChanged);
    services.ShowIssued = std::move(showIssued);
    window = std::make_unique<StatementWindow>(std::move(services));
    window->Load();
  }

  Printers printers;
  RecordingMessageBoxes boxes;
  std::unique_ptr<StatementWindow> window;
};

}  // namespace meisaisho::testing
