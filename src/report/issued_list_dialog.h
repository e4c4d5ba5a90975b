#pragma once

#include <QDialog>
#include <QPointer>
#include <QPrinter>
#include <filesystem>
#include <memory>
#include <vector>

#include "report/report_content.h"
#include "report/statement_issue.h"
#include "visit/issued_archive.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace meisaisho {

class MessageBoxes;
class StatementPreview;

// Where the list's reprints go: the printer the window would use (empty for the system's
// default), or, where no printer is installed, a PDF file the user names.
struct ReprintPrinter {
  QString Printer;
  bool ToFile = false;
  JobSubmission Submit;
};

// 発行済みの明細書: the archive of the work folder's statements, newest first, one row each with
// the columns of --issued (where each went among them: the print's queue and job, or the PDF
// file), narrowed by a filter on chart number, patient name or date. A
// statement with a record can be shown again as it was printed, or reprinted with the reissue
// mark as the visit's next issue. An archive that cannot be read is said in place of the list.
class IssuedListDialog : public QDialog {
  Q_OBJECT

 public:
  IssuedListDialog(const std::filesystem::path& workFolder, ReprintPrinter printer,
                   MessageBoxes& boxes, QWidget* parent);
  ~IssuedListDialog() override;

  // Reads the archive again into the list.
  void ReadArchive();
  // Shows the rows of the statements the text finds (IssuedStatementMatches), or says that none.
  void SetFilter(const QString& text);
  // The statement a row of the list stands for, as the list shows it now; null outside it.
  const IssuedStatement* StatementAt(int row) const;
  // 表示: the row's statement drawn again from its record in a preview.
  void ShowStatement(int row);
  // 再発行: after the user agreed, the row's statement issued again from its record; the outcome
  // is said in a message box.
  void ReprintStatement(int row);

  QTableWidget* Table() const { return table_; }
  QLabel* ErrorLabel() const { return error_; }
  // Where a reprint goes: the printer, or a PDF file without any.
  QLabel* PrinterLabel() const { return printerLabel_; }
  // Said when the filter leaves no statement.
  QLabel* NoneLabel() const { return empty_; }
  // The preview the last 表示 opened, while it is open, and what it draws.
  StatementPreview* Preview() const { return preview_; }
  const ReportContent& ShownContent() const { return shown_; }

 private:
  int SelectedRow() const;
  bool ChoosePdfFile(const IssuedRecord& record, std::filesystem::path& file);

  std::filesystem::path workFolder_;
  ReprintPrinter printer_;
  MessageBoxes& boxes_;
  std::vector<IssuedStatement> statements_;  // newest first
  QLineEdit* filter_ = nullptr;
  QTableWidget* table_ = nullptr;
  QLabel* printerLabel_ = nullptr;
  QLabel* error_ = nullptr;
  QLabel* empty_ = nullptr;
  QPushButton* showButton_ = nullptr;
  QPushButton* reprintButton_ = nullptr;
  QPointer<StatementPreview> preview_;
  std::unique_ptr<QPrinter> previewPrinter_;
  ReportContent shown_;
};

// Opens the list over the window; returns when it has closed.
void ShowIssuedList(const std::filesystem::path& workFolder, const ReprintPrinter& printer,
                    MessageBoxes& boxes, QWidget* owner);

}  // namespace meisaisho
