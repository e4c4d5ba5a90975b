/*
 * Builds the statement window from a table of controls and keeps them in step with the visit
 * document. What the user types goes through the change signals into the document as Shift-JIS;
 * what the program sets goes into the document first and is then shown from there. The flag
 * showing_ parts the two directions: while it is set, the signals write nothing back. The
 * constructor shows the document as it was handed over, and FormCreate runs the load and shows it
 * again. Button clicks and the remarks' change run through RunHandler, which turns errors into
 * message boxes.
 */
#include "window/main_window.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/fonts.h"
#include "platform/message_boxes.h"
#include "platform/qt_text.h"
#include "text/load_error.h"
#include "visit/clinic_settings_file.h"
#include "visit/vaccination_fee.h"
#include "window/statement_grid.h"

namespace meisaisho {

// The constructor sets it and the destructor clears it only if it still points to the window being
// destroyed, so a window made later keeps its place.
TForm1* Form1 = nullptr;

namespace {

const QString kWindowTitle = QStringLiteral(u"診療明細書");

// The window was laid out at 96 pixels per inch: frame at (373, 16), outer size 877 x 680, which
// a classic frame (4-pixel borders, 19-pixel caption) leaves as this client area.
constexpr QPoint kWindowPosition(373, 16);
// 877 - 2 * 4 = 869 wide, 680 - 2 * 4 - 19 = 653 high.
constexpr QSize kClientSize(869, 653);

enum class Kind { Label, Edit, Combo, Button, CheckList, Grid };

// A label ignores Width and Height. Text is used by labels, edits and buttons only; the combo, the
// list and the grid are filled in other ways.
struct ControlLayout {
  const char* Name;
  Kind ControlKind;
  int Left, Top, Width, Height;
  const char16_t* Text;  // caption or initial text
  int TabOrder;          // -1 for labels, which take no focus
};

// Every control of the window: name, kind, client position and size, text, tab order.
constexpr ControlLayout kLayout[] = {
    {"Label1", Kind::Label, 8, 16, 57, 12, u"カルテ番号", -1},
    {"Edit1", Kind::Edit, 72, 12, 145, 20, u"Edit1", 3},
    {"Label4", Kind::Label, 11, 41, 24, 12, u"氏名", -1},
    {"Edit2", Kind::Edit, 74, 38, 143, 20, u"Edit2", 4},
    {"Label5", Kind::Label, 11, 68, 36, 12, u"診療日", -1},
    {"Edit3", Kind::Edit, 72, 64, 145, 20, u"Edit3", 6},
    {"Label6", Kind::Label, 11, 94, 48, 12, u"合計点数", -1},
    {"Edit4", Kind::Edit, 72, 90, 145, 20, u"Edit4", 7},
    {"Label8", Kind::Label, 11, 121, 48, 12, u"負担割合", -1},
    {"Edit5", Kind::Edit, 72, 116, 145, 20, u"Edit5", 8},
    {"Label7", Kind::Label, 11, 147, 48, 12, u"負担金額", -1},
    {"Edit6", Kind::Edit, 72, 142, 145, 20, u"Edit6", 9},
    {"Label9", Kind::Label, 11, 174, 24, 12, u"備考", -1},
    {"ComboBox1", Kind::Combo, 72, 169, 145, 20, u"", 16},
    {"Label10", Kind::Label, 11, 200, 48, 12, u"請求金額", -1},
    {"Edit7", Kind::Edit, 72, 196, 145, 20, u"", 10},
    {"Label15", Kind::Label, 11, 227, 36, 12, u"領収日", -1},
    {"Edit13", Kind::Edit, 72, 223, 145, 20, u"Edit13", 18},
    {"Button2", Kind::Button, 17, 254, 92, 35, u"印刷", 2},
    {"Button1", Kind::Button, 120, 254, 92, 35, u"キャンセル", 0},
    {"Label11", Kind::Label, 8, 297, 60, 12, u"診療所所在", -1},
    {"Edit8", Kind::Edit, 8, 313, 217, 20, u"Edit8", 11},
    {"Label12", Kind::Label, 8, 337, 48, 12, u"診療所名", -1},
    {"Edit9", Kind::Edit, 8, 353, 145, 20, u"Edit9", 12},
    {"Label13", Kind::Label, 8, 377, 48, 12, u"電話番号", -1},
    {"Edit10", Kind::Edit, 8, 393, 145, 20, u"Edit10", 13},
    {"Label14", Kind::Label, 8, 417, 73, 12, u"ファックス番号", -1},
    {"Edit11", Kind::Edit, 8, 433, 145, 20, u"Edit11", 14},
    {"Label3", Kind::Label, 13, 460, 96, 12, u"qorワークフォルダ", -1},
    {"Edit12", Kind::Edit, 8, 473, 153, 20, u"Edit12", 15},
    {"Label2", Kind::Label, 9, 500, 63, 12, u"プリンタ選択", -1},
    {"CheckListBox1", Kind::CheckList, 8, 517, 209, 92, u"", 1},
    {"Button3", Kind::Button, 48, 616, 129, 33, u"設定保存", 17},
    {"StringGrid1", Kind::Grid, 232, 8, 625, 641, u"", 5},
};

// The remarks selector's entries; the blank in the second and third is U+3000.
constexpr const char16_t* kRemarksEntries[] = {
    u"予防接種",
    u"インフルエンザ予防接種　3700円",
    u"インフルエンザ予防接種　1850円",
};

// The position in this list is the number of the Field: the signal handlers and ShowDocument cast
// the index straight to Field, so the order must match that enum. "Edit6" at index 5 must be
// Field::Edit6.
constexpr const char* kFieldNames[kFieldCount] = {
    "Edit1", "Edit2", "Edit3",  "Edit4",  "Edit5",  "Edit6",  "Edit7",
    "Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13", "ComboBox1",
};

// Labels, buttons, the printer list and the grid get -1. Each Edit of kLayout must be found here,
// as its signal handler casts the result without a check.
int FieldIndexOf(const char* name) {
  for (int i = 0; i < kFieldCount; ++i) {
    if (std::string_view(kFieldNames[i]) == name) return i;
  }
  return -1;
}

}  // namespace

// The document must not be null: the grid's model is bound to it while the controls are made.
TForm1::TForm1(WindowServices services, std::unique_ptr<VisitDocument> document, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), document_(std::move(document)) {
  Form1 = this;
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kWindowTitle);
  setFont(QFont(kWindowFontFamily, kWindowFontPointSize));
  move(kWindowPosition);
  resize(kClientSize);

  std::vector<std::pair<int, QWidget*>> tabOrder;
  for (const ControlLayout& layout : kLayout) {
    const QString text = QString::fromUtf16(layout.Text);
    QWidget* control = nullptr;
    switch (layout.ControlKind) {
      case Kind::Label: {
        auto* label = new QLabel(text, this);
        label->move(layout.Left, layout.Top);
        label->adjustSize();  // labels size themselves to their captions
        control = label;
        break;
      }
      case Kind::Edit: {
        auto* edit = new QLineEdit(text, this);
        const int field = FieldIndexOf(layout.Name);
        // Connected after the edit has its initial text, so a placeholder such as "Edit1" never
        // reaches the document.
        connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& typed) {
          if (showing_) return;
          document_->EditFieldText(static_cast<Field>(field), ToShiftJis(typed),
                                   FitsShiftJis(typed));
        });
        control = edit;
        break;
      }
      case Kind::Combo: {
        ComboBox1 = new QComboBox(this);
        ComboBox1->setEditable(true);
        ComboBox1->setInsertPolicy(QComboBox::NoInsert);
        for (const char16_t* entry : kRemarksEntries)
          ComboBox1->addItem(QString::fromUtf16(entry));
        // Adding the first entry to an empty combo box selects it; this and the empty edit text
        // make the remarks start blank instead of with "予防接種".
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(QString());
        // The box is narrower than its entries: the list opens wide enough to show them whole.
        ComboBox1->view()->setMinimumWidth(ComboBox1->view()->sizeHintForColumn(0) +
                                           2 * ComboBox1->view()->frameWidth());
        control = ComboBox1;
        break;
      }
      case Kind::Button: control = new QPushButton(text, this); break;
      case Kind::CheckList: control = CheckListBox1 = new QListWidget(this); break;
      case Kind::Grid:
        control = StringGrid1 = new StatementGrid(new StatementModel(*document_, this), this);
        break;
    }
    control->setObjectName(QString::fromLatin1(layout.Name));
    // Labels keep the size from adjustSize and stay out of the tab order.
    if (layout.ControlKind != Kind::Label) {
      control->setGeometry(layout.Left, layout.Top, layout.Width, layout.Height);
      tabOrder.emplace_back(layout.TabOrder, control);
    }
    const int field = FieldIndexOf(layout.Name);
    if (field >= 0) fields_[static_cast<std::size_t>(field)] = control;
    // The connections below the loop go through these pointers, so the three names must stay in
    // kLayout.
    if (std::string_view(layout.Name) == "Button1") Button1 = static_cast<QPushButton*>(control);
    if (std::string_view(layout.Name) == "Button2") Button2 = static_cast<QPushButton*>(control);
    if (std::string_view(layout.Name) == "Button3") Button3 = static_cast<QPushButton*>(control);
  }

  // The table follows the form from top to bottom, not the tab order. setTabOrder links pairs, so
  // the chain has to be built in ascending order: キャンセル (0), the printer list (1), 印刷 (2), then
  // the chart number (3).
  std::sort(tabOrder.begin(), tabOrder.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < tabOrder.size(); ++i) {
    QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
  }

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(ComboBox1, &QComboBox::editTextChanged, this, [this](const QString& typed) {
    if (showing_) return;
    // The document comes first, because ComboBox1Change reads the remarks from it and not from the
    // control.
    document_->EditFieldText(Field::ComboBox1, ToShiftJis(typed), FitsShiftJis(typed));
    ComboBox1Change();
  });
  connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (showing_) return;
    // The row serves as the document's printer position, which holds because ShowDocument adds one
    // row for each entry in the document's order.
    document_->SetPrinterTicked(CheckListBox1->row(item), item->checkState() == Qt::Checked);
  });
  ShowDocument();
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
  // An open cell editor commits into the document as the grid goes: the grid goes while the
  // document still stands. The other controls' changes are not taken any more.
  showing_ = true;
  // Left to QWidget's destructor, the grid would go only after the members, document_ among them,
  // had been destroyed.
  delete StringGrid1;
}

void TForm1::FormCreate() {
  // While this is set, a message, an error or the preview first calls ShowDocument, so the user
  // sees behind it what the load has read up to that point.
  loading_ = true;
  RunLoadSequence(*document_, *this, *services_.Printers, services_.Folder);
  loading_ = false;
  ShowDocument();
}

void TForm1::Button1Click() {
  RunHandler([this] {
    // An error thrown here skips close(): RunHandler shows it and the window stays open.
    if (services_.CloseReport) services_.CloseReport();
    close();
  });
}

void TForm1::Button2Click() {
  RunHandler([this] { PreviewStatement(); });
}

void TForm1::Button3Click() {
  RunHandler(
      [this] { WriteClinicSettings(*document_, *this, services_.Folder / kClinicSettingsFile); });
}

void TForm1::ComboBox1Change() {
  RunHandler([this] {
    const std::optional<std::string> billed = BilledAmountWithFee(
        document_->FieldText(Field::ComboBox1), document_->FieldText(Field::Edit6));
    // Without a value the billed amount stays as it is. SetFieldText shows the new one under
    // showing_, so the edit's own handler does not record it as typed.
    if (billed) SetFieldText(Field::Edit7, *billed);
  });
}

void TForm1::RunHandler(const std::function<void()>& handler) {
  // An error must not leave an event handler into Qt's event loop: it is shown in the error box
  // and the program goes on.
  try {
    handler();
  } catch (const LoadError& error) {
    // A LoadError carries Shift-JIS text, which ShowError converts; the what() of other exceptions
    // is read in the local 8-bit encoding.
    ShowError(error.Text());
  } catch (const std::exception& error) {
    services_.Boxes->ShowError(this, kWindowTitle, QString::fromLocal8Bit(error.what()));
  }
}

QWidget* TForm1::FieldWidget(Field field) const {
  return fields_[static_cast<std::size_t>(field)];
}

// ShowField reads the text back from the document, so the document has to be set first.
void TForm1::SetFieldText(Field field, const std::string& text) {
  document_->SetFieldText(field, text);
  ShowField(field);
}

void TForm1::ShowField(Field field) {
  // The earlier value is put back rather than false: ShowDocument calls this for every field with
  // showing_ already set, and still needs it while it fills the printer list.
  const bool wasShowing = std::exchange(showing_, true);
  const QString unicode = FromShiftJis(document_->FieldText(field));
  if (field == Field::ComboBox1) {
    // Drops the selected entry too, so that no index stays behind an empty text.
    if (unicode.isEmpty()) ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(unicode);
  } else {
    static_cast<QLineEdit*>(FieldWidget(field))->setText(unicode);
  }
  showing_ = wasShowing;
}

// Gives what the control shows, in Unicode, where the document holds Shift-JIS.
QString TForm1::FieldString(Field field) const {
  if (field == Field::ComboBox1) return ComboBox1->currentText();
  return static_cast<QLineEdit*>(FieldWidget(field))->text();
}

int TForm1::ColumnWidth(int column) const {
  return StringGrid1->ColumnWidth(column);
}

// Brings every control to the document's state: fields, printer list, grid contents and column
// widths. It can be called again at any time, as the list is emptied and rebuilt.
void TForm1::ShowDocument() {
  const bool wasShowing = std::exchange(showing_, true);
  for (int field = 0; field < kFieldCount; ++field)
    ShowField(static_cast<Field>(field));
  CheckListBox1->clear();
  for (int position = 0; position < document_->PrinterEntryCount(); ++position) {
    auto* item =
        new QListWidgetItem(FromShiftJis(document_->PrinterEntry(position)), CheckListBox1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    const bool ticked = document_->Checked()[static_cast<std::size_t>(position)];
    // The item is already in the list, so this emits itemChanged; showing_ keeps that from going
    // back to the document as a tick by the user.
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    // With several printers ticked, the last of them ends up as the current row.
    if (ticked) CheckListBox1->setCurrentRow(position);
  }
  StringGrid1->Statement()->Reload();
  for (int column = 0; column < VisitDocument::kColumnCount; ++column)
    StringGrid1->SetColumnWidth(column, document_->ColumnWidth(column));
  showing_ = wasShowing;
}

void TForm1::ShowMessage(const std::string& text) {
  // The box holds the user's attention in the middle of the load, so the controls are brought up
  // to date before it opens.
  if (loading_) ShowDocument();
  services_.Boxes->ShowMessage(this, kWindowTitle, FromShiftJis(text));
}

void TForm1::ShowUntitledMessage(const std::string& text) {
  if (loading_) ShowDocument();
  services_.Boxes->ShowMessage(this, QString(), FromShiftJis(text));
}

void TForm1::ShowError(const std::string& text) {
  if (loading_) ShowDocument();
  services_.Boxes->ShowError(this, kWindowTitle, FromShiftJis(text));
}

void TForm1::PreviewStatement() {
  if (loading_) ShowDocument();
  // The callback may be empty; then the button does nothing.
  if (services_.PreviewStatement) services_.PreviewStatement();
}

StatementModel* TForm1::Statement() const {
  return StringGrid1->Statement();
}

}  // namespace meisaisho
