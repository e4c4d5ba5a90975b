#pragma once

#include <string>
#include <vector>

#include "visit/visit_document.h"

namespace meisaisho {

// The message boxes of a visit without a screen, for the headless commands and for tests: each
// text is recorded with the box it would stand in, nothing is shown. The document keeps the
// messages besides.
class MessageRecorder : public LoadPrompts {
 public:
  enum class Box { Message, Untitled, Error };

  void ShowMessage(const std::string& text) override { Record(Box::Message, text); }
  void ShowUntitledMessage(const std::string& text) override { Record(Box::Untitled, text); }
  void ShowError(const std::string& text) override { Record(Box::Error, text); }

  // Every box's text, in the order shown.
  const std::vector<std::string>& Shown() const { return shown_; }
  // The error boxes' texts, in the order shown.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (std::size_t at = 0; at < shown_.size(); ++at) {
      if (boxes_[at] == Box::Error) errors.push_back(shown_[at]);
    }
    return errors;
  }

 private:
  void Record(Box box, const std::string& text) {
    boxes_.push_back(box);
    shown_.push_back(text);
  }

  std::vector<Box> boxes_;
  std::vector<std::string> shown_;
};

}  // namespace meisaisho
