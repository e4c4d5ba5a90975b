#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/dump_json.h"
#include "shell/headless_window.h"
#include "shell/load_sequence.h"

namespace {

constexpr int kExitComplete = 0;
constexpr int kExitUsage = 2;
constexpr int kExitLoadEnded = 3;

int UsageError(const std::string& message) {
  std::fprintf(stderr, "meisaisho: %s (%s)\n", message.c_str(), meisaisho::kUsage);
  return kExitUsage;
}

int RunDump(const std::string& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return UsageError("no such folder: " + folder);
  }
  meisaisho::HeadlessWindow window;
  meisaisho::VisitState visit;
  const bool complete = meisaisho::RunLoadSequence(window, folder, visit);
  const std::string json = meisaisho::DumpJson(window, visit, complete);
  std::fwrite(json.data(), 1, json.size(), stdout);
  return complete ? kExitComplete : kExitLoadEnded;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const meisaisho::CommandLine command = meisaisho::ParseCommandLine(arguments);
  switch (command.RunMode) {
    case meisaisho::CommandLine::Mode::Dump: return RunDump(command.Folder);
    case meisaisho::CommandLine::Mode::UsageError: return UsageError(command.Error);
    case meisaisho::CommandLine::Mode::Window: break;
  }
  return UsageError("this build has no statement window; use --dump");
}
