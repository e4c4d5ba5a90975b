#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace meisaisho::testing {

// What a shell command printed on its standard output, and its exit status (-1 when it did not
// exit normally).
struct CommandRun {
  std::string Out;
  int ExitCode = -1;
};

// The text as one shell word.
inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline CommandRun RunShell(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    run.Out.append(buffer, got);
  const int status = pclose(pipe);
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace meisaisho::testing
