/*
 * Fills the statement window and a VisitState from the files of one folder. RunLoadSequence wraps
 * LoadSteps, which takes the clinic settings first and then the host files in a fixed order. Each
 * step shows its result at once and keeps in the visit what a later step needs. A missing host
 * file makes LoadSteps return false and a throwing step lands in RunLoadSequence's handlers, so
 * either way the results of the earlier steps remain.
 */
#include "shell/load_sequence.h"

#include <exception>

#include "decoder/code_scan.h"
#include "decoder/sections.h"
#include "decoder/statement_writer.h"
#include "inputs/load_error.h"
#include "shell/clinic_settings_file.h"
#include "shell/file_bytes.h"
#include "shell/printer_choice.h"

namespace meisaisho {
namespace {

// Reads one of the host's files; when it cannot be opened, shows "<name>がありません".
std::optional<std::string> OpenHostFile(WindowSeam& window, const std::filesystem::path& folder,
                                        const char* name) {
  std::optional<std::string> bytes = ReadFileBytes(folder / name);
  if (!bytes) window.ShowMessage(std::string(name) + "がありません");
  return bytes;
}

void LoadClinicSettings(WindowSeam& window, PrinterSystem& printers,
                        const std::filesystem::path& folder, VisitState& visit) {
  // Runs first because ApplyPrinterChoice below needs the name returned here.
  visit.DefaultPrinterName = ListPrinters(window, printers);

  // Unlike a missing host file, missing settings do not end the load: the message is shown and the
  // steps go on.
  const std::optional<std::string> settings = ReadFileBytes(folder / kClinicSettingsFile);
  if (settings) {
    visit.Settings = ReadClinicSettings(*settings);
  } else {
    window.ShowMessage(kSettingsMissingMessage);
  }

  // With no settings the fields are filled from a default ClinicSettings, but the printer choice
  // gets a null pointer, so it can tell absent settings from empty ones.
  ShowClinicFields(window, visit.Settings.value_or(ClinicSettings{}));
  visit.SelectedPrinterIndex = ApplyPrinterChoice(
      window, printers, visit.Settings ? &*visit.Settings : nullptr, visit.DefaultPrinterName);
}

bool LoadSteps(WindowSeam& window, PrinterSystem& printers, const std::filesystem::path& folder,
               VisitState& visit) {
  LoadClinicSettings(window, printers, folder, visit);

  const std::optional<std::string> hostConfig = OpenHostFile(window, folder, kHostConfigFile);
  if (!hostConfig) return false;
  visit.Host = ReadHostConfig(*hostConfig, window);

  const std::optional<std::string> summary = OpenHostFile(window, folder, kPatientSummaryFile);
  if (!summary) return false;
  visit.Summary = ReadPatientSummary(*summary, window);

  // Done before the detail record is opened, so the grid has its header even when that file is
  // missing.
  SetUpStatementGrid(window);

  const std::optional<std::string> detail = OpenHostFile(window, folder, kDetailRecordFile);
  if (!detail) return false;
  visit.Record = ReadDetailRecord(*detail, window);
  if (visit.Record.CodeLine) {  // without a code line there are no statement rows
    StatementWriter writer(window);
    // The scan and the rendering share one writer, so the row it has reached carries over between
    // them; CurrentRow is taken only after both.
    visit.Sections = ScanCodeLine(*visit.Record.CodeLine, visit.Record.BasicFeesSuppressed, writer);
    RenderSections(ItemSource{visit.Record, visit.Host.Units}, *visit.Sections, writer);
    visit.CurrentRow = writer.CurrentRow();
  }

  if (window.FirstArgument() == "auto") window.PreviewStatement();
  return true;
}

}  // namespace

void SetUpStatementGrid(WindowSeam& window) {
  window.SetColumnWidth(kNameColumn, kItemNameColumnWidth);
  window.SetCell(kTitleColumn, 0, "部");
  window.SetCell(kNameColumn, 0, "項目名");
  window.SetCell(kPointsColumn, 0, "点数");
  window.SetCell(kCountColumn, 0, "回数,日数");
}

bool RunLoadSequence(WindowSeam& window, PrinterSystem& printers,
                     const std::filesystem::path& folder, VisitState& visit) {
  try {
    return LoadSteps(window, printers, folder, visit);
  } catch (const ConversionError& error) {
    window.ShowError(error.what());
  } catch (const LoadError& error) {
    window.ShowError(std::string(error.what()) + "\n" + kBrokenFileAdvice);
  } catch (const std::exception& error) {
    // Handlers are tried in the order written, so this general one has to stay last.
    window.ShowError(std::string("読み込み中に予期しないエラーが起きました: ") + error.what());
  }
  return false;
}

}  // namespace meisaisho
