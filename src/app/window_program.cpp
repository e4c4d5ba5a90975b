#include "app/window_program.h"

#include <QApplication>
#include <QScopeGuard>
#include <exception>
#include <filesystem>
#include <optional>
#include <utility>

#include "app/exit_codes.h"
#include "app/folder_choice.h"
#include "platform/fonts.h"
#include "platform/message_boxes.h"
#include "platform/qt_printer_system.h"
#include "platform/qt_translations.h"
#include "report/issued_list_dialog.h"
#include "report/statement_issue.h"
#include "report/statement_report.h"
#include "window/background_work.h"
#include "window/statement_window.h"

namespace meisaisho {

int RunWindow(int argc, char** argv, const CommandLine& command) {
  QApplication application(argc, argv);
  InstallQtJapanese(application);
  InstallFontSubstitutions();
  InstallWindowFont();
  std::filesystem::path folder = command.Folder;
  if (command.ChooseFolder) {
    const std::optional<std::filesystem::path> chosen = ChooseVisitFolder();
    if (!chosen) return kExitComplete;
    folder = *chosen;
  }
  QtMessageBoxes boxes;
  try {
    QtPrinterSystem printers;
    WindowServices services;
    services.Folder = folder;
    services.Printers = &printers;
    services.Boxes = &boxes;
    services.FirstArgument = command.FirstArgument;
    // The report reads the document of the window it stands over, once the window is made. Each
    // print request makes one, which lives while its preview is open.
    StatementWindow* form = nullptr;
    StatementReport* openReport = nullptr;
    bool printed = false;
    services.PreviewStatement = [&form, &boxes, &openReport, &printed, folder] {
      StatementReport report(form->Document(),
                             QString::fromStdString(form->Document().ChosenPrinter()), folder,
                             boxes, form);
      const auto restore = qScopeGuard(
          [&openReport, outer = std::exchange(openReport, &report)] { openReport = outer; });
      if (report.Preview()) printed = true;
    };
    // The list reprints to the printer the window would use now, or to a PDF file without any.
    services.ShowIssued = [&form, &boxes, folder] {
      ReprintPrinter printer;
      printer.Printer = QString::fromStdString(form->Document().ChosenPrinter());
      printer.ToFile = form->Document().Printers().empty();
      printer.Submit = SubmitPdfJobWhileResponsive;
      ShowIssuedList(folder, printer, boxes, form);
    };
    services.DocumentChanged = [&openReport] {
      if (openReport != nullptr) openReport->DocumentChanged();
    };
    services.RunInBackground = RunInBackground;
    services.CloseReport = [&openReport] {
      if (openReport != nullptr) openReport->ClosePreview();
    };
    StatementWindow window(std::move(services));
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
  return kExitComplete;
}

}  // namespace meisaisho
