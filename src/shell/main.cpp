/*
 * Starts the program either as a Qt window or as a dump that runs the load without a screen and
 * prints JSON to stdout. The parsed command line picks the mode, and main falls back to the dump
 * when the window mode finds no display. RunDump reports through its exit code how far the load
 * got, while RunWindow returns 0 even after an exception, which it shows in a box.
 */
#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/message_boxes.h"
#include "platform/qt_printer_system.h"
#include "shell/command_line.h"
#include "shell/dump_json.h"
#include "shell/headless_window.h"
#include "shell/load_sequence.h"
#include "shell/main_window.h"

namespace {

constexpr int kExitComplete = 0;
constexpr int kExitUsage = 2;
// The JSON was still written, but the load did not run to its end.
constexpr int kExitLoadEnded = 3;

int UsageError(const std::string& message) {
  std::fprintf(stderr, "meisaisho: %s (%s)\n", message.c_str(), meisaisho::kUsage);
  return kExitUsage;
}

// The headless commands draw nothing on a screen; Qt still gives them the printers and fonts.
void UseNoScreen() {
  // Must run before the QGuiApplication is constructed, which picks its platform then. A platform
  // already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Whether Qt can open windows here: a platform chosen by hand, or a display to show them on.
bool HasScreen() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
         !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int RunDump(int argc, char** argv, const std::string& folder) {
  std::error_code error;
  // The error_code overload does not throw, so a path that cannot be examined is also answered as
  // a usage error, before Qt starts.
  if (!std::filesystem::is_directory(folder, error)) {
    return UsageError("no such folder: " + folder);
  }
  UseNoScreen();
  QGuiApplication application(argc, argv);
  meisaisho::QtPrinterSystem printers;
  meisaisho::HeadlessWindow window;
  meisaisho::VisitState visit;
  const bool complete = meisaisho::RunLoadSequence(window, printers, folder, visit);
  // Made even when the load ended early: the dump then holds what was loaded up to that point, and
  // `complete` tells the two cases apart.
  const std::string json = meisaisho::DumpJson(window, visit, complete);
  std::fwrite(json.data(), 1, json.size(), stdout);
  return complete ? kExitComplete : kExitLoadEnded;
}

int RunWindow(int argc, char** argv, const meisaisho::CommandLine& command) {
  QApplication application(argc, argv);
  meisaisho::InstallFontSubstitutions();
  // Declared outside the try so that the handler can still use it once the window and its services
  // are gone.
  meisaisho::QtMessageBoxes boxes;
  try {
    meisaisho::QtPrinterSystem printers;
    // The services hold plain pointers to the printers and boxes, so both are declared before the
    // window and outlive it.
    meisaisho::WindowServices services;
    services.Folder = command.Folder;
    services.Printers = &printers;
    services.Boxes = &boxes;
    services.FirstArgument = command.FirstArgument;
    meisaisho::TForm1 window(std::move(services));
    window.FormCreate();
    window.show();
    application.exec();
  } catch (const std::exception& error) {
    boxes.ShowError(nullptr, QStringLiteral(u"診療明細書"), QString::fromLocal8Bit(error.what()));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Skips argv[0], the program's name.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const meisaisho::CommandLine command = meisaisho::ParseCommandLine(arguments);
  switch (command.RunMode) {
    case meisaisho::CommandLine::Mode::Dump: return RunDump(argc, argv, command.Folder);
    case meisaisho::CommandLine::Mode::UsageError: return UsageError(command.Error);
    case meisaisho::CommandLine::Mode::Window: break;
  }
  if (!HasScreen()) {
    std::fprintf(stderr,
                 "meisaisho: 画面がないためウィンドウを開けません。読み込んだ内容を出力します\n");
    return RunDump(argc, argv, command.Folder);
  }
  return RunWindow(argc, argv, command);
}
