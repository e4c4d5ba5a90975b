#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace meisaisho::testing {

// Answers the first visible dialog of this kind from inside the event loop that shows it (a modal
// dialog's own loop included), looking every 10 ms for up to 5 s.
template <typename Dialog>
void AnswerWhenShown(std::function<void(Dialog*)> answer, int triesLeft = 500) {
  QTimer::singleShot(10, [answer, triesLeft] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<Dialog*>(widget); dialog != nullptr && dialog->isVisible()) {
        answer(dialog);
        return;
      }
    }
    if (triesLeft > 0) {
      AnswerWhenShown<Dialog>(answer, triesLeft - 1);
    } else {
      QFAIL("the dialog never showed");
    }
  });
}

}  // namespace meisaisho::testing
