// Beside the dump's fair floor, for scale: the same JSON of the printers from a Qt Core program
// that lists them through libcups as the program does, linking neither Qt's GUI nor its print
// support. The difference to the fair floor is what holding the window in the same program costs
// every headless command at start: loading and binding Qt's GUI libraries.
#include <cups/cups.h>

#include <QCoreApplication>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::string json = "{\n  \"printers\": [";
  std::string defaultName;
  for (int i = 0; i < count; ++i) {
    json += std::string(i == 0 ? "\"" : ", \"") + dests[i].name + "\"";
    if (dests[i].is_default) defaultName = dests[i].name;
  }
  cupsFreeDests(count, dests);
  json += "],\n  \"defaultPrinter\": \"" + defaultName + "\"\n}\n";
  return std::fwrite(json.data(), 1, json.size(), stdout) == json.size() && std::fflush(stdout) == 0
             ? 0
             : 1;
}
