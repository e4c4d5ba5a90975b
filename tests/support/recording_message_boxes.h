/*
 * Implements the message box interface without opening a window: each call appends an entry to one
 * list in call order and returns at once, so a test can check afterwards what was said.
 */
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "platform/message_boxes.h"

namespace meisaisho::testing {

// Message boxes that are recorded instead of shown; a question is answered with Answer.
class RecordingMessageBoxes : public MessageBoxes {
 public:
  struct Box {
    // False for questions as well as plain messages; Question tells those two apart.
    bool Error;
    QString Title;
    QString Text;
    bool Question = false;
  };

  void ShowMessage(QWidget*, const QString& title, const QString& text) override {
    boxes.push_back({false, title, text});
  }
  void ShowError(QWidget*, const QString& title, const QString& text) override {
    boxes.push_back({true, title, text});
  }
  bool Ask(QWidget*, const QString& title, const QString& text) override {
    boxes.push_back({false, title, text, true});
    return Answer;
  }

  QStringList Texts() const {
    QStringList texts;
    for (const Box& box : boxes)
      texts << box.Text;
    return texts;
  }

  std::vector<Box> boxes;
  // Set this before the code under test asks, as Ask reads it at that moment.
  bool Answer = false;
};

}  // namespace meisaisho::testing
