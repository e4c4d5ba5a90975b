// The statement window, as the module meisaisho loads for it once it has checked the command
// line, the folder and that there is a screen. Only the module needs Qt Widgets and Qt Print
// Support, so the commands without a window never load them.
#include <QApplication>
#include <QScopeGuard>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/exit_codes.h"
#include "app/folder_choice.h"
#include "app/version.h"
#include "app/window_program.h"
#include "platform/fonts.h"
#include "platform/message_boxes.h"
#include "platform/qt_printer_system.h"
#include "platform/qt_translations.h"
#include "report/issued_list_dialog.h"
#include "report/statement_issue.h"
#include "report/statement_report.h"
#include "window/statement_window.h"

namespace {

int RunWindow(int argc, char** argv, const meisaisho::CommandLine& command) {
  QApplication application(argc, argv);
  meisaisho::InstallQtJapanese(application);
  meisaisho::InstallFontSubstitutions();
  meisaisho::InstallWindowFont();
  std::filesystem::path folder = command.Folder;
  if (command.ChooseFolder) {
    const std::optional<std::filesystem::path> chosen = meisaisho::ChooseVisitFolder();
    if (!chosen) return meisaisho::kExitComplete;
    folder = *chosen;
  }
  meisaisho::QtMessageBoxes boxes;
  try {
    meisaisho::QtPrinterSystem printers;
    meisaisho::WindowServices services;
    services.Folder = folder;
    services.Printers = &printers;
    services.Boxes = &boxes;
    services.FirstArgument = command.FirstArgument;
    // The report reads the document of the window it stands over, once the window is made. Each
    // print request makes one, which lives while its preview is open.
    meisaisho::StatementWindow* form = nullptr;
    meisaisho::StatementReport* openReport = nullptr;
    bool printed = false;
    services.PreviewStatement = [&form, &boxes, &openReport, &printed, folder] {
      meisaisho::StatementReport report(form->Document(),
                                        QString::fromStdString(form->Document().ChosenPrinter()),
                                        folder, boxes, form);
      const auto restore = qScopeGuard(
          [&openReport, outer = std::exchange(openReport, &report)] { openReport = outer; });
      if (report.Preview()) printed = true;
    };
    // The list reprints to the printer the window would use now, or to a PDF file without any.
    services.ShowIssued = [&form, &boxes, folder] {
      meisaisho::ReprintPrinter printer;
      printer.Printer = QString::fromStdString(form->Document().ChosenPrinter());
      printer.ToFile = form->Document().Printers().empty();
      printer.Submit = meisaisho::SubmitPdfJobWhileResponsive;
      meisaisho::ShowIssuedList(folder, printer, boxes, form);
    };
    services.DocumentChanged = [&openReport] {
      if (openReport != nullptr) openReport->DocumentChanged();
    };
    services.CloseReport = [&openReport] {
      if (openReport != nullptr) openReport->ClosePreview();
    };
    meisaisho::StatementWindow window(std::move(services));
    form = &window;
    window.Load();
    // A print ends the application; an "auto" one, before its event loop has started.
    if (!printed) {
      window.show();
      application.exec();
    }
  } catch (const std::exception& error) {
    boxes.ShowError(nullptr, QStringLiteral(u"診療明細書"), QString::fromLocal8Bit(error.what()));
  }
  return 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int meisaisho_window_main(int argc, char** argv) {
  // Every statement's record in the archive names the version that issued it: the module's, should
  // an upgrade ever leave it beside an older program.
  QCoreApplication::setApplicationVersion(QString::fromLatin1(meisaisho::kVersion));
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunWindow(argc, argv, meisaisho::ParseCommandLine(arguments));
}
