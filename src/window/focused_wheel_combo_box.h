#pragma once

#include <QComboBox>
#include <QWheelEvent>

namespace meisaisho {

// A combo box that the mouse wheel turns only once the staff have put the focus in it, by a click
// or Tab. A form scrolled under the mouse must never change a value it passes over: the remarks
// set the billed amount, and so what the patient pays.
class FocusedWheelComboBox : public QComboBox {
 public:
  explicit FocusedWheelComboBox(QWidget* parent = nullptr) : QComboBox(parent) {
    // The wheel alone gives it no focus.
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void wheelEvent(QWheelEvent* event) override {
    if (!hasFocus()) {
      event->ignore();  // the form under it scrolls instead
      return;
    }
    QComboBox::wheelEvent(event);
  }
};

}  // namespace meisaisho
