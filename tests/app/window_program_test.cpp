// The program's window on the offscreen platform, started as main starts it: on the folder given,
// at an "auto" start with its print preview first, and from the folder dialog, whose cancel ends
// the program with 0. Each run makes the application itself, as the program does, and is
// answered from the event loops it turns.
#include "app/window_program.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "report/statement_preview.h"
#include "statement/fields.h"
#include "window/statement_window.h"

namespace {

// What one run of the window showed, in the order it showed it.
struct Seen {
  QStringList shown;    // "box", "preview", "folder dialog", "window"
  QString patientName;  // the window's, as it was shown
};
Seen seen;
// Whether the folder dialog is cancelled or given this folder.
QString folderToChoose;

// Answers whatever the window shows, every 10 ms for up to 10 s: a message box is accepted (the
// machine has no printers), the preview and the folder dialog are answered, and the window,
// once shown, is noted and closed, which ends its application.
void AnswerWhatShows(int triesLeft = 1000) {
  QTimer::singleShot(10, [triesLeft] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!widget->isVisible()) continue;
      if (auto* box = qobject_cast<QMessageBox*>(widget)) {
        seen.shown << QStringLiteral("box");
        box->accept();
      } else if (auto* preview = qobject_cast<meisaisho::StatementPreview*>(widget)) {
        seen.shown << QStringLiteral("preview");
        preview->reject();
      } else if (auto* dialog = qobject_cast<QFileDialog*>(widget)) {
        seen.shown << QStringLiteral("folder dialog");
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QPushButton* open = buttons->button(QDialogButtonBox::Open);
        if (folderToChoose.isEmpty() || open == nullptr) {
          buttons->button(QDialogButtonBox::Cancel)->click();
        } else {
          dialog->setDirectory(folderToChoose);
          open->click();
        }
      } else if (auto* window = qobject_cast<meisaisho::StatementWindow*>(widget)) {
        seen.shown << QStringLiteral("window");
        seen.patientName =
            QString::fromStdString(window->Document().FieldText(meisaisho::Field::PatientName));
        window->close();
        return;
      } else {
        continue;
      }
      break;
    }
    if (triesLeft > 0) AnswerWhatShows(triesLeft - 1);
  });
}

// Runs the window on the command line as main would, answering it from the moment its
// application is made; the exit status.
int RunWindowOn(const std::vector<std::string>& arguments) {
  seen = {};
  const meisaisho::CommandLine command = meisaisho::ParseCommandLine(arguments);
  if (command.RunMode != meisaisho::CommandLine::Mode::Window) return -1;
  std::vector<std::string> owned{"meisaisho"};
  owned.insert(owned.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : owned)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  return meisaisho::RunWindow(static_cast<int>(owned.size()), argv.data(), command);
}

const std::string kExample = MEISAISHO_EXAMPLE_DIR;
const QString kExamplePatient = QStringLiteral(u"山田　太郎");

}  // namespace

// Called as each application is made, so that its event loops are answered from their start.
static void AnswerEachApplication() {
  AnswerWhatShows();
}
Q_COREAPP_STARTUP_FUNCTION(AnswerEachApplication)

class WindowProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The folder remembered by the dialog is the test's own.
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
  }

  // The window opens on the folder given, after the box saying there are no printers, and its
  // close ends the program with 0.
  void opensTheWindowOnTheFolderGiven() {
    QCOMPARE(RunWindowOn({"--dir", kExample}), 0);
    QCOMPARE(seen.shown, (QStringList{"box", "window"}));
    QCOMPARE(seen.patientName, kExamplePatient);
  }

  // "auto" opens the print preview before the window; a preview closed without printing leaves
  // the window open.
  void anAutoStartOpensThePreviewFirst() {
    QCOMPARE(RunWindowOn({"auto", "--dir", kExample}), 0);
    QCOMPARE(seen.shown, (QStringList{"box", "preview", "window"}));
    QCOMPARE(seen.patientName, kExamplePatient);
  }

  // --choose-folder asks for the folder first and loads the one chosen.
  void loadsTheFolderChosen() {
    folderToChoose = QString::fromStdString(kExample);
    const int status = RunWindowOn({"--choose-folder"});
    folderToChoose.clear();
    QCOMPARE(status, 0);
    QCOMPARE(seen.shown, (QStringList{"folder dialog", "box", "window"}));
    QCOMPARE(seen.patientName, kExamplePatient);
  }

  // A cancelled folder dialog ends the program with 0 and opens no window.
  void aCancelledFolderDialogOpensNoWindow() {
    QCOMPARE(RunWindowOn({"--choose-folder"}), 0);
    QCOMPARE(seen.shown, QStringList{"folder dialog"});
  }

 private:
  QTemporaryDir config_;
};

int main(int argc, char** argv) {
  WindowProgramTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_program_test.moc"
