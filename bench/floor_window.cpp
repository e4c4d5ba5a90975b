// The fair floor for the window's start-up: a bare Qt Widgets program that does the work no
// statement window can skip, listing the CUPS printers through Qt and showing one Japanese label,
// and reports the moment it has been shown and painted.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QTimer>
#include <QWidget>

#include "shown_clock.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(869, 653);
  auto* label = new QLabel(QStringLiteral(u"診療明細書"), &window);
  label->move(8, 16);
  auto* printers = new QListWidget(&window);
  printers->setGeometry(8, 517, 209, 92);
  printers->addItems(QPrinterInfo::availablePrinterNames());
  printers->addItem(QPrinterInfo::defaultPrinterName());
  window.show();
  QTimer::singleShot(0, &window, [&window] { ReportShownAndExit(window); });
  return application.exec();
}
