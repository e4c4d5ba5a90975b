#pragma once

#include <string>

namespace meisaisho {

// What "meisaisho --help" prints: every command and option, the files and the exit statuses; in
// Japanese, the commands as they are typed; UTF-8.
std::string HelpText();

// What "meisaisho --version" prints: one line.
std::string VersionLine();

}  // namespace meisaisho
