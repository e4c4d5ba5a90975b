#pragma once

namespace meisaisho {

// The program's exit statuses, as --help and the manual page list them.
inline constexpr int kExitComplete = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitLoadEnded = 3;
inline constexpr int kExitNotWritten = 4;
inline constexpr int kExitNotPrinted = 5;
inline constexpr int kExitArchiveUnreadable = 6;

}  // namespace meisaisho
