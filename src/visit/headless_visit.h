#pragma once

#include <string>
#include <vector>

#include "visit/visit_document.h"

namespace meisaisho {

// The visit without a screen, for the headless commands and for tests: the document, and message
// boxes that are only recorded.
class HeadlessVisit : public VisitDocument, public LoadPrompts {
 public:
  explicit HeadlessVisit(std::string firstArgument = {})
      : firstArgument_(std::move(firstArgument)) {}

  void ShowMessage(const std::string& text) override { shown_.push_back(text); }
  void ShowUntitledMessage(const std::string& text) override { shown_.push_back(text); }
  void ShowError(const std::string& text) override { shown_.push_back(text); }
  std::string FirstArgument() const override { return firstArgument_; }
  // Without a screen there is no preview: the request is counted, nothing is shown.
  void PreviewStatement() override { ++previewRequests_; }

  // Every message box shown, in order, during the load and after it.
  const std::vector<std::string>& Shown() const { return shown_; }
  int PreviewRequests() const { return previewRequests_; }

 private:
  std::vector<std::string> shown_;
  std::string firstArgument_;
  int previewRequests_ = 0;
};

}  // namespace meisaisho
