#include "visit/printer_choice.h"

#include "text/cp932.h"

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

void Say(VisitDocument& document, LoadPrompts& prompts, const std::string& text, bool untitled) {
  document.AddMessage(text);
  if (untitled) {
    prompts.ShowUntitledMessage(text);
  } else {
    prompts.ShowMessage(text);
  }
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

void ListPrinters(VisitDocument& document, LoadPrompts& prompts, const PrinterSystem& printers) {
  document.SetPrinters(printers.PrinterNames(), printers.DefaultPrinterName());
  if (document.DefaultPrinterName().empty())
    Say(document, prompts, printers.NoDefaultPrinterDescription(), true);
}

namespace {

// The choice made; what it says is returned for the caller to say.
std::vector<std::string> MakePrinterChoice(VisitDocument& document) {
  PrinterChoice choice =
      ChoosePrinter(document.Visit().Settings, document.Printers(), document.DefaultPrinterName());
  document.SetPrinterChoice(std::move(choice.Printer), choice.Position, std::move(choice.Ticked));
  return std::move(choice.Messages);
}

}  // namespace

void ApplyPrinterChoice(VisitDocument& document, LoadPrompts& prompts) {
  for (const std::string& message : MakePrinterChoice(document))
    Say(document, prompts, message, false);
}

bool LoadVisitAndPrinters(VisitDocument& document, LoadPrompts& prompts,
                          const PrinterSystem& printers, const std::filesystem::path& folder,
                          const LoadPacing& pacing) {
  ListPrinters(document, prompts, printers);
  // The choice follows the clinic's settings at once, as the staff have always seen its messages:
  // before any of the host's files is read. The load keeps what it says with its own messages.
  return RunLoadSequence(document, prompts, folder, pacing,
                         [](VisitDocument& loaded, LoadPrompts& loadPrompts) {
                           for (const std::string& message : MakePrinterChoice(loaded))
                             loadPrompts.ShowMessage(message);
                         });
}

std::string SavedPrinterGoneMessage(const std::string& savedName) {
  return "設定保存したプリンタ「" + savedName +
         "」が見つかりません。通常使うプリンタで印刷します。"
         "プリンタを選んで設定保存して下さい";
}

}  // namespace meisaisho
