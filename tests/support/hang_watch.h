#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace meisaisho::testing {

// Ends the test program with a message naming what hung when it has not been let go within the
// limit: a call that blocks, such as an open() of a FIFO waiting for a writer, then fails its test
// within seconds instead of at ctest's timeout.
class HangWatch {
 public:
  explicit HangWatch(std::string what, std::chrono::seconds limit = std::chrono::seconds(5))
      : what_(std::move(what)), watcher_([this, limit] { Watch(limit); }) {}
  ~HangWatch() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    letGo_.notify_all();
    watcher_.join();
  }
  HangWatch(const HangWatch&) = delete;
  HangWatch& operator=(const HangWatch&) = delete;

 private:
  void Watch(std::chrono::seconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (letGo_.wait_for(lock, limit, [this] { return done_; })) return;
    std::fprintf(stderr, "HANGS: %s did not return within %lld s\n", what_.c_str(),
                 static_cast<long long>(limit.count()));
    std::fflush(stderr);
    std::_Exit(1);
  }

  std::string what_;
  std::mutex mutex_;
  std::condition_variable letGo_;
  bool done_ = false;
  std::thread watcher_;  // last: it watches once the rest stands
};

}  // namespace meisaisho::testing
