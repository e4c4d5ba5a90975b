#include "window/statement_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/fonts.h"
#include "platform/message_boxes.h"
#include "statement/columns.h"
#include "text/load_error.h"
#include "visit/clinic_settings_file.h"
#include "visit/completeness.h"
#include "visit/form_names.h"
#include "visit/printer_choice.h"
#include "visit/vaccination_fee.h"
#include "window/edit_marks.h"
#include "window/focused_wheel_combo_box.h"
#include "window/form_layout.h"
#include "window/grid_layout.h"
#include "window/statement_grid.h"
#include "window/status_line.h"

namespace meisaisho {

namespace {

const QString kWindowTitle = QStringLiteral(u"診療明細書");
const QString kReadingNote = QStringLiteral(u"請求システムのファイルを読み直しています…");

constexpr int kReloadButtonWidth = 110;  // 読み直し, at the status line's right end
constexpr int kIssuedButtonWidth = 110;  // 発行済み, before it
// How much narrower than its own the item names' column may grow, and so the grid and the form,
// before the form scrolls across: the other columns keep their widths.
constexpr int kItemNamesGiveWay = kItemNameColumnWidth - 120;
constexpr int kFolderStatusLeast = 160;  // the folder read keeps this much of the status line
const QString kDefaultPrinterMark = QStringLiteral(u"（通常使うプリンタ）");
const QString kPrintAnywayQuestion = QStringLiteral(u"それでもこの明細書を印刷しますか?");
// How often the window looks whether the host's files still stand as they were read.
constexpr int kHostFileCheckMilliseconds = 2000;
const QString kSavedNote = QStringLiteral(u"設定を保存しました");

}  // namespace

StatementWindow::StatementWindow(WindowServices services, std::unique_ptr<VisitDocument> document,
                                 QWidget* parent)
    : QWidget(parent), services_(std::move(services)), document_(std::move(document)) {
  setObjectName(QString::fromLatin1(form::kStatementWindow));
  setWindowTitle(kWindowTitle);
  setFont(QFont(kWindowFontFamily, kWindowFontPointSize));
  BuildForm();
  BuildEditHistory();
  BuildStatusLine();
  PlaceOnScreen();
  ConnectCommands();
  ShowDocument();
  // The staff start at the top left, at the patient's chart number.
  FieldWidget(Field::ChartNumber)->setFocus(Qt::OtherFocusReason);
}

void StatementWindow::BuildForm() {
  // The form's controls stand on a page of the form's own size that scrolls when the window is
  // smaller; a larger window gives the page, and so the grid, the extra room.
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("formScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);  // the form's tab order stays as it was
  scroll_->setWidgetResizable(true);
  form_ = new QWidget;
  form_->setObjectName(QStringLiteral("form"));
  // Narrower than the form, the grid gives way first (its item names), so that its points and
  // counts stay in view; only then does the form scroll across.
  form_->setMinimumSize(kFormSize.width() - kItemNamesGiveWay, kFormSize.height());
  scroll_->setWidget(form_);
  form_->installEventFilter(this);

  std::vector<std::pair<int, QWidget*>> tabOrder;
  for (const ControlLayout& layout : kFormLayout) {
    const QString text = layout.Text != nullptr ? QString::fromUtf16(layout.Text) : QString();
    QWidget* control = nullptr;
    switch (layout.ControlKind) {
      case ControlKind::Label: {
        auto* label = new QLabel(text, form_);
        label->move(layout.Left, layout.Top);
        label->adjustSize();  // labels size themselves to their captions
        control = label;
        break;
      }
      case ControlKind::Edit: {
        auto* edit = new QLineEdit(text, form_);
        const int field = FieldIndexOf(layout.Name);
        connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& typed) {
          FieldTyped(static_cast<Field>(field), typed);
        });
        control = edit;
        break;
      }
      case ControlKind::Combo: {
        remarks_ = new FocusedWheelComboBox(form_);
        remarks_->setEditable(true);
        remarks_->setInsertPolicy(QComboBox::NoInsert);
        for (const char16_t* entry : kRemarksEntries)
          remarks_->addItem(QString::fromUtf16(entry));
        remarks_->setCurrentIndex(-1);
        remarks_->setEditText(QString());
        // The box is narrower than its entries: the list opens wide enough to show them whole.
        remarks_->view()->setMinimumWidth(remarks_->view()->sizeHintForColumn(0) +
                                          2 * remarks_->view()->frameWidth());
        control = remarks_;
        break;
      }
      case ControlKind::Button: {
        auto* button = new QPushButton(text, form_);
        // Return and Enter press the focused button as Space does; the style then also frames it
        // as the default button while it has focus, however it came by it.
        button->setAutoDefault(true);
        control = button;
        break;
      }
      case ControlKind::CheckList: control = printerList_ = new QListWidget(form_); break;
      case ControlKind::Grid:
        control = grid_ = new StatementGrid(new StatementModel(*document_, this), form_);
        break;
    }
    control->setObjectName(QString::fromLatin1(layout.Name));
    if (layout.ControlKind != ControlKind::Label) {
      control->setGeometry(layout.Left, layout.Top, layout.Width, layout.Height);
      tabOrder.emplace_back(layout.TabOrder, control);
    }
    const int field = FieldIndexOf(layout.Name);
    if (field >= 0) fields_[static_cast<std::size_t>(field)] = control;
    if (std::string_view(layout.Name) == form::kCancelButton)
      cancelButton_ = static_cast<QPushButton*>(control);
    if (std::string_view(layout.Name) == form::kPrintButton)
      printButton_ = static_cast<QPushButton*>(control);
    if (std::string_view(layout.Name) == form::kSaveSettingsButton)
      saveButton_ = static_cast<QPushButton*>(control);
  }

  std::sort(tabOrder.begin(), tabOrder.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < tabOrder.size(); ++i) {
    QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
  }
}

void StatementWindow::FieldTyped(Field field, const QString& typed) {
  if (showing_) return;
  const std::string before = document_->FieldText(field);
  document_->SetFieldText(field, typed.toStdString());
  MarkField(field);
  Record({{false, field, 0, 0, before, document_->FieldText(field)}});
  // The checks read the total points, the ratio, the copay and the clinic's name and address.
  if (field == Field::TotalPoints || field == Field::CopayRatio || field == Field::CopayAmount ||
      field == Field::ClinicName || field == Field::ClinicAddress)
    ShowPointsCheck();
}

void StatementWindow::RemarksTyped(const QString& typed) {
  if (showing_) return;
  // The remarks and the billed amount they set are one step of the history.
  const std::string remarksBefore = document_->FieldText(Field::Remarks);
  const std::string billedBefore = document_->FieldText(Field::BilledAmount);
  document_->SetFieldText(Field::Remarks, typed.toStdString());
  MarkField(Field::Remarks);
  ApplyRemarks();
  std::vector<TextChange> changes{
      {false, Field::Remarks, 0, 0, remarksBefore, document_->FieldText(Field::Remarks)}};
  if (document_->FieldText(Field::BilledAmount) != billedBefore) {
    changes.push_back({false, Field::BilledAmount, 0, 0, billedBefore,
                       document_->FieldText(Field::BilledAmount)});
  }
  Record(std::move(changes));
}

void StatementWindow::BuildEditHistory() {
  history_ = new QUndoStack(this);
  QAction* undo = history_->createUndoAction(this, QStringLiteral(u"元に戻す"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = history_->createRedoAction(this, QStringLiteral(u"やり直し"));
  redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  // Once the history has moved back or forth, typing starts a step of its own.
  // Every edit, undo and redo moves the history: an open preview is told then.
  connect(history_, &QUndoStack::indexChanged, this, [this] {
    if (!recording_) ++typingGroup_;
    ForgetSavedNote();
    if (services_.DocumentChanged) services_.DocumentChanged();
  });
  undo->setObjectName(QStringLiteral("undoEdit"));
  redo->setObjectName(QStringLiteral("redoEdit"));
  addAction(undo);
  addAction(redo);
  grid_->Statement()->UserEdited = [this](int column, int gridRow, const std::string& before,
                                          const std::string& after) {
    if (!showing_) Record({{true, Field::ChartNumber, column, gridRow, before, after}});
  };
  // The text boxes keep an undo of their own; the window's history answers the keys instead.
  for (QWidget* field : fields_) {
    if (field != nullptr) field->installEventFilter(this);
  }
  remarks_->lineEdit()->installEventFilter(this);
}

void StatementWindow::BuildStatusLine() {
  pointsStatus_ = new QLabel(this);
  pointsStatus_->setObjectName(QStringLiteral("pointsCheck"));
  pointsStatus_->setFrameShape(QFrame::StyledPanel);
  pointsStatus_->setTextFormat(Qt::PlainText);
  pointsStatus_->setContentsMargins(4, 0, 4, 0);
  connect(grid_->Statement(), &QAbstractItemModel::dataChanged, this,
          &StatementWindow::ShowPointsCheck);

  auto* reload = new QAction(QStringLiteral(u"読み直し (F5)"), this);
  reload->setObjectName(QStringLiteral("reloadVisit"));
  reload->setShortcut(QKeySequence(Qt::Key_F5));
  reload->setToolTip(QStringLiteral(u"請求システムのファイルを読み直します"));
  connect(reload, &QAction::triggered, this, &StatementWindow::Reload);
  addAction(reload);
  reloadButton_ = new QToolButton(this);
  reloadButton_->setObjectName(QStringLiteral("reloadButton"));
  reloadButton_->setDefaultAction(reload);

  auto* issued = new QAction(QStringLiteral(u"発行済み (F7)"), this);
  issued->setObjectName(QStringLiteral("showIssued"));
  issued->setShortcut(QKeySequence(Qt::Key_F7));
  issued->setToolTip(QStringLiteral(u"発行した明細書の一覧を開きます。表示と再発行ができます"));
  connect(issued, &QAction::triggered, this, &StatementWindow::ShowIssued);
  addAction(issued);
  issuedButton_ = new QToolButton(this);
  issuedButton_->setObjectName(QStringLiteral("issuedButton"));
  issuedButton_->setDefaultAction(issued);

  // Where the visit was read from, at the status line's right, before the two buttons.
  folderStatus_ = new QLabel(this);
  folderStatus_->setObjectName(QStringLiteral("readFolder"));
  folderStatus_->setFrameShape(QFrame::StyledPanel);
  folderStatus_->setTextFormat(Qt::PlainText);
  folderStatus_->setContentsMargins(4, 0, 4, 0);

  // Reached by Tab after the grid, without taking the focus from a click; Return and Enter press
  // them as Space does, as on the form's buttons.
  for (QToolButton* button : {issuedButton_, reloadButton_}) {
    button->setFocusPolicy(Qt::TabFocus);
    button->installEventFilter(this);
  }
  QWidget::setTabOrder(grid_, issuedButton_);
  QWidget::setTabOrder(issuedButton_, reloadButton_);
}

void StatementWindow::PlaceOnScreen() {
  // Opens inside the screen's free area, at any scale: where that is smaller than the form, the
  // form scrolls.
  QScreen* screen = QGuiApplication::screenAt(kWindowPosition);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const WindowPlacement placement = PlaceStatementWindow(
      screen != nullptr ? screen->availableGeometry() : QRect(QPoint(), kClientSize),
      style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
  move(placement.FramePosition);
  resize(placement.ClientSize);
  LayOut();
}

void StatementWindow::ConnectCommands() {
  // The billing system may rename the next visit's files into the folder while this one is shown.
  auto* hostFileWatch = new QTimer(this);
  hostFileWatch->setInterval(kHostFileCheckMilliseconds);
  connect(hostFileWatch, &QTimer::timeout, this, &StatementWindow::CheckHostFiles);
  hostFileWatch->start();
  // Ctrl+P prints from wherever the focus is, as the button does.
  auto* print = new QAction(QStringLiteral(u"印刷"), this);
  print->setObjectName(QStringLiteral("printStatement"));
  print->setShortcut(QKeySequence::Print);
  connect(print, &QAction::triggered, this, &StatementWindow::Print);
  addAction(print);
  printButton_->setToolTip(QStringLiteral(u"印刷プレビューを開きます (Ctrl+P)"));

  connect(cancelButton_, &QPushButton::clicked, this, &StatementWindow::Cancel);
  connect(printButton_, &QPushButton::clicked, this, &StatementWindow::Print);
  connect(saveButton_, &QPushButton::clicked, this, &StatementWindow::SaveClinicSettings);
  connect(remarks_, &QComboBox::editTextChanged, this, &StatementWindow::RemarksTyped);
  // An entry chosen from the list shows its start, as every field's text does.
  connect(remarks_, &QComboBox::activated, this,
          [this] { remarks_->lineEdit()->setCursorPosition(0); });
  connect(printerList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (showing_) return;
    // One printer takes the print: the document clears the other ticks and the list follows.
    document_->SetPrinterTicked(printerList_->row(item), item->checkState() == Qt::Checked);
    ShowPrinterTicks();
    ForgetSavedNote();
  });
}

StatementWindow::~StatementWindow() {
  // An open cell editor commits into the document as the grid goes: the grid goes while the
  // document still stands. The other controls' changes are not taken any more.
  showing_ = true;
  delete grid_;
  grid_ = nullptr;
  // The history, a child, clears itself as it goes, after this window has stopped being one.
  history_->disconnect(this);
}

void StatementWindow::ShowLoadResult(const LoadResult& result) {
  const bool wasLoading = std::exchange(loading_, true);
  const auto loaded = qScopeGuard([this, wasLoading] { loading_ = wasLoading; });
  ShowDocument();
  // The system's words too stand in a box of this program's, under its title.
  for (const Diagnostic& found : result.Found) {
    if (found.What == Diagnostic::Kind::Error) {
      ShowError(found.Text);
    } else {
      services_.Boxes->ShowMessage(this, kWindowTitle, QString::fromStdString(found.Text));
    }
  }
}

void StatementWindow::Load() {
  const LoadResult result = LoadVisitAndPrinters(*document_, *services_.Printers, services_.Folder);
  ShowLoadResult(result);
  // The billing system starts the program with "auto" to have the statement printed at once; a
  // statement that is not the visit's whole waits for the staff.
  if (result.Complete && document_->Issuable() && services_.FirstArgument == "auto") {
    RunHandler([this] {
      if (services_.PreviewStatement) services_.PreviewStatement();
    });
  }
}

void StatementWindow::Cancel() {
  RunHandler([this] {
    if (services_.CloseReport) services_.CloseReport();
    close();
  });
}

void StatementWindow::Print() {
  RunHandler([this] {
    // A cell still being typed into is part of what is printed, though no click took the focus.
    grid_->CommitOpenEditor();
    CheckHostFiles();
    // A statement that may not be the visit's whole goes to paper only when the staff say so.
    if (!document_->Issuable() &&
        !services_.Boxes->Ask(this, kWindowTitle,
                              QString::fromStdString(CompletenessWarning(*document_)) + u'\n' +
                                  kPrintAnywayQuestion)) {
      return;
    }
    if (services_.PreviewStatement) services_.PreviewStatement();
  });
}

void StatementWindow::CheckHostFiles() {
  if (reading_ || !NoteHostFileChanges(*document_)) return;
  ShowPointsCheck();
  if (services_.DocumentChanged) services_.DocumentChanged();
}

void StatementWindow::SaveClinicSettings() {
  RunHandler([this] {
    const SettingsWrite written =
        WriteClinicSettings(*document_, services_.Folder / kClinicSettingsFile);
    if (!written.Written) {
      services_.Boxes->ShowMessage(this, kWindowTitle, QString::fromStdString(written.Problem));
      return;
    }
    // The file now holds the clinic's data whole, as the fields show it.
    document_->Visit().SettingsNotice.clear();
    savedNote_ = true;
    ShowPointsCheck();
  });
}

void StatementWindow::Reload() {
  RunHandler([this] {
    if (reading_) return;
    grid_->CommitOpenEditor();
    if (document_->HasEdits() &&
        !services_.Boxes->Ask(
            this, kWindowTitle,
            QStringLiteral(u"画面で変更した内容（プリンタの選択を含む）は失われます。"
                           u"請求システムのファイルを読み直しますか?"))) {
      return;
    }
    // A preview still open would print the next visit under the picture of this one.
    if (services_.CloseReport) services_.CloseReport();
    ForgetSavedNote();
    // The files are read into a document of their own, away from the window's thread: the host
    // may still be writing them, and the load then waits. Meanwhile the window stands as it was,
    // greyed, and says that it is reading.
    reading_ = true;
    setEnabled(false);
    ShowReadingNote();
    auto reread = std::make_shared<std::pair<VisitDocument, LoadResult>>();
    auto work = [reread, folder = services_.Folder,
                 printers = ListedPrinters(*services_.Printers)] {
      // Nothing may leave the reading thread: what went wrong is said as the load's error.
      try {
        reread->second = RunLoadSequence(reread->first, folder, {}, printers);
      } catch (const std::exception& error) {
        reread->second.Found.push_back(
            {Diagnostic::Kind::Error,
             {},
             std::string("読み込み中に予期しないエラーが起きました: ") + error.what()});
      }
    };
    auto done = [this, reread] {
      reading_ = false;
      setEnabled(true);
      *document_ = std::move(reread->first);
      history_->clear();
      ShowLoadResult(reread->second);
      emit Reloaded();
    };
    if (services_.RunInBackground) {
      services_.RunInBackground(this, std::move(work), std::move(done));
    } else {
      work();
      done();
    }
  });
}

void StatementWindow::ShowIssued() {
  RunHandler([this] {
    if (services_.ShowIssued) services_.ShowIssued();
  });
}

void StatementWindow::ApplyRemarks() {
  RunHandler([this] {
    const std::optional<UnitValue> billed = BilledAmountWithFee(
        document_->FieldText(Field::Remarks), document_->FieldValue(Field::CopayAmount));
    if (billed) SetFieldText(Field::BilledAmount, billed->Shown);
  });
}

void StatementWindow::RunHandler(const std::function<void()>& handler) {
  // An error must not leave an event handler into Qt's event loop: it is shown in the error box
  // and the program goes on.
  try {
    handler();
  } catch (const LoadError& error) {
    ShowError(error.Text());
  } catch (const std::exception& error) {
    services_.Boxes->ShowError(this, kWindowTitle, QString::fromLocal8Bit(error.what()));
  }
}

QWidget* StatementWindow::FieldWidget(Field field) const {
  return fields_[static_cast<std::size_t>(field)];
}

void StatementWindow::SetFieldText(Field field, const std::string& text) {
  document_->SetFieldText(field, text);
  ShowField(field);
}

void StatementWindow::ShowField(Field field) {
  const QString unicode = QString::fromStdString(document_->FieldText(field));
  const bool wasShowing = std::exchange(showing_, true);
  if (field == Field::Remarks) {
    if (unicode.isEmpty()) remarks_->setCurrentIndex(-1);
    remarks_->setEditText(unicode);
  } else {
    static_cast<QLineEdit*>(FieldWidget(field))->setText(unicode);
  }
  MarkField(field);
  showing_ = wasShowing;
}

void StatementWindow::Record(std::vector<TextChange> changes) {
  if (loading_) return;
  recording_ = true;
  history_->push(new TextEdit(
      std::move(changes),
      [this](const TextChange& change, const std::string& text) { Apply(change, text); },
      typingGroup_));
  recording_ = false;
}

void StatementWindow::Apply(const TextChange& change, const std::string& text) {
  const bool wasShowing = std::exchange(showing_, true);
  if (change.IsCell) {
    grid_->Statement()->SetCell(change.Column, change.GridRow, QString::fromStdString(text));
  } else {
    document_->SetFieldText(change.OfField, text);
    ShowField(change.OfField);
    ShowPointsCheck();
  }
  showing_ = wasShowing;
}

void StatementWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

void StatementWindow::LayOut() {
  // The status line, 発行済み and 読み直し stay at the window's foot, below the form however it
  // scrolls.
  const int statusTop = height() - kStatusHeight;
  scroll_->setGeometry(0, 0, width(), statusTop);
  LayOutStatusLine();
  issuedButton_->setGeometry(width() - kReloadButtonWidth - kIssuedButtonWidth, statusTop,
                             kIssuedButtonWidth, kStatusHeight);
  reloadButton_->setGeometry(width() - kReloadButtonWidth, statusTop, kReloadButtonWidth,
                             kStatusHeight);
}

void StatementWindow::LayOutStatusLine() {
  if (folderStatus_ == nullptr) return;  // not built yet
  // The check takes what it needs and the folder the rest, but never less than its least; the
  // folder's path is cut in its middle, where it tells least.
  const int statusTop = height() - kStatusHeight;
  const int room = std::max(0, width() - kReloadButtonWidth - kIssuedButtonWidth);
  const int points =
      std::min(pointsStatus_->sizeHint().width(), std::max(0, room - kFolderStatusLeast));
  pointsStatus_->setGeometry(0, statusTop, points, kStatusHeight);
  folderStatus_->setGeometry(points, statusTop, room - points, kStatusHeight);
  const QString folder = ReadFolderText();
  folderStatus_->setText(folderStatus_->fontMetrics().elidedText(
      folder, Qt::ElideMiddle, std::max(0, folderStatus_->contentsRect().width())));
  folderStatus_->setToolTip(PlainToolTip(folder));
}

QString StatementWindow::ReadFolderText() const {
  const std::filesystem::path folder =
      std::filesystem::absolute(services_.Folder).lexically_normal();
  QString shown = QFile::decodeName(folder.c_str());
  // "/visit/" as "/visit": a folder is named without the separator at its end.
  if (shown.size() > 1 && shown.endsWith(u'/')) shown.chop(1);
  return QStringLiteral(u"読み込んだフォルダ: ") + shown;
}

void StatementWindow::FitGrid() {
  const QSize extra = form_->size() - kFormSize;
  grid_->setGeometry(kGridGeometry.adjusted(0, 0, extra.width(), extra.height()));
  ShowColumnWidths();
}

void StatementWindow::ShowColumnWidths() {
  // The item names take the width the grid gains beyond its own, and give what it lacks; the
  // other columns keep theirs.
  const int extra = std::max(-kItemNamesGiveWay, grid_->width() - kGridGeometry.width());
  for (int column = 0; column < VisitDocument::kColumnCount; ++column) {
    const int width = GridColumnWidth(column, document_->StatementGridSetUp());
    grid_->SetColumnWidth(column, column == kNameColumn ? std::max(width + extra, 1) : width);
  }
}

bool StatementWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == form_ && event->type() == QEvent::Resize && grid_ != nullptr) FitGrid();
  if ((watched == issuedButton_ || watched == reloadButton_) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      static_cast<QToolButton*>(watched)->click();
      return true;
    }
  }
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
        key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)) {
      event->ignore();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void StatementWindow::MarkField(Field field) {
  const std::string& loaded = document_->LoadedFieldText(field);
  const bool edited = document_->FieldText(field) != loaded;
  QWidget* box = field == Field::Remarks ? remarks_->lineEdit() : FieldWidget(field);
  QPalette palette = this->palette();
  if (edited) palette.setColor(QPalette::Base, EditedTint(palette));
  box->setPalette(palette);
  QString tip = edited ? LoadedValueTip(QString::fromStdString(loaded)) : QString();
  // The clinic's texts are saved in the Shift-JIS settings file; everything else prints as typed.
  if (IsSavedInSettingsFile(field) && !FitsSettingsFile(document_->FieldText(field)))
    tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + SettingsFileCharacterTip();
  tip = PlainToolTip(tip);
  box->setToolTip(tip);
  if (field == Field::Remarks) remarks_->setToolTip(tip);
}

QString StatementWindow::FieldString(Field field) const {
  if (field == Field::Remarks) return remarks_->currentText();
  return static_cast<QLineEdit*>(FieldWidget(field))->text();
}

int StatementWindow::ColumnWidth(int column) const {
  return grid_->ColumnWidth(column);
}

void StatementWindow::ShowDocument() {
  const bool wasShowing = std::exchange(showing_, true);
  for (int field = 0; field < kFieldCount; ++field) {
    ShowField(static_cast<Field>(field));
    // A text longer than its box shows its start, as it reads, not its end.
    const auto shown = static_cast<Field>(field);
    (shown == Field::Remarks ? remarks_->lineEdit() : static_cast<QLineEdit*>(FieldWidget(shown)))
        ->setCursorPosition(0);
  }
  printerList_->clear();
  for (int position = 0; position < document_->PrinterEntryCount(); ++position) {
    const std::string& name = document_->Printers()[static_cast<std::size_t>(position)];
    QString shown = QString::fromStdString(name);
    if (!name.empty() && name == document_->DefaultPrinterName()) shown += kDefaultPrinterMark;
    auto* item = new QListWidgetItem(shown, printerList_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  ShowPrinterTicks();
  grid_->Statement()->Reload();
  ShowColumnWidths();
  ShowPointsCheck();
  showing_ = wasShowing;
}

void StatementWindow::ShowPrinterTicks() {
  const bool wasShowing = std::exchange(showing_, true);
  const std::vector<bool>& ticked = document_->Checked();
  for (int position = 0; position < printerList_->count(); ++position) {
    const bool tick = ticked[static_cast<std::size_t>(position)];
    printerList_->item(position)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    if (tick) printerList_->setCurrentRow(position);
  }
  showing_ = wasShowing;
}

void StatementWindow::ForgetSavedNote() {
  if (!std::exchange(savedNote_, false)) return;
  ShowPointsCheck();
}

void StatementWindow::ShowPointsCheck() {
  if (pointsStatus_ == nullptr) return;
  const StatusLine status = DescribeStatus(*document_);
  pointsStatus_->setText(status.Text);
  pointsStatus_->setToolTip(PlainToolTip(status.ToolTip));
  // Quiet while the statement adds up; a difference stands out in bold red.
  QPalette palette = this->palette();
  QFont shown = font();
  if (status.Warns) {
    palette.setColor(QPalette::WindowText, QColor(0xc0, 0x10, 0x10));
    shown.setBold(true);
  }
  pointsStatus_->setFont(shown);
  pointsStatus_->setPalette(palette);
  // Said until the next change: the window's state and the file's are one again.
  if (savedNote_) pointsStatus_->setText(pointsStatus_->text() + u'　' + kSavedNote);
  LayOutStatusLine();
}

void StatementWindow::ShowReadingNote() {
  pointsStatus_->setPalette(palette());
  pointsStatus_->setFont(font());
  pointsStatus_->setText(kReadingNote);
  pointsStatus_->setToolTip({});
  LayOutStatusLine();
}

void StatementWindow::ShowError(const std::string& text) {
  services_.Boxes->ShowError(this, kWindowTitle, QString::fromStdString(text));
}

StatementModel* StatementWindow::Statement() const {
  return grid_->Statement();
}

}  // namespace meisaisho
