// Starts the statement window on a visit folder through the program's own window start, and
// reports the moment the window has been shown and painted: the time from process start to a
// usable window.
#include <QApplication>
#include <QTimer>

#include "shown_clock.h"

#include "app/command_line.h"
#include "app/window_program.h"
#include "window/statement_window.h"

namespace {

// Looks for the shown statement window at each turn of the event loop from the application's
// start; the window is shown before its loop first turns.
void ReportOnceShown() {
  QTimer::singleShot(0, [] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* window = qobject_cast<meisaisho::StatementWindow*>(widget);
      if (window != nullptr && window->isVisible()) ReportShownAndExit(*window);
    }
    ReportOnceShown();
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(ReportOnceShown)

int main(int argc, char** argv) {
  const meisaisho::CommandLine command =
      meisaisho::ParseCommandLine({"--dir", argc > 1 ? argv[1] : "."});
  return meisaisho::RunWindow(argc, argv, command);
}
