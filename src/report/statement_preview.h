#pragma once

#include <QDialog>
#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

namespace meisaisho {

// Where the preview opens on a screen's free area: 900 x 1000 where there is room for that, and
// otherwise cut to the area, with room left for a window manager's frame; centred in it.
QRect PreviewGeometry(const QRect& available);

// The print preview of the statement: one portrait page at a time, with whole page, 100 %, page
// width and zoom, page by page, the printer, print and close, all in Japanese. It offers no
// orientation or page set-up, since the form is JIS B5 portrait on every printer. It opens at the
// page's width, with the focus on 印刷, so that Return prints. Printing is not its own: it asks for
// it with printRequested and the report form prints.
class StatementPreview : public QDialog {
  Q_OBJECT

 public:
  StatementPreview(QPrinter* printer, QWidget* parent);

  QPrintPreviewWidget* View() const { return view_; }
  // Draws the pages again, asking for them with paintRequested.
  void UpdatePreview();
  // A warning in a banner above the page, never on it; an empty text hides the banner.
  void SetBanner(const QString& text);
  QString Banner() const;
  // The printers a print may go to, as the window lists them, with the one it goes to now
  // chosen; without printers the list is not shown.
  void SetPrinters(const QStringList& names, const QString& chosen);
  // The printer chosen in the list; empty when there is no list.
  QString ChosenPrinter() const;

 signals:
  void paintRequested(QPrinter* printer);
  void printRequested();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QAction* AddCommand(const char* objectName, const QString& text, const QKeySequence& shortcut);
  void ShowPageNumber();

  QPrintPreviewWidget* view_;
  QLabel* pageNumber_;
  QLabel* banner_;
  QWidget* printerRow_;
  QLabel* printerLabel_;
  QComboBox* printers_;
  QPushButton* printButton_;
};

}  // namespace meisaisho
