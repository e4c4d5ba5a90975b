#pragma once

#include <QString>
#include <filesystem>
#include <optional>

class QWidget;

namespace meisaisho {

// The title of the dialog that asks for the visit's work folder.
inline constexpr char16_t kChooseFolderTitle[] = u"診療明細書 - 受診の作業フォルダを選んで下さい";

// Where the folder chosen last is kept: QSettings of this organization and application, so
// $XDG_CONFIG_HOME/meisaisho/meisaisho.conf (~/.config/... without it), under this key.
inline constexpr char16_t kSettingsOrganization[] = u"meisaisho";
inline constexpr char16_t kSettingsApplication[] = u"meisaisho";
inline constexpr char16_t kLastFolderKey[] = u"LastVisitFolder";

// Started from the desktop's menu there are no host files in the current folder: asks for the
// visit's work folder in a folder dialog that opens at the folder chosen last (else the home
// folder) and remembers the choice. Returns the chosen folder, or nothing when the user
// cancelled.
std::optional<std::filesystem::path> ChooseVisitFolder(QWidget* parent = nullptr);

}  // namespace meisaisho
