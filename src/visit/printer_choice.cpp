#include "visit/printer_choice.h"

#include "text/cp932.h"
#include "visit/clinic_settings_file.h"

namespace meisaisho {

namespace {

// The printer list position the settings name: the saved position while its printer still is the
// saved printer; when the list has changed since the save (a printer added before it, or one
// removed), the one printer with the saved name. Without a saved name, or when two printers carry
// it, the position alone, as older files were read. nullopt: the saved printer is gone.
// The file holds the name in Shift-JIS, so a printer carries the saved name when its own name
// reads back as it from the file.
std::optional<int64_t> SavedPrinterPosition(const std::vector<std::string>& names,
                                            const ClinicSettings& settings) {
  const int64_t position = PrinterPositionOf(settings.Prindex);
  if (settings.Prname.empty() || position == -1) return position;
  const auto isSaved = [&](const std::string& name) {
    return Cp932ReadBack(name) == settings.Prname;
  };
  const auto count = static_cast<int64_t>(names.size());
  if (position >= 0 && position < count && isSaved(names[static_cast<std::size_t>(position)]))
    return position;
  std::vector<int> named;
  for (std::size_t at = 0; at < names.size(); ++at) {
    if (isSaved(names[at])) named.push_back(static_cast<int>(at));
  }
  if (named.size() == 1) return named.front();
  if (named.empty()) return std::nullopt;
  return position;
}

Diagnostic Said(VisitDocument& document, const std::string& text) {
  document.AddMessage(text);
  return Diagnostic{Diagnostic::Kind::Message, {}, text};
}

}  // namespace

PrinterChoice ChoosePrinter(const std::optional<ClinicSettings>& settings,
                            const std::vector<std::string>& printerNames,
                            const std::string& defaultPrinterName) {
  PrinterChoice choice;
  choice.Ticked.assign(printerNames.size(), false);
  if (settings) {
    const std::optional<int64_t> position = SavedPrinterPosition(printerNames, *settings);
    if (!position) {
      choice.Messages.push_back(SavedPrinterGoneMessage(settings->Prname));
    } else if (*position == -1) {
      // Saved while no printer was ticked: the default printer, as without settings.
    } else if (*position >= 0 && *position < static_cast<int64_t>(printerNames.size())) {
      choice.Position = static_cast<int>(*position);
      choice.Ticked[static_cast<std::size_t>(*position)] = true;
    } else {
      choice.Messages.push_back(kStoredPrinterMissingMessage);
    }
  }
  choice.Printer = choice.Position >= 0 ? printerNames[static_cast<std::size_t>(choice.Position)]
                                        : defaultPrinterName;
  return choice;
}

PrinterList ListedPrinters(const PrinterSystem& printers) {
  return {printers.PrinterNames(), printers.DefaultPrinterName(),
          printers.NoDefaultPrinterDescription()};
}

Diagnostics ListPrinters(VisitDocument& document, const PrinterList& printers) {
  document.SetPrinters(printers.Names, printers.DefaultName);
  if (!document.DefaultPrinterName().empty()) return {};
  return {Said(document, printers.NoDefaultDescription)};
}

Diagnostics TickSavedPrinter(VisitDocument& document) {
  PrinterChoice choice =
      ChoosePrinter(document.Visit().Settings, document.Printers(), document.DefaultPrinterName());
  document.SetPrinterChoice(std::move(choice.Printer), choice.Position, std::move(choice.Ticked));
  Diagnostics said;
  for (std::string& message : choice.Messages)
    said.push_back({Diagnostic::Kind::Message, kClinicSettingsFile, std::move(message)});
  return said;
}

Diagnostics ApplyPrinterChoice(VisitDocument& document) {
  Diagnostics said = TickSavedPrinter(document);
  for (const Diagnostic& message : said)
    document.AddMessage(message.Text);
  return said;
}

std::string SavedPrinterGoneMessage(const std::string& savedName) {
  return "設定保存したプリンタ「" + savedName +
         "」が見つかりません。通常使うプリンタで印刷します。"
         "プリンタを選んで設定保存して下さい";
}

}  // namespace meisaisho
