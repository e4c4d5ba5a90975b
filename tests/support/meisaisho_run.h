#pragma once

#include <filesystem>
#include <string>

#include "support/command_run.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace meisaisho::testing {

// What a run of the built program gave: its exit status, standard output and standard error.
struct Outcome {
  int ExitCode = -1;
  std::string Out;
  std::string Errors;
};

// Runs the built meisaisho (MEISAISHO_BINARY) with the arguments (and any shell redirection) on a
// machine without printers and without a screen, its environment's assignments first ("NAME=value
// ..."). The archive of issued statements is an empty folder of the run's own unless the
// environment names another XDG_DATA_HOME.
inline Outcome Meisaisho(const std::string& arguments, const std::string& environment = {}) {
  static const TemporaryFolder runtime;  // Qt's runtime folder, so it warns of nothing
  const TemporaryFolder scratch;
  const std::filesystem::path errors = scratch / "stderr";
  Outcome run;
  const auto shell = RunShell(
      "export CUPS_SERVER=/nonexistent/cups.sock QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" +
      Quoted(runtime.Path().string()) + " XDG_DATA_HOME=" + Quoted((scratch / "data").string()) +
      " " + environment + "; " + Quoted(std::string(MEISAISHO_BINARY)) + " " + arguments + " 2>" +
      Quoted(errors.string()));
  run.ExitCode = shell.ExitCode;
  run.Out = shell.Out;
  run.Errors = FileText(errors);
  return run;
}

}  // namespace meisaisho::testing
