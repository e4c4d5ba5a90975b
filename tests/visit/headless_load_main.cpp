// Loads one visit folder without Qt and prints the dump, for memory checkers: the same load
// sequence and dump as the program's --dump, on a machine without printers.
#include <cstdio>
#include <string>

#include "support/fake_printer_system.h"
#include "visit/dump_json.h"
#include "visit/load_sequence.h"
#include "visit/printer_choice.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s VISIT_FOLDER\n", argv[0]);
    return 2;
  }
  meisaisho::VisitDocument window;
  meisaisho::testing::FakePrinterSystem printers({"PrinterA", "PrinterB"}, "PrinterB");
  const meisaisho::LoadResult loaded = meisaisho::LoadVisitAndPrinters(window, printers, argv[1]);
  const std::string json = meisaisho::DumpJson(window, loaded.Records.Sections);
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}
