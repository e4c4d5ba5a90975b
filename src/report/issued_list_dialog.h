#pragma once

#include <QDialog>
#include <QPointer>
#include <QPrinter>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "report/report_content.h"
#include "report/statement_issue.h"
#include "report/yearly_summary_pdf.h"
#include "visit/issued_archive.h"

class QComboBox;
class QLabel;
class QSpinBox;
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
// mark as the visit's next issue. For the selected statement's patient it offers the year's
// payment statement (診療費支払証明書) of a year, by 領収日 or by visit date: shown in a preview,
// printed on the reprints' printer as the statement is, or written to a PDF file. An archive that
// cannot be read is said in place of the list.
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
  // Return in the filter: the selected statement shown, or without a selection the first the
  // filter finds, selected and shown. Down in the filter goes into the list.
  void ShowSelectedOrFirstFound();
  // 再発行: after the user agreed, the row's statement issued again from its record; the outcome
  // is said in a message box.
  void ReprintStatement(int row);

  // The payment statement of the row's patient for the year and basis chosen, from the list as
  // read: its clinic and patient as the row's record names them, made on the clock's day.
  std::optional<YearlyPage> PaymentPage(int row) const;
  // 支払証明書: the row's patient's payment statement in a preview, whose print prints it.
  void ShowPaymentStatement(int row);
  // The payment statement to the reprints' printer, or to a PDF file the user names where there is
  // no printer; the outcome is said in a message box.
  void PrintPaymentStatement(int row);
  // 支払証明書 PDF: the payment statement to a PDF file the user names.
  void SavePaymentStatement(int row);
  // The day a payment statement is made; the system's clock unless a test sets another.
  void SetClock(std::function<std::time_t()> clock);

  QTableWidget* Table() const { return table_; }
  QSpinBox* PaymentYear() const { return paymentYear_; }
  QComboBox* PaymentBasis() const { return paymentBasis_; }
  // What the payment statement's preview draws.
  const YearlyPage& ShownPayment() const { return shownPayment_; }
  QLabel* ErrorLabel() const { return error_; }
  // Where a reprint goes: the printer, or a PDF file without any.
  QLabel* PrinterLabel() const { return printerLabel_; }
  // Said when the filter leaves no statement.
  QLabel* NoneLabel() const { return empty_; }
  // The preview the last 表示 opened, while it is open, and what it draws.
  StatementPreview* Preview() const { return preview_; }
  const ReportContent& ShownContent() const { return shown_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int SelectedRow() const;
  // The first row the filter leaves in the list, or -1.
  int FirstShownRow() const;
  bool ChoosePdfFile(const IssuedRecord& record, std::filesystem::path& file);
  bool ChoosePaymentPdfFile(const YearlyPage& page, std::filesystem::path& file);
  StatementPreview* OpenPreview(const QString& title);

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
  QSpinBox* paymentYear_ = nullptr;
  QComboBox* paymentBasis_ = nullptr;
  std::function<std::time_t()> clock_ = [] { return std::time(nullptr); };
  YearlyPage shownPayment_;
  QPointer<StatementPreview> preview_;
  std::unique_ptr<QPrinter> previewPrinter_;
  ReportContent shown_;
};

// Opens the list over the window; returns when it has closed.
void ShowIssuedList(const std::filesystem::path& workFolder, const ReprintPrinter& printer,
                    MessageBoxes& boxes, QWidget* owner);

}  // namespace meisaisho
