/*
 * Lists the archive's issued statements in a table, newest first, and lets the user show one,
 * issue it again from its stored record, or make the yearly payment statement of its patient.
 * ReadArchive fills statements_ and the table together. Each row carries the index of its
 * statement, so the actions take a row number, -1 for none, and go through StatementAt. The filter
 * only hides rows and leaves the list itself alone. Previews paint later, on a signal, from copies
 * kept in shown_ and shownPayment_. A reprint reads the archive again, which replaces statements_
 * and ends every pointer into it.
 */
#include "report/issued_list_dialog.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/message_boxes.h"
#include "report/issued_reprint.h"
#include "report/statement_issue.h"
#include "report/statement_preview.h"
#include "report/statement_printing.h"
#include "report/statement_renderer.h"
#include "report/yearly_statement_print.h"
#include "visit/record_document.h"
#include "visit/visit_document.h"
#include "visit/yearly_summary.h"

namespace meisaisho {
namespace {

const QString kListTitle = QStringLiteral(u"発行済みの明細書");

// The columns of --issued, in its order.
enum Column {
  IssuedAt,
  ChartNumber,
  PatientName,
  VisitDate,
  Issue,
  BilledAmount,
  Destination,
  File,
  // Not a column but their number, 8; it sizes the table, and the header labels set in the
  // constructor must match it in number and order.
  Count
};

// The columns of --issued, the time of issue as the window shows every time.
QStringList ListColumns(const IssuedStatement& statement) {
  // split keeps empty fields, so a value missing in the middle of the line still holds its place
  // and the later ones stay under their headings.
  QStringList columns = QString::fromStdString(IssuedLine(statement)).split(u'\t');
  // A shorter line is filled up with empty cells: six fields get two more. Without this the cell
  // loop in ReadArchive would index past the end of the list.
  while (columns.size() < Column::Count)
    columns << QString();
  columns[Column::IssuedAt] = QString::fromStdString(IssuedTimeShown(statement));
  return columns;
}

// Where the list's reprints go, in the words of the list and its question.
QString ReprintDestination(const ReprintPrinter& printer) {
  // ToFile is asked first, so a printer name given along with it is not shown; an empty name
  // stands for the default printer.
  if (printer.ToFile) return QStringLiteral(u"PDF ファイル (プリンタがありません)");
  if (printer.Printer.isEmpty()) return QStringLiteral(u"通常使うプリンタ");
  return QStringLiteral(u"プリンタ「%1」").arg(printer.Printer);
}

QString RecordText(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

}  // namespace

// Builds the widgets first and reads the archive last. SetClock needs the year box, and
// ReadArchive needs the filter, both message labels and the table, so neither call can move up
// before them.
IssuedListDialog::IssuedListDialog(const std::filesystem::path& workFolder, ReprintPrinter printer,
                                   MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent), workFolder_(workFolder), printer_(std::move(printer)), boxes_(boxes) {
  setObjectName(QStringLiteral("issuedList"));
  setWindowTitle(kListTitle);
  resize(900, 500);

  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("issuedFilter"));
  filter_->setPlaceholderText(QStringLiteral(u"カルテ番号・氏名・日付で絞り込み"));
  filter_->setClearButtonEnabled(true);
  connect(filter_, &QLineEdit::textChanged, this, &IssuedListDialog::SetFilter);
  // Return and Down are the filter's own, not the dialog's default button's.
  filter_->installEventFilter(this);

  // Takes the name from the member printer_, since the parameter was moved from in the initializer
  // list.
  printerLabel_ =
      new QLabel(QStringLiteral(u"再発行の印刷先: ") + ReprintDestination(printer_), this);
  printerLabel_->setObjectName(QStringLiteral("issuedPrinter"));
  // Plain text, so that a printer name with characters like < or & shows as it is and is not read
  // as rich text.
  printerLabel_->setTextFormat(Qt::PlainText);

  error_ = new QLabel(this);
  error_->setObjectName(QStringLiteral("issuedError"));
  error_->setTextFormat(Qt::PlainText);
  error_->setWordWrap(true);
  error_->hide();

  empty_ = new QLabel(QStringLiteral(u"該当する明細書はありません"), this);
  empty_->setObjectName(QStringLiteral("issuedNone"));
  empty_->hide();

  // Starts without rows; ReadArchive sets their number once the archive is read.
  table_ = new QTableWidget(0, Column::Count, this);
  table_->setObjectName(QStringLiteral("issuedTable"));
  table_->setHorizontalHeaderLabels({QStringLiteral(u"発行日時"), QStringLiteral(u"カルテ番号"),
                                     QStringLiteral(u"氏名"), QStringLiteral(u"診療日"),
                                     QStringLiteral(u"発行"), QStringLiteral(u"請求金額"),
                                     QStringLiteral(u"発行先"), QStringLiteral(u"ファイル")});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  // The double-clicked row is passed on directly, without going through SelectedRow.
  connect(table_, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { ShowStatement(row); });

  auto* buttons = new QDialogButtonBox(this);
  // ActionRole leaves the dialog open after a click; only the closing button, with its RejectRole,
  // reaches reject.
  showButton_ = buttons->addButton(QStringLiteral(u"表示"), QDialogButtonBox::ActionRole);
  showButton_->setObjectName(QStringLiteral("showIssued"));
  reprintButton_ = buttons->addButton(QStringLiteral(u"再発行"), QDialogButtonBox::ActionRole);
  reprintButton_->setObjectName(QStringLiteral("reprintIssued"));
  buttons->addButton(QStringLiteral(u"閉じる"), QDialogButtonBox::RejectRole);
  connect(showButton_, &QPushButton::clicked, this, [this] { ShowStatement(SelectedRow()); });
  connect(reprintButton_, &QPushButton::clicked, this, [this] { ReprintStatement(SelectedRow()); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // The selected statement's patient's payment statement of a year.
  paymentYear_ = new QSpinBox(this);
  paymentYear_->setObjectName(QStringLiteral("paymentYear"));
  paymentYear_->setRange(2000, 2999);
  paymentYear_->setSuffix(QStringLiteral(u"年分"));
  paymentBasis_ = new QComboBox(this);
  paymentBasis_->setObjectName(QStringLiteral("paymentBasis"));
  // The order of these two items matters: PaymentPage takes index 1 as the visit date and anything
  // else as the receipt date.
  paymentBasis_->addItem(QStringLiteral(u"領収日で集計"));
  paymentBasis_->addItem(QStringLiteral(u"診療日で集計"));
  auto* showPayment = new QPushButton(QStringLiteral(u"支払証明書"), this);
  showPayment->setObjectName(QStringLiteral("showPayment"));
  auto* savePayment = new QPushButton(QStringLiteral(u"支払証明書 PDF"), this);
  savePayment->setObjectName(QStringLiteral("savePayment"));
  connect(showPayment, &QPushButton::clicked, this,
          [this] { ShowPaymentStatement(SelectedRow()); });
  connect(savePayment, &QPushButton::clicked, this,
          [this] { SavePaymentStatement(SelectedRow()); });
  auto* payment = new QHBoxLayout;
  payment->addWidget(new QLabel(QStringLiteral(u"選んだ患者の診療費支払証明書:"), this));
  payment->addWidget(paymentYear_);
  payment->addWidget(paymentBasis_);
  payment->addWidget(showPayment);
  payment->addWidget(savePayment);
  payment->addStretch(1);
  // Hands the clock its own value back, as a copy, only to set the year box to its first value.
  SetClock(clock_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(filter_);
  layout->addWidget(printerLabel_);
  layout->addWidget(error_);
  layout->addWidget(empty_);
  layout->addWidget(table_, 1);
  layout->addLayout(payment);
  layout->addWidget(buttons);

  ReadArchive();
}

// The preview works on the printer that previewPrinter_ owns. Left to the dialog as its parent, it
// would be deleted in the base class's destructor, after the members and with them that printer
// are gone, so it is deleted here first.
IssuedListDialog::~IssuedListDialog() {
  delete preview_;
}

// Replaces the list and the table with what the archive holds now. Pointers from StatementAt are
// void afterwards, and a row number may mean another statement. The filter's text stays and is
// applied to the new rows.
void IssuedListDialog::ReadArchive() {
  statements_.clear();
  QString error;
  const ArchiveLocation archive = FindArchive(workFolder_);
  // Without a folder nothing is read: statements_ stays empty, so the table is hidden below and
  // only the error shows.
  if (!archive.Error.empty()) {
    error = QString::fromStdString(archive.Error);
  } else {
    IssuedStatements read = ReadIssued(archive.Folder);
    statements_ = std::move(read.Statements);
    // ReadIssued gives the order of issue; turned round, the latest issue stands in row 0, which
    // is also the row selected at the end. PaymentPage turns the list back.
    std::reverse(statements_.begin(), statements_.end());
    QStringList errors;
    if (!read.Error.empty()) errors << QString::fromStdString(read.Error);
    // A record that cannot be read is listed by its name, and said.
    for (const IssuedStatement& statement : statements_) {
      if (statement.RecordUnreadable) errors << QString::fromStdString(statement.RecordError);
    }
    error = errors.join(u'\n');
  }
  error_->setText(error);
  error_->setVisible(!error.isEmpty());
  // A list that could not be read is no empty archive: only what was read is listed.
  table_->setVisible(error.isEmpty() || !statements_.empty());

  // With sorting on, setItem could move a row while it is being filled, and its remaining cells
  // would land in other rows.
  table_->setSortingEnabled(false);
  table_->setRowCount(static_cast<int>(statements_.size()));
  for (std::size_t at = 0; at < statements_.size(); ++at) {
    const QStringList columns = ListColumns(statements_[at]);
    for (int column = 0; column < Column::Count; ++column) {
      auto* item = new QTableWidgetItem(columns[column]);
      if (column == Column::BilledAmount) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(static_cast<int>(at), column, item);
    }
    // The index into statements_ sits on the item of the first column, the only place StatementAt
    // looks for it.
    table_->item(static_cast<int>(at), 0)->setData(Qt::UserRole, static_cast<int>(at));
  }
  table_->resizeColumnsToContents();
  SetFilter(filter_->text());
  // Row 0 is selected even when the filter has just hidden it; SelectedRow then reports no
  // selection.
  if (table_->rowCount() > 0) table_->selectRow(0);
}

// Hides the rows that do not match and counts the others. Called from outside with a new text, it
// first puts that text in the box, whose signal runs this method once more; that inner run finds
// the texts equal, so it goes no deeper.
void IssuedListDialog::SetFilter(const QString& text) {
  if (filter_->text() != text) filter_->setText(text);  // comes back here through textChanged
  const std::string wanted = text.toStdString();
  int shown = 0;
  for (int row = 0; row < table_->rowCount(); ++row) {
    // StatementAt cannot give null here, as the loop stays within the table's rows.
    const bool matches = IssuedStatementMatches(*StatementAt(row), wanted);
    table_->setRowHidden(row, !matches);
    shown += matches ? 1 : 0;
  }
  // Where no list stands, the archive's error says why.
  empty_->setVisible(shown == 0 && !table_->isHidden());
}

int IssuedListDialog::FirstShownRow() const {
  for (int row = 0; row < table_->rowCount(); ++row) {
    if (!table_->isRowHidden(row)) return row;
  }
  return -1;
}

// A visible selection wins over the first match. When the filter leaves no row, -1 goes on to
// ShowStatement, which asks the user to choose a statement.
void IssuedListDialog::ShowSelectedOrFirstFound() {
  int row = SelectedRow();
  if (row < 0) {
    row = FirstShownRow();
    if (row >= 0) table_->selectRow(row);
  }
  ShowStatement(row);
}

// Returning true ends the key press here. Other keys and other widgets' events go on to the base
// class, so typing in the filter works as usual.
bool IssuedListDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == filter_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ShowSelectedOrFirstFound();
      return true;
    }
    if (key == Qt::Key_Down) {
      // A selection still in view is kept, so Down only moves the focus to it; the first shown row
      // is chosen when there is none.
      if (SelectedRow() < 0 && FirstShownRow() >= 0) table_->selectRow(FirstShownRow());
      table_->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Gives null for a row outside the table, so the -1 of SelectedRow or FirstShownRow can be passed
// in unchecked. The pointer leads into statements_ and holds only until the next ReadArchive.
const IssuedStatement* IssuedListDialog::StatementAt(int row) const {
  if (row < 0 || row >= table_->rowCount()) return nullptr;
  const int at = table_->item(row, 0)->data(Qt::UserRole).toInt();
  return &statements_[static_cast<std::size_t>(at)];
}

int IssuedListDialog::SelectedRow() const {
  const QList<QTableWidgetItem*> selected = table_->selectedItems();
  // Qt keeps a row selected when it is hidden. Such a row counts as no selection, or the buttons
  // would act on a statement the filter has taken out of the user's sight. As one whole row is
  // selected at a time, the first item is enough to tell the row.
  if (selected.isEmpty() || table_->isRowHidden(selected.constFirst()->row())) return -1;
  return selected.constFirst()->row();
}

namespace {

// Why a statement cannot be drawn again, or nothing when its record can draw it.
QString NoRecordReason(const IssuedStatement* statement) {
  if (statement == nullptr) return QStringLiteral(u"一覧から明細書を選んで下さい");
  // Asked before the missing record, so that an unreadable record gets its own message, with the
  // name of the record file rather than of the PDF.
  if (statement->RecordUnreadable)
    return QStringLiteral(u"この明細書の記録を読めないため、表示も再発行もできません:\n") +
           QFile::decodeName(statement->Entry.Record.c_str());
  if (!statement->Record)
    return QStringLiteral(
               u"この明細書には記録がないため "
               u"(記録を残す前に発行されたもの)、表示も再発行もできません。"
               u"PDF ファイルはそのまま開けます:\n") +
           QFile::decodeName(statement->Entry.Path.c_str());
  // An empty text is the callers' leave to go on: they then dereference the statement and its
  // Record without another check.
  return {};
}

}  // namespace

// Draws the statement from its record in a preview. Nothing is issued by showing it; only the
// preview's print request leads on to ReprintStatement.
void IssuedListDialog::ShowStatement(int row) {
  const IssuedStatement* statement = StatementAt(row);
  if (const QString reason = NoRecordReason(statement); !reason.isEmpty()) {
    boxes_.ShowMessage(this, kListTitle, reason);
    return;
  }
  // The page is painted when the preview asks for it, after this method has returned, so the
  // content is kept in a member and not read through the statement pointer.
  shown_ = RecordContent(*statement->Record);
  const QString issuedAt = QString::fromStdString(IssuedTimeShown(*statement));
  OpenPreview(StatementTitle() + QStringLiteral(u" (発行済み %1)").arg(issuedAt));
  preview_->SetBanner(
      QStringLiteral(u"%1 に発行した明細書です。印刷すると再発行になります。").arg(issuedAt));
  connect(preview_, &StatementPreview::paintRequested, this, [this](QPrinter* printer) {
    QPainter painter;
    // A painter that cannot start on the printer draws nothing.
    if (!painter.begin(printer)) return;
    PaintStatement(painter, shown_, [printer] { return printer->newPage(); });
    painter.end();
  });
  // Printing what is shown is a reprint of that statement.
  const int at = table_->item(row, 0)->data(Qt::UserRole).toInt();
  connect(preview_, &StatementPreview::printRequested, this, [this, at] {
    for (int row = 0; row < table_->rowCount(); ++row) {
      if (table_->item(row, 0)->data(Qt::UserRole).toInt() != at) continue;
      // The preview is closed before the reprint puts its question; it may be gone already, hence
      // the test.
      if (preview_) preview_->close();
      ReprintStatement(row);
      return;
    }
  });
  preview_->show();
}

// Replaces any preview still open, so there is at most one, and leaves it unshown for the caller
// to connect and show. The connections end with the preview, so each new one must be connected
// again.
StatementPreview* IssuedListDialog::OpenPreview(const QString& title) {
  // Must come before previewPrinter_ is replaced, as the old preview still works on the old
  // printer.
  delete preview_;
  // The page is only shown here: a printer of its own, on the statement's paper, whatever the
  // printers installed.
  previewPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  previewPrinter_->setOutputFormat(QPrinter::PdfFormat);
  SetUpStatementPrinter(*previewPrinter_, QString());
  preview_ = new StatementPreview(previewPrinter_.get(), this);
  // Closing the window deletes it, so preview_ has to be tested before use in the handlers.
  preview_->setAttribute(Qt::WA_DeleteOnClose);
  preview_->setWindowTitle(title);
  preview_->resize(900, 1000);
  return preview_;
}

// Suggests a name made from the title and the chart number, the latter passed through
// FileNamePart. On false, when no file was chosen, file is left as it was.
bool IssuedListDialog::ChoosePdfFile(const IssuedRecord& record, std::filesystem::path& file) {
  const std::optional<QString> chosen =
      AskPdfFile(this, QDir::homePath(),
                 StatementTitle() + u'_' +
                     RecordText(FileNamePart(RecordText(record.ChartNumber).toStdString())) + u'_' +
                     QStringLiteral(u"再発行.pdf"));
  if (!chosen) return false;
  file = QFile::encodeName(*chosen).toStdString();
  return true;
}

// Issues the statement again from its record, in steps: check the record, ask the user, choose a
// file if there is no printer, then issue. Turning down the question or the file dialog ends it
// with nothing issued.
void IssuedListDialog::ReprintStatement(int row) {
  const IssuedStatement* statement = StatementAt(row);
  if (const QString reason = NoRecordReason(statement); !reason.isEmpty()) {
    boxes_.ShowMessage(this, kListTitle, reason);
    return;
  }
  // Held by the pointer: the list is read again below.
  const std::shared_ptr<const IssuedRecord> record = statement->Record;
  const QString visit = QStringLiteral(u"%1 さん (カルテ番号 %2、診療日 %3) の明細書")
                            .arg(RecordText(record->PatientName), RecordText(record->ChartNumber),
                                 RecordText(record->VisitDate));
  if (!boxes_.Ask(
          this, kListTitle,
          visit + QStringLiteral(u"を%1で再発行しますか?").arg(ReprintDestination(printer_))))
    return;

  IssueTarget target;
  target.Printer = printer_.Printer;
  // PdfFile stays empty when a printer is used, and the message below tells the two cases apart by
  // that.
  if (printer_.ToFile && !ChoosePdfFile(*record, target.PdfFile)) return;
  // Works from the record alone and so needs no loaded visit; Submit is handed through for sending
  // the job.
  const IssueOutcome outcome = ReissueFromRecord(*record, workFolder_, target, printer_.Submit);
  if (!outcome.Issued) {
    boxes_.ShowError(this, kListTitle,
                     visit + QStringLiteral(u"を再発行できませんでした。\n") + outcome.Error);
    return;
  }
  QString said = target.PdfFile.empty() ? PrintedLine(outcome)
                                        : QStringLiteral(u"PDF ファイルに書き込みました: %1")
                                              .arg(QFile::decodeName(target.PdfFile.c_str()));
  said += QStringLiteral(u"\n%1を%2回目の発行として再発行しました。").arg(visit).arg(outcome.Issue);
  boxes_.ShowMessage(this, kListTitle, said);
  // A failed filing does not undo the issue: the success is told first, then the error, and the
  // list is still read again.
  if (!outcome.FilingError.isEmpty()) boxes_.ShowError(this, kListTitle, outcome.FilingError);
  // Brings the new issue into the list; statement must not be used after this.
  ReadArchive();
}

// Sets the clock that dates payment statements and proposes the year again, overwriting a year
// already chosen in the box.
void IssuedListDialog::SetClock(std::function<std::time_t()> clock) {
  clock_ = std::move(clock);
  // Early in the year the statements asked for are the year before's, for the tax return.
  const QDate today = QDateTime::fromSecsSinceEpoch(clock_()).date();
  // January to March propose the year before: 31 March 2025 gives 2024, 1 April 2025 gives 2025.
  // The box holds the value within 2000 to 2999.
  paymentYear_->setValue(today.month() <= 3 ? today.year() - 1 : today.year());
}

// Collects the payment statement for the patient of the row's record, with the year and basis read
// from the boxes at each call. The conditions for giving nothing must stay the same as in
// NoPaymentReason, which supplies the message for them.
std::optional<YearlyPage> IssuedListDialog::PaymentPage(int row) const {
  const IssuedStatement* statement = StatementAt(row);
  if (statement == nullptr || !statement->Record) return std::nullopt;
  // The list stands newest first; the summary takes the order of issue.
  const std::vector<IssuedStatement> inOrder(statements_.rbegin(), statements_.rend());
  const YearBasis basis =
      paymentBasis_->currentIndex() == 1 ? YearBasis::VisitDate : YearBasis::ReceiptDate;
  const int year = paymentYear_->value();
  // Gets the whole list, not just the rows the filter shows, so a narrowed view does not change
  // the sums; the chart number picks out the patient.
  YearlySummary summary = SummarizeYear(inOrder, statement->Record->ChartNumber, year, basis);
  return CollectYearlyPage(*RecordDocument(*statement->Record), year, basis,
                           QDateTime::fromSecsSinceEpoch(clock_()).date(), std::move(summary));
}

namespace {

// Why no payment statement can be made for the row, or nothing when it can.
QString NoPaymentReason(const IssuedStatement* statement) {
  if (statement == nullptr) return QStringLiteral(u"一覧から患者の明細書を選んで下さい");
  if (!statement->Record)
    return QStringLiteral(
        u"この明細書には記録がないため、患者が分かりません。"
        u"記録のある明細書を選んで下さい");
  return {};
}

}  // namespace

void IssuedListDialog::ShowPaymentStatement(int row) {
  const std::optional<YearlyPage> page = PaymentPage(row);
  if (!page) {
    boxes_.ShowMessage(this, kListTitle, NoPaymentReason(StatementAt(row)));
    return;
  }
  // A copy, since the preview paints after this method's page is gone.
  shownPayment_ = *page;
  OpenPreview(YearlyTitle(page->Year) + QStringLiteral(u" %1 様").arg(page->PatientName));
  connect(preview_, &StatementPreview::paintRequested, this, [this](QPrinter* printer) {
    QPainter painter;
    if (!painter.begin(printer)) return;
    PaintYearlyStatement(painter, shownPayment_, [printer] { return printer->newPage(); });
    painter.end();
  });
  connect(preview_, &StatementPreview::printRequested, this, [this, row] {
    if (preview_) preview_->close();
    PrintPaymentStatement(row);
  });
  preview_->show();
}

bool IssuedListDialog::ChoosePaymentPdfFile(const YearlyPage& page, std::filesystem::path& file) {
  const std::optional<QString> chosen = AskPdfFile(
      this, QDir::homePath(),
      QStringLiteral(u"診療費支払証明書_%1年分_").arg(page.Year) +
          RecordText(FileNamePart(page.ChartNumber.toStdString())) + QStringLiteral(".pdf"));
  if (!chosen) return false;
  file = QFile::encodeName(*chosen).toStdString();
  return true;
}

// Prints to the list's printer, or to a chosen PDF file when there is none. Unlike a reprint it
// puts no question first and does not read the list again.
void IssuedListDialog::PrintPaymentStatement(int row) {
  const std::optional<YearlyPage> page = PaymentPage(row);
  if (!page) {
    boxes_.ShowMessage(this, kListTitle, NoPaymentReason(StatementAt(row)));
    return;
  }
  IssueTarget target;
  target.Printer = printer_.Printer;
  if (printer_.ToFile && !ChoosePaymentPdfFile(*page, target.PdfFile)) return;
  const YearlyPrintOutcome outcome = PrintYearlyStatement(*page, target, printer_.Submit);
  const QString what = YearlyTitle(page->Year);
  if (!outcome.Printed) {
    boxes_.ShowError(this, kListTitle,
                     what + QStringLiteral(u"を印刷できませんでした。\n") + outcome.Error);
    return;
  }
  boxes_.ShowMessage(
      this, kListTitle,
      target.PdfFile.empty()
          ? QStringLiteral(u"%1を印刷しました: %2-%3").arg(what, outcome.Queue).arg(outcome.JobId)
          : QStringLiteral(u"%1を PDF ファイルに書き込みました: %2")
                .arg(what, QFile::decodeName(target.PdfFile.c_str())));
}

// Writes to a PDF file even when there is a printer: it does not look at ToFile and leaves the
// target's printer name unset.
void IssuedListDialog::SavePaymentStatement(int row) {
  const std::optional<YearlyPage> page = PaymentPage(row);
  if (!page) {
    boxes_.ShowMessage(this, kListTitle, NoPaymentReason(StatementAt(row)));
    return;
  }
  IssueTarget target;
  // No file chosen means nothing is written and nothing is said.
  if (!ChoosePaymentPdfFile(*page, target.PdfFile)) return;
  const YearlyPrintOutcome outcome = PrintYearlyStatement(*page, target, printer_.Submit);
  if (!outcome.Printed) {
    boxes_.ShowError(
        this, kListTitle,
        YearlyTitle(page->Year) + QStringLiteral(u"を書き込めませんでした。\n") + outcome.Error);
    return;
  }
  boxes_.ShowMessage(this, kListTitle,
                     QStringLiteral(u"%1を PDF ファイルに書き込みました: %2")
                         .arg(YearlyTitle(page->Year), QFile::decodeName(target.PdfFile.c_str())));
}

// Returns only when the list is closed, as exec runs its own event loop; the dialog and any
// preview still open end with it.
void ShowIssuedList(const std::filesystem::path& workFolder, const ReprintPrinter& printer,
                    MessageBoxes& boxes, QWidget* owner) {
  IssuedListDialog dialog(workFolder, printer, boxes, owner);
  dialog.exec();
}

}  // namespace meisaisho
