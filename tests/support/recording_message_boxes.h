#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "platform/message_boxes.h"

namespace meisaisho::testing {

// Message boxes that are recorded instead of shown, with whether the window was visible then.
class RecordingMessageBoxes : public MessageBoxes {
 public:
  struct Box {
    bool Error;
    QString Title;
    QString Text;
  };

  void ShowMessage(QWidget*, const QString& title, const QString& text) override {
    boxes.push_back({false, title, text});
  }
  void ShowError(QWidget*, const QString& title, const QString& text) override {
    boxes.push_back({true, title, text});
  }

  QStringList Texts() const {
    QStringList texts;
    for (const Box& box : boxes)
      texts << box.Text;
    return texts;
  }

  std::vector<Box> boxes;
};

}  // namespace meisaisho::testing
