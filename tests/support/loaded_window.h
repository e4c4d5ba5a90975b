#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>
#include <string>
#include <utility>

#include "support/fake_printer_system.h"
#include "support/window_under_test.h"
#include "visit/form_names.h"
#include "window/statement_grid.h"
#include "window/statement_model.h"
#include "window/statement_window.h"

namespace meisaisho::testing {

// A window with recorded message boxes and a fake printer system, loaded from a folder.
struct LoadedWindow : WindowUnderTest<FakePrinterSystem> {
  LoadedWindow(const QString& folder, std::string firstArgument = {},
               FakePrinterSystem fakePrinters = FakePrinterSystem({"PrinterA", "PrinterB"},
                                                                  "PrinterB"))
      : WindowUnderTest(std::move(fakePrinters)) {
    Load(
        folder.toStdString(), std::move(firstArgument),
        [this] {
          previewsWhileHidden += window->isVisible() ? 0 : 1;
          ++previews;
        },
        [this] { ++reportCloses; });
  }

  template <typename T>
  T* Find(const char* name) const {
    return window->findChild<T*>(QString::fromLatin1(name));
  }
  QString Text(const char* name) const { return Find<QLineEdit>(name)->text(); }
  StatementModel* Model() const { return window->Statement(); }
  StatementGrid* Grid() const { return Find<StatementGrid>(form::kStatementGrid); }

  int previews = 0;
  int previewsWhileHidden = 0;
  int reportCloses = 0;
};

// Shows the window and makes it the active one, as a user's click would.
inline bool ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  return QTest::qWaitForWindowActive(window);
}

// Types text, Japanese included, as key presses with their text.
inline void TypeText(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &release);
  }
}

}  // namespace meisaisho::testing
