// The statement window's help with the staff's corrections, on the offscreen platform: the
// points check, the marks of edited fields and cells, undo and redo, and 読み直し.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextDocument>
#include <QUndoStack>
#include <thread>

#include "platform/fonts.h"
#include "support/loaded_window.h"
#include "support/visit_copy.h"
#include "text/cp932.h"
#include "visit/form_names.h"
#include "window/edit_marks.h"
#include "window/statement_grid.h"
#include "window/statement_model.h"
#include "window/statement_window.h"

namespace form = meisaisho::form;
using meisaisho::Field;
using meisaisho::StatementGrid;
using meisaisho::StatementModel;
using meisaisho::testing::LoadedWindow;
using meisaisho::testing::ShowActive;
using meisaisho::testing::TypeText;
using meisaisho::testing::VisitCopy;

namespace {

const QString kFixtures = QStringLiteral(MEISAISHO_FIXTURES_DIR);
const QString kExample = QStringLiteral(MEISAISHO_EXAMPLE_DIR);

}  // namespace

class StatementEditsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { meisaisho::InstallFontSubstitutions(); }
  void init() { QApplication::setActiveWindow(nullptr); }

  void thePointsCheckSaysWhetherTheStatementAddsUp();
  void anEmptyClinicNameOrAddressIsSaidInRedUntilTyped();
  void editedFieldsAndCellsAreMarkedUntilTheirLoadedTextIsBack();
  void hostTextsInTooltipsShowAsTheyStand();
  void editsAreUndoneAndRedoneOneStepEach_data();
  void editsAreUndoneAndRedoneOneStepEach();
  void theKeysUndoTheWindowsStepsWhileATextBoxHasFocus();
  void theKeysInTheBoxTypedIntoMoveTheWindowsHistory_data();
  void theKeysInTheBoxTypedIntoMoveTheWindowsHistory();
  void typingAfterAnUndoOrRedoIsAStepOfItsOwn();
  void aCharacterShiftJisLacksIsKeptAsTyped();
  void reloadingReadsTheHostFilesAgainAfterAskingWhenThereAreEdits_data();
  void reloadingReadsTheHostFilesAgainAfterAskingWhenThereAreEdits();
  void reloadingCompletesALoadThatFoundAFileMissing();
  void reloadingReadsAwayFromTheWindowWhichWaitsGreyed();
};

// The status line below the form adds the statement up as it stands: quiet while it matches the
// total points and the copay matches the points and ratio, in bold red when not, naming the rows
// it could not count.
void StatementEditsTest::thePointsCheckSaysWhetherTheStatementAddsUp() {
  LoadedWindow loaded(kFixtures + "/visits/points_differ");
  auto* status = loaded.Find<QLabel>("pointsCheck");
  QVERIFY(status != nullptr);
  // Below the form's own controls, which keep their places.
  QVERIFY(status->geometry().top() >= loaded.Grid()->geometry().bottom());
  QVERIFY(loaded.window->rect().contains(status->geometry()));
  auto warns = [status] {
    return status->font().bold() && status->palette().color(QPalette::WindowText) !=
                                        QApplication::palette().color(QPalette::WindowText);
  };
  // The rows make 90 points more than the total of 2545.
  QCOMPARE(status->text(), QStringLiteral(u"明細の計 2635 点　合計点数と 90 点違います"));
  QVERIFY(warns());

  loaded.Model()->SetCell(2, 26, QStringLiteral("10"));  // 療養費同意書交付料 100 -> 10
  QCOMPARE(status->text(), QStringLiteral(u"明細の計 2545 点"));
  QVERIFY(!warns());
  QCOMPARE(status->toolTip(), QString());

  loaded.Model()->SetCell(3, 1, QStringLiteral(u"一回"));  // 再診料's count is no number
  QCOMPARE(status->text(), QStringLiteral(u"明細の計 2472 点　合計点数と 73 点違います"));
  QVERIFY(status->toolTip().contains(QStringLiteral(u"1 行目 再診料")));

  // The total edited to match the rows: the points agree, but 2472 points at 3割 make 7420 yen,
  // not the 7640 shown.
  loaded.Find<QLineEdit>(form::kTotalPointsEdit)->setText(QStringLiteral(u"2472 点"));
  QCOMPARE(status->text(), QStringLiteral(u"明細の計 2472 点　負担金額は 7420 円になるはずです"));
  QVERIFY(warns());
  // The copay edited to match too: quiet again.
  loaded.Find<QLineEdit>(form::kCopayAmountEdit)->setText(QStringLiteral(u"7420 円"));
  QCOMPARE(status->text(), QStringLiteral(u"明細の計 2472 点"));
  QVERIFY(!warns());

  // The example, the first statement a new user sees, adds up.
  LoadedWindow example(kExample);
  auto* exampleStatus = example.Find<QLabel>("pointsCheck");
  QCOMPARE(exampleStatus->text(), QStringLiteral(u"明細の計 2635 点"));
  QVERIFY(!exampleStatus->font().bold());
  QCOMPARE(exampleStatus->toolTip(), QString());
}

// The receipt must name the clinic: while its name or address field is empty the status line says
// so in bold red, after the sum; typing the field takes the words away.
void StatementEditsTest::anEmptyClinicNameOrAddressIsSaidInRedUntilTyped() {
  LoadedWindow loaded(kExample);
  auto* status = loaded.Find<QLabel>("pointsCheck");
  QVERIFY(status != nullptr);
  const QString said =
      QStringLiteral(u"医療機関の名称・所在地が空です。入力して設定保存して下さい");
  const QColor red(0xc0, 0x10, 0x10);
  for (const char* edit : {form::kClinicNameEdit, form::kClinicAddressEdit}) {
    auto* field = loaded.Find<QLineEdit>(edit);
    QVERIFY(field != nullptr);
    const QString typed = field->text();
    QVERIFY(!typed.isEmpty());
    field->setText(QString());
    QCOMPARE(status->text(), QStringLiteral(u"明細の計 2635 点　") + said);
    QVERIFY(status->font().bold());
    QCOMPARE(status->palette().color(QPalette::WindowText), red);
    field->setText(typed);
    QCOMPARE(status->text(), QStringLiteral(u"明細の計 2635 点"));
    QVERIFY(!status->font().bold());
  }
}

// A field or cell whose text is not what the load gave it is tinted, with the loaded text in its
// tooltip; typing the loaded text back takes the mark away.
void StatementEditsTest::editedFieldsAndCellsAreMarkedUntilTheirLoadedTextIsBack() {
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  const QColor tint = meisaisho::EditedTint(loaded.window->palette());
  const QColor base = loaded.window->palette().color(QPalette::Active, QPalette::Base);
  QVERIFY(tint != base);
  auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
  };

  // A field: the background beside its text.
  auto* name = loaded.Find<QLineEdit>(form::kPatientNameEdit);
  auto fieldColour = [name] {
    const QImage image = name->grab().toImage();
    return QColor(image.pixel(image.width() - 8, image.height() / 2));
  };
  QVERIFY(near(fieldColour(), base));
  QCOMPARE(name->toolTip(), QString());
  name->setText(QStringLiteral(u"山田　次郎"));
  QVERIFY2(near(fieldColour(), tint), qPrintable(fieldColour().name()));
  QCOMPARE(name->toolTip(), QStringLiteral(u"読み込み時: 山田　太郎"));
  name->setText(QStringLiteral(u"山田　太郎"));
  QVERIFY(near(fieldColour(), base));
  QCOMPARE(name->toolTip(), QString());

  // A cell: the grid's pixels and the model's tooltip.
  StatementModel* model = loaded.Model();
  StatementGrid* grid = loaded.Grid();
  const QModelIndex points = model->index(0, 2);  // 再診料's 73
  auto cellColour = [grid, points] {
    const QRect cell = grid->visualRect(points);
    const QImage image = grid->viewport()->grab().toImage();
    return QColor(image.pixel(cell.left() + 4, cell.top() + 4));
  };
  QVERIFY(near(cellColour(), base));
  model->setData(points, QStringLiteral("80"), Qt::EditRole);
  QVERIFY2(near(cellColour(), tint), qPrintable(cellColour().name()));
  QCOMPARE(model->data(points, Qt::ToolTipRole).toString(), QStringLiteral(u"読み込み時: 73"));
  model->setData(points, QStringLiteral("73"), Qt::EditRole);
  QVERIFY(near(cellColour(), base));
  QVERIFY(!model->data(points, Qt::ToolTipRole).isValid());

  // A cell that was empty names its loaded text as empty.
  const QModelIndex empty = model->index(30, 1);
  model->setData(empty, QStringLiteral(u"追加"), Qt::EditRole);
  QCOMPARE(model->data(empty, Qt::ToolTipRole).toString(), QStringLiteral(u"読み込み時: （空欄）"));

  // A character without a Shift-JIS form is kept as typed and printed so: nothing more is said.
  name->setText(QStringLiteral(u"\U00020BB7野　太郎"));  // 𠮷
  QCOMPARE(name->toolTip(), QStringLiteral(u"読み込み時: 山田　太郎"));
  QCOMPARE(loaded.window->Document().FieldText(Field::PatientName), "𠮷野　太郎");
  name->setText(QStringLiteral(u"山田　太郎"));
  QCOMPARE(name->toolTip(), QString());
}

// What a tooltip shows: QToolTip renders the text as HTML when Qt::mightBeRichText says so.
QString ShownTip(const QString& tip) {
  QTextDocument shown;
  if (Qt::mightBeRichText(tip))
    shown.setHtml(tip);
  else
    shown.setPlainText(tip);
  return shown.toPlainText();
}

// Replaces a text in one of the visit's Shift-JIS files.
bool ReplaceInFile(const VisitCopy& visit, const QString& name, const QString& from,
                   const QString& to) {
  QByteArray bytes = visit.Read(name);
  const QByteArray old =
      QByteArray::fromStdString(std::string(meisaisho::ToCp932Lossy(from.toStdString()).Bytes()));
  if (!bytes.contains(old)) return false;
  bytes.replace(old, QByteArray::fromStdString(
                         std::string(meisaisho::ToCp932Lossy(to.toStdString()).Bytes())));
  QFile file(visit.FilePath(name));
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A loaded text that looks like HTML shows in the tooltips as it stands, markup and line break
// included, in a field's, a cell's and the points check's.
void StatementEditsTest::hostTextsInTooltipsShowAsTheyStand() {
  VisitCopy visit(kExample);
  const QString name = QStringLiteral(u"<font size=7>山田</font>　&amp;太郎");
  const QString item = QStringLiteral(u"<b>療養費</b>同意書交付料");
  QVERIFY(ReplaceInFile(visit, QStringLiteral("meisai.txt"), QStringLiteral(u"山田　太郎"), name));
  QVERIFY(ReplaceInFile(visit, QStringLiteral("meistemp"), QStringLiteral(u"療養費同意書交付料"),
                        item));
  LoadedWindow loaded(visit.Path());
  auto* nameBox = loaded.Find<QLineEdit>(form::kPatientNameEdit);
  QCOMPARE(nameBox->text(), name);
  nameBox->setText(QStringLiteral(u"山田　次郎"));
  QCOMPARE(ShownTip(nameBox->toolTip()), QStringLiteral(u"読み込み時: ") + name);
  nameBox->setText(QStringLiteral(u"\U00020BB7野　太郎"));
  QCOMPARE(ShownTip(nameBox->toolTip()), QStringLiteral(u"読み込み時: ") + name);

  StatementModel* model = loaded.Model();
  const QModelIndex itemCell = model->index(25, 1);
  QCOMPARE(model->data(itemCell, Qt::DisplayRole).toString(), item);
  model->setData(model->index(25, 3), QStringLiteral(u"一回"), Qt::EditRole);  // not counted
  const QString note = ShownTip(loaded.Find<QLabel>("pointsCheck")->toolTip());
  QVERIFY2(note.contains(QStringLiteral(u"26 行目 ") + item), qPrintable(note));
  model->setData(itemCell, QStringLiteral(u"同意書"), Qt::EditRole);
  QCOMPARE(ShownTip(model->data(itemCell, Qt::ToolTipRole).toString()),
           QStringLiteral(u"読み込み時: ") + item);
}

void StatementEditsTest::editsAreUndoneAndRedoneOneStepEach_data() {
  QTest::addColumn<QString>("edit");
  QTest::newRow("a field typed into, key by key") << "field";
  QTest::newRow("a grid cell") << "cell";
  QTest::newRow("the remarks choice with the billed amount it sets") << "remarks";
}

// Each committed edit is one step: undone, the document, the widgets and the marks are as before
// it; redone, as after it.
void StatementEditsTest::editsAreUndoneAndRedoneOneStepEach() {
  QFETCH(QString, edit);
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  QUndoStack* history = loaded.window->History();
  QCOMPARE(history->count(), 0);  // the load is no edit
  auto* name = loaded.Find<QLineEdit>(form::kPatientNameEdit);
  auto* billed = loaded.Find<QLineEdit>(form::kBilledAmountEdit);
  auto* combo = loaded.Find<QComboBox>(form::kRemarksSelector);
  StatementModel* model = loaded.Model();
  const QModelIndex cell = model->index(0, 2);

  // What the edit shows, as the window and the document hold it.
  auto state = [&] {
    return QStringList{name->text(),
                       billed->text(),
                       combo->currentText(),
                       model->data(cell, Qt::DisplayRole).toString(),
                       QString::fromStdString(loaded.window->Cell(2, 0)),  // ASCII digits
                       name->toolTip(),
                       model->data(cell, Qt::ToolTipRole).toString()};
  };
  const QStringList before = state();
  if (edit == "field") {
    name->setFocus();
    name->end(false);
    TypeText(name, QStringLiteral(u"様"));
    TypeText(name, QStringLiteral(u"方"));
  } else if (edit == "cell") {
    model->setData(cell, QStringLiteral("80"), Qt::EditRole);
  } else {
    combo->setCurrentIndex(1);  // インフルエンザ予防接種　3700円
    QCOMPARE(billed->text(), QStringLiteral(u"11610 円"));
  }
  const QStringList after = state();
  QVERIFY(after != before);
  QCOMPARE(history->count(), 1);

  history->undo();
  QCOMPARE(state(), before);
  QCOMPARE(QString::fromStdString(loaded.window->FieldText(meisaisho::Field::PatientName)),
           QString::fromStdString(
               loaded.window->Document().LoadedFieldText(meisaisho::Field::PatientName)));
  history->redo();
  QCOMPARE(state(), after);
  history->undo();
  QCOMPARE(state(), before);
}

// Ctrl+Z and Ctrl+Y reach the window's history even from a text box, which has an undo of its
// own.
void StatementEditsTest::theKeysUndoTheWindowsStepsWhileATextBoxHasFocus() {
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  StatementModel* model = loaded.Model();
  model->setData(model->index(0, 2), QStringLiteral("80"), Qt::EditRole);  // a step in the grid
  auto* name = loaded.Find<QLineEdit>(form::kPatientNameEdit);
  name->setFocus();
  QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(model->data(model->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("73"));
  QCOMPARE(name->text(), QStringLiteral(u"山田　太郎"));
  QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(model->data(model->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("80"));
  QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // nothing to redo
  QCOMPARE(model->data(model->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("80"));
  QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // redoes
  QCOMPARE(model->data(model->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("80"));
}

void StatementEditsTest::theKeysInTheBoxTypedIntoMoveTheWindowsHistory_data() {
  QTest::addColumn<QString>("box");
  QTest::newRow("a field") << "field";
  QTest::newRow("the remarks") << "remarks";
}

// Ctrl+Z and Ctrl+Y in the very box just typed into move the window's history, never the box's
// own undo, which would leave the history and the box telling different stories.
void StatementEditsTest::theKeysInTheBoxTypedIntoMoveTheWindowsHistory() {
  QFETCH(QString, box);
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  QUndoStack* history = loaded.window->History();
  const bool remarks = box == "remarks";
  const Field field = remarks ? Field::Remarks : Field::PatientName;
  QLineEdit* edit = remarks ? loaded.Find<QComboBox>(form::kRemarksSelector)->lineEdit()
                            : loaded.Find<QLineEdit>(form::kPatientNameEdit);
  QVERIFY(edit != nullptr);
  const QString before = edit->text();
  edit->setFocus();
  edit->end(false);
  TypeText(edit, QStringLiteral(u"様"));
  const QString typed = edit->text();
  QCOMPARE(typed, before + u"様"_qs);
  QCOMPARE(history->index(), 1);

  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(edit->text(), before);
  QCOMPARE(QString::fromStdString(loaded.window->FieldText(field)), before);
  QCOMPARE(history->count(), 1);
  QCOMPARE(history->index(), 0);

  QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(edit->text(), typed);
  QCOMPARE(QString::fromStdString(loaded.window->FieldText(field)), typed);
  QCOMPARE(history->count(), 1);
  QCOMPARE(history->index(), 1);
}

// Typing joins the step of the same field's typing just before it, but never one from before an
// undo or a redo; typing that ends where it began leaves no step.
void StatementEditsTest::typingAfterAnUndoOrRedoIsAStepOfItsOwn() {
  LoadedWindow loaded(kExample);
  QVERIFY(ShowActive(loaded.window.get()));
  QUndoStack* history = loaded.window->History();
  auto* name = loaded.Find<QLineEdit>(form::kPatientNameEdit);
  auto* fax = loaded.Find<QLineEdit>(form::kClinicFaxEdit);
  auto typeAtEnd = [](QLineEdit* field, const QString& text) {
    field->setFocus();
    field->end(false);
    TypeText(field, text);
  };
  typeAtEnd(name, QStringLiteral("X"));
  typeAtEnd(fax, QStringLiteral("F"));
  history->undo();  // the fax
  typeAtEnd(name, QStringLiteral("Y"));
  QCOMPARE(name->text(), QStringLiteral(u"山田　太郎XY"));
  QCOMPARE(history->count(), 2);
  history->undo();
  QCOMPARE(name->text(), QStringLiteral(u"山田　太郎X"));

  history->redo();
  typeAtEnd(name, QStringLiteral("Z"));  // after a redo
  history->undo();
  QCOMPARE(name->text(), QStringLiteral(u"山田　太郎XY"));

  // Typing a letter and taking it back again is no edit.
  const int steps = history->index();
  typeAtEnd(fax, QStringLiteral("Q"));
  QCOMPARE(history->index(), steps + 1);
  QTest::keyClick(fax, Qt::Key_Backspace);
  QCOMPARE(history->index(), steps);
  QCOMPARE(history->count(), steps);
}

void StatementEditsTest::reloadingReadsTheHostFilesAgainAfterAskingWhenThereAreEdits_data() {
  QTest::addColumn<QString>("edit");
  QTest::addColumn<bool>("answer");
  QTest::addColumn<bool>("asked");
  QTest::addColumn<bool>("reloaded");
  QTest::newRow("no edits") << "none" << false << false << true;
  QTest::newRow("an edit undone is no edit") << "undone" << false << false << true;
  QTest::newRow("edits, the user agrees") << "field and cell" << true << true << true;
  QTest::newRow("edits, the user declines") << "field and cell" << false << true << false;
  QTest::newRow("a cell still being typed, the user declines")
      << "open editor" << false << true << false;
  QTest::newRow("a printer ticked, the user declines") << "printer" << false << true << false;
}

// 読み直し (F5) reads the host files as they stand now into a window exactly like a new start's,
// with no marks and no history, and an "auto" start does not print again. Edits, a cell still
// being typed among them, are lost only after the user has agreed.
void StatementEditsTest::reloadingReadsTheHostFilesAgainAfterAskingWhenThereAreEdits() {
  QFETCH(QString, edit);
  QFETCH(bool, answer);
  QFETCH(bool, asked);
  QFETCH(bool, reloaded);
  VisitCopy visit(kFixtures + "/visits/long_statement");
  LoadedWindow loaded(visit.Path(), "auto");
  QCOMPARE(loaded.previews, 1);
  QVERIFY(ShowActive(loaded.window.get()));
  StatementModel* model = loaded.Model();
  auto* name = loaded.Find<QLineEdit>(form::kPatientNameEdit);
  if (edit == "undone" || edit == "field and cell") {
    name->setText(QStringLiteral(u"訂正"));
    model->setData(model->index(0, 2), QStringLiteral("1"), Qt::EditRole);
    if (edit == "undone") {
      loaded.window->History()->undo();
      loaded.window->History()->undo();
    }
  } else if (edit == "printer") {
    loaded.Find<QListWidget>(form::kPrinterList)->item(0)->setCheckState(Qt::Checked);
  } else if (edit == "open editor") {
    StatementGrid* grid = loaded.Grid();
    grid->setFocus();
    grid->setCurrentIndex(model->index(0, 2));
    grid->edit(grid->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor != nullptr);
    editor->setText(QStringLiteral("999"));
  }
  const int stepsBefore = loaded.window->History()->count();
  const QString nameBefore = name->text();
  const QString pointsBefore = model->data(model->index(0, 2), Qt::DisplayRole).toString();

  // The billing system has settled the visit again, as a shorter statement.
  VisitCopy settled(kFixtures + "/visits/first_visit");
  for (const QString& file : {QStringLiteral("meisai.txt"), QStringLiteral("meistemp")}) {
    QVERIFY(QFile::remove(visit.FilePath(file)));
    QVERIFY(QFile::copy(settled.FilePath(file), visit.FilePath(file)));
  }
  loaded.boxes.boxes.clear();
  loaded.boxes.Answer = answer;
  QTest::keyClick(loaded.window.get(), Qt::Key_F5);

  const bool wasAsked = !loaded.boxes.boxes.empty() && loaded.boxes.boxes.front().Question &&
                        loaded.boxes.boxes.front().Text.contains(QStringLiteral(u"失われます"));
  QCOMPARE(wasAsked, asked);
  QCOMPARE(loaded.previews, 1);
  // An open preview closes first: it would print the new visit under the old one's picture.
  QCOMPARE(loaded.reportCloses, reloaded ? 1 : 0);
  if (!reloaded) {
    QCOMPARE(loaded.boxes.boxes.size(), std::size_t{1});
    QCOMPARE(name->text(), nameBefore);
    // The edits stay, the cell still being typed committed as one more step.
    QCOMPARE(loaded.window->History()->count(), stepsBefore + (edit == "open editor" ? 1 : 0));
    if (edit == "open editor")
      QCOMPARE(model->data(model->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("999"));
    else
      QCOMPARE(model->data(model->index(0, 2), Qt::DisplayRole).toString(), pointsBefore);
    if (edit == "printer") QCOMPARE(loaded.window->FirstCheckedPrinterEntry(), 0);
    return;
  }

  LoadedWindow fresh(visit.Path());
  QStringList shown = loaded.boxes.Texts();
  if (asked) shown.removeFirst();
  QCOMPARE(shown, fresh.boxes.Texts());
  QCOMPARE(loaded.window->Document().Messages(), fresh.window->Document().Messages());
  for (int field = 0; field < meisaisho::kFieldCount; ++field) {
    const auto which = static_cast<Field>(field);
    QCOMPARE(loaded.window->FieldString(which), fresh.window->FieldString(which));
    QCOMPARE(loaded.window->FieldText(which), fresh.window->FieldText(which));
  }
  QCOMPARE(model->GridRowCount(), fresh.Model()->GridRowCount());
  for (int row = 0; row < model->GridRowCount(); ++row) {
    for (int column = 0; column < 4; ++column)
      QCOMPARE(model->Cell(column, row), fresh.Model()->Cell(column, row));
  }
  QCOMPARE(model->StatementEnd(), fresh.Model()->StatementEnd());
  QCOMPARE(loaded.window->PrinterEntryCount(), fresh.window->PrinterEntryCount());
  QCOMPARE(loaded.window->Document().HasEdits(), false);
  QCOMPARE(name->toolTip(), QString());
  QVERIFY(!model->data(model->index(0, 2), Qt::ToolTipRole).isValid());
  QCOMPARE(loaded.window->History()->count(), 0);
  QCOMPARE(loaded.Find<QLabel>("pointsCheck")->text(), fresh.Find<QLabel>("pointsCheck")->text());
}

// Started before the billing system had written meistemp, the window shows what it could read;
// once the file is there, 読み直し loads the whole visit as a new start would.
void StatementEditsTest::reloadingCompletesALoadThatFoundAFileMissing() {
  VisitCopy visit(kExample);
  VisitCopy complete(kExample);
  visit.Remove(QStringLiteral("meistemp"));
  LoadedWindow loaded(visit.Path());
  QVERIFY(!loaded.window->LoadComplete());
  QVERIFY(ShowActive(loaded.window.get()));
  QVERIFY(QFile::copy(complete.FilePath("meistemp"), visit.FilePath("meistemp")));
  loaded.boxes.boxes.clear();
  QTest::keyClick(loaded.window.get(), Qt::Key_F5);
  QVERIFY(loaded.window->LoadComplete());
  LoadedWindow fresh(visit.Path());
  QCOMPARE(loaded.boxes.Texts(), fresh.boxes.Texts());  // no question: nothing was edited
  QCOMPARE(loaded.Model()->StatementEnd(), fresh.Model()->StatementEnd());
  for (int row = 0; row < fresh.Model()->GridRowCount(); ++row) {
    for (int column = 0; column < 4; ++column)
      QCOMPARE(loaded.Model()->Cell(column, row), fresh.Model()->Cell(column, row));
  }
  QCOMPARE(loaded.Find<QLabel>("pointsCheck")->text(), fresh.Find<QLabel>("pointsCheck")->text());
}

// 読み直し reads on a thread of its own: meanwhile the window stands as it was, greyed, says that
// it is reading and starts nothing else; once read, it shows the files and what their load said.
void StatementEditsTest::reloadingReadsAwayFromTheWindowWhichWaitsGreyed() {
  VisitCopy visit(kFixtures + "/visits/long_statement");
  LoadedWindow loaded(visit.Path());
  QVERIFY(ShowActive(loaded.window.get()));
  auto* name = loaded.Find<QLineEdit>(form::kPatientNameEdit);
  auto* status = loaded.Find<QLabel>("pointsCheck");
  const QString nameBefore = name->text();
  VisitCopy settled(kFixtures + "/visits/first_visit");
  for (const QString& file : {QStringLiteral("meisai.txt"), QStringLiteral("meistemp")}) {
    QVERIFY(QFile::remove(visit.FilePath(file)));
    QVERIFY(QFile::copy(settled.FilePath(file), visit.FilePath(file)));
  }
  loaded.holdReading = true;
  loaded.boxes.boxes.clear();
  QTest::keyClick(loaded.window.get(), Qt::Key_F5);

  QCOMPARE(loaded.heldReading.size(), std::size_t{1});
  QVERIFY(loaded.window->Reading());
  QVERIFY(!loaded.window->isEnabled());
  QCOMPARE(status->text(), QStringLiteral(u"請求システムのファイルを読み直しています…"));
  QCOMPARE(name->text(), nameBefore);
  QTest::keyClick(loaded.window.get(), Qt::Key_F5);
  QTest::keyClick(loaded.window.get(), Qt::Key_P, Qt::ControlModifier);
  loaded.window->Reload();
  QCOMPARE(loaded.heldReading.size(), std::size_t{1});
  QCOMPARE(loaded.previews, 0);

  // The files are read away from the window's thread; the window learns of it only afterwards.
  std::thread reading(loaded.heldReading[0].first);
  reading.join();
  QCOMPARE(name->text(), nameBefore);
  QVERIFY(loaded.boxes.boxes.empty());
  loaded.heldReading[0].second();

  QVERIFY(!loaded.window->Reading());
  QVERIFY(loaded.window->isEnabled());
  LoadedWindow fresh(visit.Path());
  QVERIFY(!fresh.boxes.boxes.empty());
  QCOMPARE(loaded.boxes.Texts(), fresh.boxes.Texts());
  QCOMPARE(name->text(), fresh.Text(form::kPatientNameEdit));
  QCOMPARE(loaded.Model()->StatementEnd(), fresh.Model()->StatementEnd());
  QCOMPARE(status->text(), fresh.Find<QLabel>("pointsCheck")->text());
  QCOMPARE(loaded.window->History()->count(), 0);
}

// A character Shift-JIS lacks is kept as typed, through undo and redo, and printed as typed; only a
// clinic text, which "設定保存" writes to the Shift-JIS settings file, carries a note.
void StatementEditsTest::aCharacterShiftJisLacksIsKeptAsTyped() {
  LoadedWindow loaded(kExample);
  auto* name = loaded.Find<QLineEdit>(form::kPatientNameEdit);
  const QString typed = QStringLiteral(u"\U00020BB7野　太郎");  // 𠮷
  name->setText(typed);
  QUndoStack* history = loaded.window->History();
  history->undo();
  QCOMPARE(name->text(), QStringLiteral(u"山田　太郎"));
  QCOMPARE(name->toolTip(), QString());
  history->redo();
  QCOMPARE(name->text(), typed);
  QCOMPARE(loaded.window->FieldText(Field::PatientName), typed.toStdString());
  QVERIFY2(!name->toolTip().contains(meisaisho::SettingsFileCharacterTip()),
           qPrintable(name->toolTip()));

  auto* clinic = loaded.Find<QLineEdit>(form::kClinicNameEdit);
  clinic->setText(clinic->text() + QStringLiteral(u"\U0001F3E5"));  // 🏥
  QVERIFY2(clinic->toolTip().endsWith(meisaisho::SettingsFileCharacterTip()),
           qPrintable(clinic->toolTip()));
  history->undo();
  QVERIFY2(!clinic->toolTip().contains(meisaisho::SettingsFileCharacterTip()),
           qPrintable(clinic->toolTip()));
}

QTEST_MAIN(StatementEditsTest)
#include "statement_edits_test.moc"
