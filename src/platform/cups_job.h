#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace meisaisho {

// A request, made on another thread, to give a job up as at its deadline: a person who will not
// wait any longer.
class CupsCancel {
 public:
  void Request() { std::atomic_ref<int>(flag_).store(1); }
  bool Requested() const { return std::atomic_ref<int>(flag_).load() != 0; }
  // libcups looks at the flag itself while it connects.
  int* Flag() { return &flag_; }

 private:
  alignas(std::atomic_ref<int>::required_alignment) mutable int flag_ = 0;
};

// One print job as the print server is asked to take it.
struct CupsJobRequest {
  std::string Queue;  // empty: the print server's default destination
  std::string Title;  // the job's name, as the queue lists it
  std::string Media;  // the paper, by its standard name ("jis_b5_182x257mm")
  // How long the server may take, from the first connection to its answer to the last byte.
  std::chrono::milliseconds Timeout{30000};
  CupsCancel* Cancel = nullptr;  // none: only the deadline ends the wait
};

// What the print server made of a job. Only Accepted means that the server holds the whole
// document under a job number; a held or stopped queue that accepted it counts.
struct CupsJobResult {
  enum class Outcome {
    Accepted,
    NoSuchQueue,
    NoServer,
    Refused,
    TimedOut,
    ConnectionLost,
    Cancelled
  };
  Outcome Result = Outcome::NoServer;
  std::string Queue;   // the queue asked (the default resolved)
  int JobId = 0;       // the server's job number once accepted
  std::string Reason;  // the print server's own words when not accepted

  explicit operator bool() const { return Result == Outcome::Accepted; }
};

// How long the print server may take to answer: 30 s, or the seconds that the environment's
// MEISAISHO_PRINT_TIMEOUT gives.
std::chrono::milliseconds PrintServerTimeout();
// How long the list of printers may take: at most 5 s, less when PrintServerTimeout is shorter.
// Every start and every dump asks for it before anything is shown.
std::chrono::milliseconds PrinterListTimeout();

// The print server's destinations, in its order, and its default one.
struct CupsPrinterList {
  bool Answered = false;  // false: no server, or none that answered in time
  bool TimedOut = false;
  bool Unreachable = false;        // no print server took the connection, or none gave an answer
  std::vector<std::string> Names;  // "queue" or "queue/instance"
  std::string Default;             // empty: no default destination
};

// Asks the print server for its destinations, waiting no longer than the timeout, where a server
// that accepted the connection and then stopped answering would otherwise be waited for forever.
CupsPrinterList ListCupsPrinters(std::chrono::milliseconds timeout);

// Hands a PDF document to the print server as one job of one copy and checks the server's answer
// to each step, all on a connection of its own whose every wait ends at the deadline. A job created
// but not completed is cancelled again. Blocks the calling thread until the server has answered,
// the timeout has passed or the request's Cancel is set; a server that goes away while the
// document is sent is an answer too, never a signal that ends the program.
CupsJobResult SubmitPdfJob(const CupsJobRequest& request, std::string_view pdf);

}  // namespace meisaisho
