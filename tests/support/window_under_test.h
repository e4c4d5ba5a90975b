#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/recording_message_boxes.h"
#include "visit/visit_document.h"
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
    WindowServices services = Services(folder);
    services.FirstArgument = std::move(firstArgument);
    services.PreviewStatement = std::move(previewStatement);
    services.CloseReport = std::move(closeReport);
    services.DocumentChanged = std::move(documentChanged);
    services.ShowIssued = std::move(showIssued);
    window = std::make_unique<StatementWindow>(std::move(services));
    window->Load();
  }

  // The window as it stands before any load, showing and editing the document given: for a test
  // of the bare form, or of a load the test runs itself.
  void Make(const std::filesystem::path& folder,
            std::unique_ptr<VisitDocument> document = std::make_unique<VisitDocument>()) {
    window = std::make_unique<StatementWindow>(Services(folder), std::move(document));
  }

  WindowServices Services(const std::filesystem::path& folder) {
    WindowServices services;
    services.Folder = folder;
    services.Printers = &printers;
    services.Boxes = &boxes;
    services.RunInBackground = [this](QObject*, std::function<void()> work,
                                      std::function<void()> done) {
      if (holdReading) {
        heldReading.emplace_back(std::move(work), std::move(done));
        return;
      }
      work();
      done();
    };
    return services;
  }

  Printers printers;
  RecordingMessageBoxes boxes;
  std::unique_ptr<StatementWindow> window;
  // 読み直し's reading and what follows it, held for the test to run while holdReading is set;
  // else run at once.
  bool holdReading = false;
  std::vector<std::pair<std::function<void()>, std::function<void()>>> heldReading;
};

}  // namespace meisaisho::testing
