// The folder dialog of a start from the desktop's menu, on the offscreen platform: its Japanese
// title and buttons, the window loading the chosen folder as a start there, cancel, and the
// folder remembered for the next start.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <string>
#include <vector>

#include "app/folder_choice.h"
#include "platform/qt_translations.h"
#include "support/dialogs.h"
#include "support/fake_printer_system.h"
#include "support/recording_message_boxes.h"
#include "support/visit_copy.h"
#include "support/window_under_test.h"
#include "window/statement_model.h"
#include "window/statement_window.h"

using meisaisho::ChooseVisitFolder;
using meisaisho::Field;
using meisaisho::StatementWindow;
using meisaisho::testing::AnswerWhenShown;
using meisaisho::testing::FakePrinterSystem;
using meisaisho::testing::RecordingMessageBoxes;
using meisaisho::testing::VisitCopy;

namespace {

const QString kExample = QStringLiteral(MEISAISHO_EXAMPLE_DIR);

// What the dialog showed, and the answer given to it.
struct DialogSeen {
  bool shown = false;
  QString title;
  QString startFolder;
  QStringList buttons;
  QString firstColumn;  // the heading of the folder list's first column
};

// Answers the folder dialog once it shows: chooses the folder, or cancels when it is empty.
DialogSeen* AnswerFolderDialog(const QString& folder) {
  auto* seen = new DialogSeen;
  AnswerWhenShown<QFileDialog>([seen, folder](QFileDialog* dialog) {
    seen->shown = true;
    seen->title = dialog->windowTitle();
    seen->startFolder = dialog->directory().absolutePath();
    if (auto* list = dialog->findChild<QTreeView*>(); list != nullptr && list->model() != nullptr)
      seen->firstColumn = list->model()->headerData(0, Qt::Horizontal).toString();
    auto* box = dialog->findChild<QDialogButtonBox*>();
    for (QAbstractButton* button : box->buttons())
      seen->buttons << button->text();
    QAbstractButton* open = box->button(QDialogButtonBox::Open);
    if (!folder.isEmpty()) dialog->setDirectory(folder);
    // Cancel also when the open button cannot be pressed, so the dialog never stays open.
    if (folder.isEmpty() || open == nullptr || !open->isEnabled()) {
      box->button(QDialogButtonBox::Cancel)->click();
    } else {
      open->click();
    }
  });
  return seen;
}

// A window loaded from the folder the services name, with what it showed.
struct LoadedWindow : meisaisho::testing::WindowUnderTest<FakePrinterSystem> {
  explicit LoadedWindow(const std::filesystem::path& folder)
      : WindowUnderTest(FakePrinterSystem({"PrinterA", "PrinterB"}, "PrinterB")) {
    Load(
        folder, {}, [] {}, [] {});
  }

  // Every field, printer entry, grid cell and message, in one list to compare.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (int field = 0; field < meisaisho::kFieldCount; ++field)
      shown.push_back(window->FieldText(static_cast<Field>(field)));
    for (int entry = 0; entry < window->PrinterEntryCount(); ++entry)
      shown.push_back(window->PrinterEntry(entry));
    for (int row = 0; row < window->Statement()->GridRowCount(); ++row) {
      for (int column = 0; column < meisaisho::VisitDocument::kColumnCount; ++column)
        shown.push_back(window->Statement()->Cell(column, row).toStdString());
    }
    for (const QString& text : boxes.Texts())
      shown.push_back(text.toStdString());
    return shown;
  }
};

QString RememberedFolder() {
  return QSettings(QString::fromUtf16(meisaisho::kSettingsOrganization),
                   QString::fromUtf16(meisaisho::kSettingsApplication))
      .value(QString::fromUtf16(meisaisho::kLastFolderKey))
      .toString();
}

}  // namespace

class FolderChoiceTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt's Japanese texts, as the program installs them at its start.
  void initTestCase() { meisaisho::InstallQtJapanese(*QCoreApplication::instance()); }
  void aChosenFolderLoadsAsAStartThere();
  void cancelChoosesNothingAndKeepsTheLastFolder();
  void theDialogOpensAtTheFolderChosenLast();
};

// The dialog is Japanese; the window on the chosen folder shows what a start in that folder
// shows, and its settings save writes into that folder.
void FolderChoiceTest::aChosenFolderLoadsAsAStartThere() {
  VisitCopy visit(kExample);
  std::unique_ptr<DialogSeen> seen(AnswerFolderDialog(visit.Path()));
  const std::optional<std::filesystem::path> chosen = ChooseVisitFolder();
  QVERIFY(seen->shown);
  QCOMPARE(seen->title, QString::fromUtf16(meisaisho::kChooseFolderTitle));
  QVERIFY(seen->title.contains(u"作業フォルダを選んで下さい"));
  QCOMPARE(seen->buttons, (QStringList{u"開く"_qs, u"キャンセル"_qs}));
  QCOMPARE(seen->firstColumn, u"名前"_qs);  // Qt's own texts, from qt6-translations-l10n
  QVERIFY(chosen.has_value());
  QCOMPARE(QString::fromStdString(chosen->string()), QDir(visit.Path()).absolutePath());

  // The billing system starts the program in the folder with no --dir.
  const QString before = QDir::currentPath();
  QVERIFY(QDir::setCurrent(visit.Path()));
  const LoadedWindow startedThere{std::filesystem::path(".")};
  QVERIFY(QDir::setCurrent(before));

  const LoadedWindow loaded(*chosen);
  QVERIFY(loaded.window->LoadComplete());
  QCOMPARE(loaded.Shown(), startedThere.Shown());
  QCOMPARE(loaded.window->FieldString(Field::PatientName),
           startedThere.window->FieldString(Field::PatientName));
  QVERIFY(!loaded.window->FieldString(Field::PatientName).isEmpty());

  QFile here(QDir(before).filePath("dorvex.ini"));
  const QByteArray hereBefore = here.open(QIODevice::ReadOnly) ? here.readAll() : "(missing)";
  here.close();
  loaded.window->SetFieldText(Field::ClinicName, "Clinic");
  loaded.window->SaveClinicSettings();
  QVERIFY(visit.Read("dorvex.ini").contains("clinic=Clinic\r\n"));
  QCOMPARE(here.open(QIODevice::ReadOnly) ? here.readAll() : "(missing)", hereBefore);
}

void FolderChoiceTest::cancelChoosesNothingAndKeepsTheLastFolder() {
  VisitCopy visit(kExample);
  std::unique_ptr<DialogSeen> first(AnswerFolderDialog(visit.Path()));
  QVERIFY(ChooseVisitFolder().has_value());
  const QString remembered = RememberedFolder();
  QCOMPARE(remembered, QDir(visit.Path()).absolutePath());

  std::unique_ptr<DialogSeen> cancelled(AnswerFolderDialog(QString()));
  QCOMPARE(ChooseVisitFolder(), std::nullopt);
  QVERIFY(cancelled->shown);
  QCOMPARE(RememberedFolder(), remembered);
}

// The choice lives in the user's configuration folder and outlives the dialog; a folder that
// has gone since leaves the dialog at the home folder.
void FolderChoiceTest::theDialogOpensAtTheFolderChosenLast() {
  auto visit = std::make_unique<VisitCopy>(kExample);
  const QString path = QDir(visit->Path()).absolutePath();
  std::unique_ptr<DialogSeen> first(AnswerFolderDialog(path));
  QVERIFY(ChooseVisitFolder().has_value());

  QFile stored(qEnvironmentVariable("XDG_CONFIG_HOME") + "/meisaisho/meisaisho.conf");
  QVERIFY(stored.open(QIODevice::ReadOnly));
  QVERIFY(stored.readAll().contains(QFile::encodeName(path)));

  std::unique_ptr<DialogSeen> second(AnswerFolderDialog(QString()));
  QCOMPARE(ChooseVisitFolder(), std::nullopt);
  QCOMPARE(second->startFolder, path);

  visit.reset();
  std::unique_ptr<DialogSeen> third(AnswerFolderDialog(QString()));
  QCOMPARE(ChooseVisitFolder(), std::nullopt);
  QCOMPARE(third->startFolder, QDir::homePath());
}

// The settings go to a configuration folder of the test's own, set before Qt first looks for it.
int main(int argc, char** argv) {
  QTemporaryDir config;
  if (!config.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  QApplication application(argc, argv);
  FolderChoiceTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "folder_choice_test.moc"
