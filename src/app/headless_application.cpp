#include "app/headless_application.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

#include "platform/fonts.h"

namespace meisaisho {

namespace {

// Qt keeps a reference to the count for the application's life, which outlasts the caller's.
int applicationArgc = 0;

}  // namespace

void StartHeadlessApplication(int argc, char** argv, HeadlessWork work) {
  applicationArgc = argc;
  if (work == HeadlessWork::Text) {
    // Made on the heap and never deleted, like the GUI application below.
    new QCoreApplication(applicationArgc, argv);
    return;
  }
  // Pages drawn need Qt's font database, which needs a platform; none draws on a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  new QGuiApplication(applicationArgc, argv);
  InstallFontSubstitutions();
}

void EndHeadless(int status) {
  // Output that did not get out now is lost either way: exit() would not report it either.
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(status);
}

}  // namespace meisaisho
