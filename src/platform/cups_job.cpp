#include "platform/cups_job.h"

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/cups_library.h"

namespace meisaisho {
namespace {

using Clock = std::chrono::steady_clock;

// The whole job's deadline, checked each time libcups has waited a moment for the server.
struct Deadline {
  Clock::time_point At;
  bool Passed = false;
};

int KeepWaiting(http_t*, void* data) {
  auto* deadline = static_cast<Deadline*>(data);
  if (Clock::now() < deadline->At) return 1;
  deadline->Passed = true;
  return 0;
}

// A server that closes its socket while the document is being written raises SIGPIPE in the
// writing thread, whose default ends the program. Blocked here, the write fails with EPIPE, which
// libcups reports as an error; a SIGPIPE left pending is taken before the mask is restored.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
  }
  ~SigpipeBlocked() {
    const timespec now{0, 0};
    while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  SigpipeBlocked(const SigpipeBlocked&) = delete;
  SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

 private:
  sigset_t pipe_;
  sigset_t before_;
};

std::string LastErrorText(const CupsLibrary& cups) {
  const char* text = cups.LastErrorString();
  return text != nullptr ? text : "";
}

// noAnswer: the server gave no answer at all, whatever libcups's last status says.
CupsJobResult Failed(const CupsLibrary& cups, const Deadline& deadline, CupsJobResult result,
                     bool noAnswer = false) {
  if (deadline.Passed) {
    result.Result = CupsJobResult::Outcome::TimedOut;
  } else if (noAnswer) {
    result.Result = CupsJobResult::Outcome::ConnectionLost;
    result.Reason.clear();
    result.JobId = 0;
    return result;
  } else {
    switch (cups.LastError()) {
      case IPP_STATUS_ERROR_NOT_FOUND: result.Result = CupsJobResult::Outcome::NoSuchQueue; break;
      case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      case IPP_STATUS_ERROR_INTERNAL: result.Result = CupsJobResult::Outcome::NoServer; break;
      default: result.Result = CupsJobResult::Outcome::Refused; break;
    }
  }
  result.Reason = LastErrorText(cups);
  result.JobId = 0;
  return result;
}

// A connection to the print server whose every wait ends at the deadline.
std::unique_ptr<http_t, void (*)(http_t*)> Connect(const CupsLibrary& cups,
                                                   std::chrono::milliseconds timeout,
                                                   Deadline& deadline) {
  const int connectMs = static_cast<int>(std::max<long long>(1, timeout.count()));
  http_t* connection = cups.Connect(cups.Server(), cups.Port(), nullptr, AF_UNSPEC,
                                    cups.Encryption(), 1, connectMs, nullptr);
  // libcups asks again after each second of silence; the deadline decides.
  if (connection != nullptr)
    cups.SetTimeout(connection, std::min(1.0, timeout.count() / 1000.0), KeepWaiting, &deadline);
  return {connection, cups.Close};
}

// Only the successful statuses: libcups gives a negative one when no answer came at all.
bool Succeeded(ipp_status_t status) {
  return status >= IPP_STATUS_OK && status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

}  // namespace

std::chrono::milliseconds PrintServerTimeout() {
  const char* text = std::getenv("MEISAISHO_PRINT_TIMEOUT");
  if (text != nullptr) {
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (end != text && *end == '\0' && seconds > 0 && seconds <= 3600)
      return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
  }
  return std::chrono::seconds(30);
}

std::chrono::milliseconds PrinterListTimeout() {
  return std::min<std::chrono::milliseconds>(PrintServerTimeout(), std::chrono::seconds(5));
}

CupsPrinterList ListCupsPrinters(std::chrono::milliseconds timeout) {
  const SigpipeBlocked noSigpipe;
  Deadline deadline{Clock::now() + timeout};
  CupsPrinterList list;
  // Without libcups there is no print server to ask.
  const CupsLibrary* cups = LoadCups();
  if (cups == nullptr) return list;
  const auto connection = Connect(*cups, timeout, deadline);
  if (!connection) {
    list.TimedOut = deadline.Passed || Clock::now() >= deadline.At;
    list.Unreachable = !list.TimedOut;
    return list;
  }
  cups_dest_t* dests = nullptr;
  const int count = cups->GetDests(connection.get(), &dests);
  list.TimedOut = deadline.Passed;
  list.Answered = !deadline.Passed && (count > 0 || Succeeded(cups->LastError()));
  list.Unreachable = !list.Answered && !list.TimedOut;
  for (int i = 0; i < count; ++i) {
    std::string name = dests[i].name;
    if (dests[i].instance != nullptr) name += std::string("/") + dests[i].instance;
    if (dests[i].is_default) list.Default = name;
    list.Names.push_back(std::move(name));
  }
  cups->FreeDests(count, dests);
  return list;
}

CupsJobResult SubmitPdfJob(const CupsJobRequest& request, std::string_view pdf) {
  const SigpipeBlocked noSigpipe;
  Deadline deadline{Clock::now() + request.Timeout};
  CupsJobResult result;
  result.Queue = request.Queue;

  const CupsLibrary* cups = LoadCups();
  if (cups == nullptr) {
    result.Result = CupsJobResult::Outcome::NoServer;
    result.Reason = LoadCupsError();
    return result;
  }
  const auto connected = Connect(*cups, request.Timeout, deadline);
  if (!connected) {
    result.Result = CupsJobResult::Outcome::NoServer;
    result.Reason = LastErrorText(*cups);
    return result;
  }
  http_t* connection = connected.get();

  if (result.Queue.empty()) {
    const char* queue = cups->GetDefault(connection);
    if (queue == nullptr) {
      if (deadline.Passed) return Failed(*cups, deadline, result);
      result.Result = CupsJobResult::Outcome::NoSuchQueue;
      result.Reason = LastErrorText(*cups);
      return result;
    }
    result.Queue = queue;
  }

  cups_option_t* options = nullptr;
  int optionCount = 0;
  optionCount = cups->AddOption("media", request.Media.c_str(), optionCount, &options);
  optionCount = cups->AddOption("copies", "1", optionCount, &options);
  const int job = cups->CreateJob(connection, result.Queue.c_str(), request.Title.c_str(),
                                  optionCount, options);
  cups->FreeOptions(optionCount, options);
  if (job == 0) return Failed(*cups, deadline, result);

  auto cancelled = [&](const CupsJobResult& failure) {
    // Best effort: a job that never got its whole document must not print a part of it.
    cups->CancelJob(connection, result.Queue.c_str(), job, 0);
    return failure;
  };
  if (cups->StartDocument(connection, result.Queue.c_str(), job, request.Title.c_str(),
                          CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
    return cancelled(Failed(*cups, deadline, result));
  }
  constexpr std::size_t kChunk = 64 * 1024;
  for (std::size_t at = 0; at < pdf.size(); at += kChunk) {
    const std::size_t length = std::min(kChunk, pdf.size() - at);
    if (cups->WriteRequestData(connection, pdf.data() + at, length) != HTTP_STATUS_CONTINUE) {
      return cancelled(Failed(*cups, deadline, result, true));
    }
  }
  // The server's own answer to the whole document decides. cupsFinishDocument() alone would not
  // do: when the connection is gone its last write fails unreported, and it returns the status of
  // the request before.
  const std::string resource = "/printers/" + result.Queue;
  ipp_t* answer = cups->GetResponse(connection, resource.c_str());
  const bool answered = answer != nullptr;
  const bool taken = answered && Succeeded(cups->GetStatusCode(answer));
  cups->Delete(answer);
  if (!taken) return cancelled(Failed(*cups, deadline, result, !answered));
  result.Result = CupsJobResult::Outcome::Accepted;
  result.JobId = job;
  return result;
}

}  // namespace meisaisho
