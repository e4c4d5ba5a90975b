// The floor for the window's start-up: a bare Qt Widgets program that shows an empty main window
// and reports the moment it has been shown and painted.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include "shown_clock.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.resize(869, 653);
  window.show();
  QTimer::singleShot(0, &window, [&window] { ReportShownAndExit(window); });
  return application.exec();
}
