// The clinic settings "dorvex.ini": read from any bytes without failing, and written and read back
// without loss. Texts are stored in Shift-JIS, carriage returns and line feeds written as blanks so
// that no value can shift the lines after it; a character Shift-JIS holds in another's form reads
// back as that one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "readers/clinic_settings.h"
#include "storage/file_bytes.h"
#include "support/fuzz_check.h"
#include "support/process_folder.h"
#include "text/cp932.h"
#include "visit/clinic_settings_file.h"
#include "visit/printer_choice.h"

using namespace meisaisho;
using namespace meisaisho::fuzzing;

namespace {

// What the file gives back of a text it was given.
std::string ReadBack(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return Cp932ReadBack(text);
}

void CheckSame(const ClinicSettings& read, const ClinicSettings& expected) {
  FUZZ_CHECK(read.Prindex == expected.Prindex);
  FUZZ_CHECK(read.Prname == expected.Prname);
  FUZZ_CHECK(read.Clinic == expected.Clinic);
  FUZZ_CHECK(read.Adr == expected.Adr);
  FUZZ_CHECK(read.Tel == expected.Tel);
  FUZZ_CHECK(read.Fax == expected.Fax);
}

ClinicSettings ReadBackSettings(const ClinicSettings& settings) {
  return ClinicSettings{ReadBack(settings.Prindex), ReadBack(settings.Prname),
                        ReadBack(settings.Clinic),  ReadBack(settings.Adr),
                        ReadBack(settings.Tel),     ReadBack(settings.Fax)};
}

// Whether every value has a Shift-JIS form, so that the file can hold it as it is.
bool Fits(const ClinicSettings& settings) {
  for (const std::string* value : {&settings.Prindex, &settings.Prname, &settings.Clinic,
                                   &settings.Adr, &settings.Tel, &settings.Fax}) {
    if (!FitsSettingsFile(*value)) return false;
  }
  return true;
}

// The file holds exactly six lines, each a key, '=' and the value, ended by CR LF.
void CheckFileShape(const std::string& file) {
  static constexpr std::string_view kKeys[] = {
      "prindex=", "prname=", "clinic=", "adr=", "tel=", "fax="};
  std::string_view rest = file;
  for (std::string_view key : kKeys) {
    FUZZ_CHECK(StartsWith(rest, key));
    const std::size_t end = rest.find("\r\n");
    FUZZ_CHECK(end != std::string_view::npos);
    FUZZ_CHECK(!HasLineEnd(rest.substr(0, end)));
    rest.remove_prefix(end + 2);
  }
  FUZZ_CHECK(rest.empty());
}

// "設定保存" from an in-memory window, through the file: what the window held reads back.
void SaveThroughWindow(const ClinicSettings& texts, unsigned char choice) {
  VisitDocument window;
  window.SetFieldText(Field::ClinicName, texts.Clinic);
  window.SetFieldText(Field::ClinicAddress, texts.Adr);
  window.SetFieldText(Field::ClinicPhone, texts.Tel);
  window.SetFieldText(Field::ClinicFax, texts.Fax);
  window.AddPrinterEntry("PrinterA");
  window.AddPrinterEntry(texts.Prname);
  const int checked = (choice >> 4) % 3 - 1;  // -1: nothing ticked
  if (checked >= 0) window.CheckPrinterEntry(checked);

  const std::filesystem::path file = ProcessFolder() / kClinicSettingsFile;
  std::filesystem::remove(file);
  // A clinic text the Shift-JIS file cannot hold is refused with a message, and nothing written.
  const bool fits = FitsSettingsFile(texts.Clinic) && FitsSettingsFile(texts.Adr) &&
                    FitsSettingsFile(texts.Tel) && FitsSettingsFile(texts.Fax);
  const SettingsWrite written = WriteClinicSettings(window, file);
  FUZZ_CHECK(written.Written == fits);
  FUZZ_CHECK(written.Problem.empty() == fits);
  if (!fits) {
    FUZZ_CHECK(!std::filesystem::exists(file));
    return;
  }
  const std::optional<std::string> bytes = ReadFileBytes(file);
  FUZZ_CHECK(bytes.has_value());
  CheckFileShape(*bytes);

  ClinicSettings expected{std::to_string(checked),
                          checked >= 0 ? window.PrinterEntry(checked) : std::string(),
                          texts.Clinic,
                          texts.Adr,
                          texts.Tel,
                          texts.Fax};
  const ClinicSettings back = ReadClinicSettings(*bytes);
  CheckSame(back, ReadBackSettings(expected));
  // The next start finds the ticked printer again by the name the file holds (a printer's name
  // never holds a line break).
  if (checked >= 0 && !HasLineEnd(window.PrinterEntry(checked))) {
    const PrinterChoice choice =
        ChoosePrinter(back, {window.PrinterEntry(0), window.PrinterEntry(1)}, "PrinterA");
    FUZZ_CHECK(choice.Position == checked);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // Any bytes read as a settings file give values without line ends, a printer position that is
  // a number, and read the same once written again.
  const ClinicSettings read = ReadClinicSettings(input);
  for (const std::string* value :
       {&read.Prindex, &read.Prname, &read.Clinic, &read.Adr, &read.Tel, &read.Fax}) {
    FUZZ_CHECK(!HasLineEnd(*value));
  }
  const int64_t position = PrinterPositionOf(read.Prindex);
  FUZZ_CHECK(position > -(int64_t{1} << 45) && position < (int64_t{1} << 45));
  // The values are UTF-8: the bytes that no Shift-JIS character starts read as U+FFFD, which the
  // file cannot hold and writes as '?'. Every other value reads back the same, and a file written
  // once reads back the same every later time.
  const std::string rewritten(FormatClinicSettings(read).Bytes());
  CheckFileShape(rewritten);
  const ClinicSettings once = ReadClinicSettings(rewritten);
  if (Fits(read)) CheckSame(once, read);
  CheckSame(ReadClinicSettings(FormatClinicSettings(once).Bytes()), once);

  // The input's pieces as the clinic's texts: written and read back, they are what was written
  // with every line break made a blank, in the file's form.
  const std::vector<std::string_view> pieces = SplitPieces(input, 6);
  const auto piece = [&](std::size_t k) {
    return k < pieces.size() ? std::string(pieces[k]) : std::string();
  };
  const ClinicSettings texts{piece(5), piece(4), piece(0), piece(1), piece(2), piece(3)};
  const std::string written(FormatClinicSettings(texts).Bytes());
  CheckFileShape(written);
  if (Fits(texts)) CheckSame(ReadClinicSettings(written), ReadBackSettings(texts));

  // One input in sixteen, by its first byte, also goes through the window and the file.
  const unsigned char choice = size > 0 ? data[0] : 0;
  if ((choice & 0x0F) == 0x0F) SaveThroughWindow(texts, choice);
  return 0;
}
