#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "visit/visit_document.h"

namespace meisaisho {

// The clinic settings file, kept beside the host's files in the folder the program runs in.
inline constexpr const char* kClinicSettingsFile = "dorvex.ini";

// Whether "設定保存" wrote the file, and when it did not, why, to be said.
struct SettingsWrite {
  bool Written = false;
  std::string Problem;
};

// Saves the clinic data and the first ticked printer ("設定保存"): "prindex=-1" and an empty
// "prname=" when no printer is ticked, which reads back as the default printer. The file is
// replaced whole or not at all (WriteFileAtomically: its mode and owner kept, a symbolic link
// followed to the shared file it names): a text that Shift-JIS cannot hold, or a file that cannot
// be written, is the problem returned and the old file stays. Only in a folder that takes no new
// file is a writable file rewritten in place.
SettingsWrite WriteClinicSettings(const VisitDocument& document, const std::filesystem::path& file);

// Whether the field is one of the clinic's texts that "設定保存" writes to the file.
bool IsSavedInSettingsFile(Field field);
// Whether the file can hold the text: every character has a Shift-JIS form.
bool FitsSettingsFile(std::string_view text);

// Why a settings file of these bytes may not hold what was saved, naming the file and what to do;
// empty when it is whole Shift-JIS text. Its texts are shown as read all the same.
std::string SettingsFileNotice(std::string_view fileBytes);
// How to read the file's texts: UTF-8 when the file is plainly UTF-8, else Shift-JIS.
SettingsEncoding SettingsFileEncoding(std::string_view fileBytes);

// The message when the file cannot be written.
inline constexpr const char* kSettingsNotWritableMessage = "dorvex.iniに書き込めません";

}  // namespace meisaisho
