#pragma once

#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "visit/load_sequence.h"
#include "visit/visit_document.h"
#include "window/edit_history.h"
#include "window/window_placement.h"

class QComboBox;
class QLabel;
class QUndoStack;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace meisaisho {

class MessageBoxes;
class PrinterSystem;
class StatementGrid;
class StatementModel;

// What the main window is given from outside: the folder it reads and saves in, the printers,
// the message boxes, the first command-line argument and the print request.
struct WindowServices {
  std::filesystem::path Folder = ".";
  PrinterSystem* Printers = nullptr;
  MessageBoxes* Boxes = nullptr;
  // The program's first command-line argument: exactly "auto" opens the preview as soon as the
  // visit has loaded whole.
  std::string FirstArgument;
  // Opens the printed statement's preview; returns when it has closed.
  std::function<void()> PreviewStatement;
  // Closes the report window, when one is open, before the main window closes.
  std::function<void()> CloseReport;
  // Tells an open report window that the document changed: an edit, an undo or a redo.
  std::function<void()> DocumentChanged;
  // Opens the list of the archive's issued statements; returns when it has closed.
  std::function<void()> ShowIssued;
  // Runs work away from the window's thread, then done on it, unless the window is gone by then
  // (RunInBackground in window/background_work.h); null: both at once, on the window's thread.
  std::function<void(QObject* window, std::function<void()> work, std::function<void()> done)>
      RunInBackground;
};

// The statement window "診療明細書": the patient's and the clinic's fields, the printers, the
// remarks selector and the statement grid, laid out at fixed pixel positions on a form that
// scrolls when the window is smaller and gives the grid the room when it is larger. It shows the
// visit's document and edits it: the load fills the document, and every edit in the window goes
// into it.
class StatementWindow : public QWidget {
  Q_OBJECT

 public:
  // The window shows and edits the document it is given.
  explicit StatementWindow(
      WindowServices services,
      std::unique_ptr<VisitDocument> document = std::make_unique<VisitDocument>(),
      QWidget* parent = nullptr);
  ~StatementWindow() override;

  // The printers, the load and the printer choice, run once before the window is shown; after a
  // whole load of an "auto" start, the preview.
  void Load();

  void Cancel();              // キャンセル: the report closes, then the window
  void Print();               // 印刷 and Ctrl+P: the preview
  void SaveClinicSettings();  // 設定保存
  // 読み直し: the host files are read again, after the user has agreed to lose the edits, if
  // there are any, into a document as it stood before the load, away from the window's thread;
  // meanwhile the window is greyed and says that it is reading. Then the window shows the new
  // document and what its load found, and the edit history starts afresh. The preview is not
  // opened, whatever the program was started with.
  void Reload();
  // Looks whether the host's files still stand as they were read: a file changed since shows in
  // the status line, in red, and in an open preview's banner, and a print asks first. A timer
  // looks every two seconds, and so does every print.
  void CheckHostFiles();
  // Whether a 読み直し is reading the files.
  bool Reading() const { return reading_; }
  // 発行済み: the list of issued statements, which shows or reprints them from their records.
  void ShowIssued();
  // 備考: a vaccination fee named in the remarks is added to the copay as the billed amount.
  void ApplyRemarks();

  // Sets a field in the document and in the window, as the user's typing would.
  void SetFieldText(Field field, const std::string& text);
  // The document's texts.
  std::string FieldText(Field field) const { return document_->FieldText(field); }
  std::string Cell(int column, int row) const { return document_->Cell(column, row); }
  int PrinterEntryCount() const { return document_->PrinterEntryCount(); }
  std::string PrinterEntry(int position) const { return document_->PrinterEntry(position); }
  int FirstCheckedPrinterEntry() const { return document_->FirstCheckedPrinterEntry(); }
  // A field's text as the window shows it.
  QString FieldString(Field field) const;
  // A grid column's width as the window shows it.
  int ColumnWidth(int column) const;

  const VisitDocument& Document() const { return *document_; }
  // What the load kept of the visit: the settings, the printer choice, the host's records.
  const VisitState& Visit() const { return document_->Visit(); }
  bool LoadComplete() const { return document_->LoadComplete(); }
  StatementModel* Statement() const;
  QUndoStack* History() const { return history_; }

 signals:
  // A 読み直し has shown the files it read, and what its load found.
  void Reloaded();

 private:
  // The window's parts, built in this order by the constructor: the form's controls from the
  // layout table with their tab order; the edit history with its keys; the status line with
  // 読み直し and 発行済み; the window's place on the screen; the commands of the buttons, keys and
  // lists.
  void BuildForm();
  void BuildEditHistory();
  void BuildStatusLine();
  void PlaceOnScreen();
  void ConnectCommands();
  // A field or the remarks typed into: the document takes the text and the history the step.
  void FieldTyped(Field field, const QString& typed);
  void RemarksTyped(const QString& typed);

  // Shows the loaded document, then what its load found, each in a box over the window.
  void ShowLoadResult(const LoadResult& result);
  // Says on the status line that the files are being read again.
  void ShowReadingNote();
  void ShowError(const std::string& text);
  QWidget* FieldWidget(Field field) const;
  void RunHandler(const std::function<void()>& handler);
  // Shows the document in every control; the controls' own changes are not taken back meanwhile.
  void ShowDocument();
  // Says on the status line whether the statement's points add up to the total points.
  void ShowPointsCheck();
  // Marks the field when its text is not what the load gave it.
  void MarkField(Field field);
  // Records an edit in the history, or puts a recorded text back.
  void Record(std::vector<TextChange> changes);
  void Apply(const TextChange& change, const std::string& text);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Puts the form's page, the status line, 発行済み and 読み直し in the window as it is sized now.
  void LayOut();
  // Shares the status line between the points check and the folder read.
  void LayOutStatusLine();
  // The folder the visit is read from, whole, as the status line names it.
  QString ReadFolderText() const;
  // The list's ticks as the document has them.
  void ShowPrinterTicks();
  // The status line stops saying that the settings were saved.
  void ForgetSavedNote();
  // Gives the grid the room the form's page has beyond its own size.
  void FitGrid();
  // The document's column widths, the item names' widened by the grid's extra room.
  void ShowColumnWidths();
  void ShowField(Field field);

  WindowServices services_;
  std::unique_ptr<VisitDocument> document_;
  bool loading_ = false;
  bool reading_ = false;  // a 読み直し is reading the files away from the window's thread
  bool showing_ = false;
  bool recording_ = false;  // a step is being pushed onto the history
  int typingGroup_ = 1;     // typing merges within a group; undo and redo start a new one

  QScrollArea* scroll_ = nullptr;
  QWidget* form_ = nullptr;  // the page of the form's controls, in the scroll area
  QToolButton* reloadButton_ = nullptr;
  QToolButton* issuedButton_ = nullptr;
  std::array<QWidget*, kFieldCount> fields_{};
  QListWidget* printerList_ = nullptr;
  QLabel* pointsStatus_ = nullptr;  // the points check, below the form's own controls
  QLabel* folderStatus_ = nullptr;  // the folder read, beside it
  bool savedNote_ = false;          // 設定保存 saved, and nothing has changed since
  QUndoStack* history_ = nullptr;   // the user's edits, for 元に戻す and やり直し
  StatementGrid* grid_ = nullptr;
  QComboBox* remarks_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
};

}  // namespace meisaisho
