#pragma once

namespace meisaisho {

// What a command that opens no window asks of Qt.
enum class HeadlessWork {
  Text,   // text on standard output (the dump): Qt's core alone, no platform, no fonts
  Pages,  // a page drawn in the statement's fonts (PDF, print, yearly summary): the GUI
          // application on the offscreen platform, with the fonts' substitutions
};

// Makes the one application object of a headless command, which lives until EndHeadless ends the
// process.
void StartHeadlessApplication(int argc, char** argv, HeadlessWork work);

// Ends the process with the command's exit status once everything it writes has been written:
// files closed and flushed to the disk, standard output checked. Flushes the standard streams and
// leaves the rest to the system, which frees memory and closes files anyway; the application's
// teardown (Qt's font database above all) would only cost time.
[[noreturn]] void EndHeadless(int status);

}  // namespace meisaisho
