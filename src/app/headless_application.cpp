#include "app/headless_application.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/fonts.h"

namespace meisaisho {

namespace {

// Qt keeps a reference to the count for the application's life, which outlasts the caller's.
int applicationArgc = 0;
QCoreApplication* application = nullptr;

}  // namespace

void StartHeadlessApplication(int argc, char** argv, HeadlessWork work) {
  applicationArgc = argc;
  if (work == HeadlessWork::Text) {
    application = new QCoreApplication(applicationArgc, argv);
    return;
  }
  // Pages drawn need Qt's font database, which needs a platform; none draws on a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  application = new QGuiApplication(applicationArgc, argv);
  InstallFontSubstitutions();
}

void EndHeadless(int status) {
  // Output that did not get out now is lost either way: exit() would not report it either.
  std::fflush(stdout);
  std::fflush(stderr);
#if defined(__SANITIZE_ADDRESS__)
  // A sanitized build tears everything down as a normal end would, so that the leak check at
  // exit() still sees whatever the command itself left behind.
  delete application;
  std::exit(status);
#else
  ::_exit(status);
#endif
}

}  // namespace meisaisho
