#pragma once

#include "app/command_line.h"

namespace meisaisho {

// The statement window on the command line's folder, or on the one the user chooses in the folder
// dialog (--choose-folder), once main has checked the command line, the folder and that there is a
// screen. Returns the program's exit status when the window closes, or at once when the folder
// dialog is cancelled.
int RunWindow(int argc, char** argv, const CommandLine& command);

}  // namespace meisaisho
