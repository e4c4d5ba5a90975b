#include "app/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace meisaisho {

std::optional<std::filesystem::path> FindWindowProgram(const std::filesystem::path& self) {
  const std::filesystem::path folder = self.parent_path();
  // The private folder counts from the installation's prefix, as written, not through a link.
  for (const std::filesystem::path& candidate :
       {folder / kWindowProgramName,
        (folder / MEISAISHO_WINDOW_PROGRAM_FROM_BINDIR).lexically_normal()}) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

std::string RunWindowProgram(char** argv) {
  std::error_code error;
  // The program's own file, whatever folder or link it was started through.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "自分のプログラムの場所がわかりません（" + error.message() + "）";
  const std::optional<std::filesystem::path> program = FindWindowProgram(self);
  if (!program) {
    const std::filesystem::path installed =
        (self.parent_path() / MEISAISHO_WINDOW_PROGRAM_FROM_BINDIR).lexically_normal();
    return "ウィンドウのプログラムが見つかりません（" + installed.string() +
           "）。meisaisho をインストールし直して下さい";
  }
  // The same arguments, the first one included: Qt names the application after it.
  ::execv(program->c_str(), argv);
  return "ウィンドウのプログラム " + program->string() + " を起動できません（" +
         std::strerror(errno) + "）";
}

}  // namespace meisaisho
