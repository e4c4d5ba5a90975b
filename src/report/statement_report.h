#pragma once

#include <QObject>
#include <QPointer>
#include <QPrinter>
#include <QString>
#include <QTimer>
#include <filesystem>

#include "report/report_content.h"
#include "report/statement_preview.h"

namespace meisaisho {

class MessageBoxes;
class VisitDocument;

// The printed statement's form: it reads the visit's document afresh at each rendering, shows the
// page in a print preview, prints it on the chosen printer on JIS B5 without asking again, files
// what it printed in the archive of issued statements, and ends the application once the page
// has really been handed to a printer or written to a file. A statement the archive already
// holds carries the reissue mark. The form is never shown itself. Whoever asks for the print
// makes the form and owns it.
class StatementReport : public QObject {
  Q_OBJECT

 public:
  // printerName: the printer the print goes to, empty for the system's default (or, without any
  // printer, a PDF file chosen when printing).
  // workFolder: the visit's folder, whose settings name the archive.
  // owner: the statement window, which the preview stands over and which outlives the form.
  StatementReport(const VisitDocument& document, const QString& printerName,
                  const std::filesystem::path& workFolder, MessageBoxes& boxes, QWidget* owner);
  ~StatementReport() override;

  // The data request: the report's texts from the document as it stands now.
  ReportContent CollectContent() const;
  // Opens the preview; returns when it has closed or the application is ending: true when the
  // page went to a printer or a file. An application whose event loop has not started yet (an
  // "auto" start) does not end by itself: the caller ends it on true.
  bool Preview();
  // Closes the preview when it is open.
  void ClosePreview();
  // The document changed: an open preview draws its page and banner again once the edits pause.
  void DocumentChanged();
  // The page has gone to the printer: the application ends.
  void AfterPrint();

  // The printer the preview renders for and prints on.
  QPrinter& Printer() { return printer_; }
  StatementPreview* PreviewWindow() const { return preview_; }

 private:
  void RenderPreview(QPrinter* printer);
  void PrintFromPreview();
  // Without a printer the page goes to a PDF file: asks where. False when the user cancels.
  bool ChoosePdfFile();

  const VisitDocument& document_;
  std::filesystem::path workFolder_;
  MessageBoxes& boxes_;
  QPrinter printer_;
  QString printerName_;  // empty: the system's default
  QWidget* owner_;
  QPointer<StatementPreview> preview_;
  QTimer redraw_;  // gathers a burst of edits into one drawing
  bool printed_ = false;
  // Whether the archive holds the visit's statement as the document names it now: asked again at
  // each rendering and just before the print, since the window stays editable meanwhile.
  bool reissue_ = false;
  int issue_ = 1;  // the number the page's issue takes among the visit's issues
  // The user agreed to print without the reissue mark, as the archive could not be read.
  bool withoutArchiveCheck_ = false;
  // The user agreed to print though a host file changed since the load.
  bool changedFilesAccepted_ = false;
};

// The message when printing from the preview put nothing on paper or in a file.
const QString& NothingPrintedMessage();
// The message when the user gave the preview's print up.
const QString& CancelledPrintMessage();

}  // namespace meisaisho
