#pragma once

#include <string>

namespace meisaisho {

// How each command is typed, one line each under "使い方:": what --help begins with, and what
// follows the reason of a usage error.
std::string UsageText();

// What "meisaisho --help" prints: every command and option, the files and the exit statuses; in
// Japanese, the commands as they are typed; UTF-8.
std::string HelpText();

// What "meisaisho --version" prints: one line.
std::string VersionLine();

}  // namespace meisaisho
