#pragma once

#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// Paints the window once, prints the monotonic clock in nanoseconds, and ends the process at once:
// the start-up benchmark measures up to a painted window, not the program's teardown.
inline void ReportShownAndExit(QWidget& window) {
  window.repaint();
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  std::fflush(stdout);
  std::_Exit(0);
}
