// The fair floor for the dump: a Qt Core application that lists the print server's printers and
// its default the way a Qt program does, through QPrinterInfo, and prints them as JSON. Qt's
// printer list links Qt's print support and with it the GUI libraries, as the one meisaisho
// program that also holds the window must; without a print server Qt's list and the program's own
// through libcups both end at the refused connection.
#include <QCoreApplication>
#include <QPrinterInfo>
#include <cstdio>
#include <string>

namespace {

std::string JsonString(const QString& text) {
  std::string json = "\"";
  for (const char c : text.toStdString()) {
    if (c == '"' || c == '\\') json += '\\';
    json += c;
  }
  return json + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  std::string json = "{\n  \"printers\": [";
  const QStringList names = QPrinterInfo::availablePrinterNames();
  for (qsizetype i = 0; i < names.size(); ++i)
    json += (i == 0 ? "" : ", ") + JsonString(names[i]);
  json += "],\n  \"defaultPrinter\": " + JsonString(QPrinterInfo::defaultPrinterName()) + "\n}\n";
  return std::fwrite(json.data(), 1, json.size(), stdout) == json.size() && std::fflush(stdout) == 0
             ? 0
             : 1;
}
