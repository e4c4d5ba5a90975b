#pragma once

#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "visit/load_sequence.h"
#include "visit/window_seam.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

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
  std::string FirstArgument;
  // Opens the printed statement's preview; returns when it has closed.
  std::function<void()> PreviewStatement;
  // Closes the report window, when one is open, before the main window closes.
  std::function<void()> CloseReport;
};

// The statement window "診療明細書": the patient's and the clinic's fields, the printers, the
// remarks selector and the statement grid, laid out at fixed pixel positions. It offers the
// window seam, so the load sequence fills it exactly as it fills the in-memory window.
class TForm1 : public QWidget, public WindowSeam {
  Q_OBJECT

 public:
  explicit TForm1(WindowServices services, QWidget* parent = nullptr);
  ~TForm1() override;

  // The load sequence, run once before the window is shown.
  void FormCreate();

  void Button1Click();  // キャンセル
  void Button2Click();  // 印刷
  void Button3Click();  // 設定保存
  void ComboBox1Change();

  // The window seam.
  void SetFieldText(Field field, const std::string& text) override;
  std::string FieldText(Field field) const override;
  bool FieldFitsShiftJis(Field field) const override;
  void SetCell(int column, int row, const std::string& text) override;
  std::string Cell(int column, int row) const override;
  void SetColumnWidth(int column, int pixels) override;
  int ColumnWidth(int column) const override;
  void AddPrinterEntry(const std::string& entry) override;
  void CheckPrinterEntry(int position) override;
  int PrinterEntryCount() const override;
  std::string PrinterEntry(int position) const override;
  int FirstCheckedPrinterEntry() const override;
  void ShowMessage(const std::string& text) override;
  void ShowUntitledMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  std::string FirstArgument() const override { return services_.FirstArgument; }
  void PreviewStatement() override;
  void ClearLoadedState() override;

  // A field's text as the window shows it.
  QString FieldString(Field field) const;

  // What the load kept of the visit: the settings, the printer choice, the host's records.
  const VisitState& Visit() const { return visit_; }
  bool LoadComplete() const { return loadComplete_; }
  StatementModel* Statement() const;

 private:
  QWidget* FieldWidget(Field field) const;
  void RunHandler(const std::function<void()>& handler);

  WindowServices services_;
  VisitState visit_;
  bool loadComplete_ = false;

  std::array<QWidget*, kFieldCount> fields_{};
  QListWidget* CheckListBox1 = nullptr;
  StatementGrid* StringGrid1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
};

// The one main window, valid from its creation on.
extern TForm1* Form1;

}  // namespace meisaisho
