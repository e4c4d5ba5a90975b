#include "app/window_program.h"

#include <dlfcn.h>
#include <unistd.h>

#include <system_error>

#include "app/exit_codes.h"

namespace meisaisho {
namespace {

// Where the package installs the module for the program at `self`. The private folder counts from
// the installation's prefix, as written, not through a link.
std::filesystem::path InstalledWindowModule(const std::filesystem::path& self) {
  return (self.parent_path() / MEISAISHO_WINDOW_MODULE_FROM_BINDIR).lexically_normal();
}

}  // namespace

std::optional<std::filesystem::path> FindWindowModule(const std::filesystem::path& self) {
  for (const std::filesystem::path& candidate :
       {self.parent_path() / kWindowModuleName, InstalledWindowModule(self)}) {
    if (::access(candidate.c_str(), R_OK) == 0) return candidate;
  }
  return std::nullopt;
}

WindowRun RunWindowModule(int argc, char** argv) {
  std::error_code error;
  // The program's own file, whatever folder or link it was started through.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return {kExitNotStarted, "自分のプログラムの場所がわかりません（" + error.message() + "）"};
  const std::optional<std::filesystem::path> module = FindWindowModule(self);
  if (!module) {
    return {kExitNotStarted, "ウィンドウのモジュールが見つかりません（" +
                                 InstalledWindowModule(self).string() +
                                 "）。meisaisho をインストールし直して下さい"};
  }
  // Kept loaded to the end: the window's objects live until the program exits.
  void* const handle = ::dlopen(module->c_str(), RTLD_NOW | RTLD_LOCAL);
  void* const entry = handle != nullptr ? ::dlsym(handle, kWindowEntryName) : nullptr;
  if (entry == nullptr) {
    const char* const why = ::dlerror();
    return {kExitNotStarted, "ウィンドウのモジュール " + module->string() + " を読み込めません（" +
                                 (why != nullptr ? why : "") +
                                 "）。meisaisho をインストールし直して下さい"};
  }
  return {reinterpret_cast<decltype(&meisaisho_window_main)>(entry)(argc, argv), {}};
}

}  // namespace meisaisho
