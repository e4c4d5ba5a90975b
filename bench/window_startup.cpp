// Starts the statement window on a visit folder exactly as the program does, and reports the moment
// the window has been shown and painted: the time from process start to a usable window.
#include <QApplication>
#include <QTimer>

#include "shown_clock.h"

#include "platform/fonts.h"
#include "platform/message_boxes.h"
#include "platform/qt_printer_system.h"
#include "window/statement_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  meisaisho::InstallFontSubstitutions();
  meisaisho::QtMessageBoxes boxes;
  meisaisho::QtPrinterSystem printers;
  meisaisho::WindowServices services;
  services.Folder = argc > 1 ? argv[1] : ".";
  services.Printers = &printers;
  services.Boxes = &boxes;
  meisaisho::StatementWindow window(std::move(services));
  window.Load();
  window.show();
  QTimer::singleShot(0, &window, [&window] { ReportShownAndExit(window); });
  return application.exec();
}
