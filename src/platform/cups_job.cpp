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

// The whole job's deadline, checked each time libcups has waited a moment for the server, and the
// user's cancel with it.
struct Deadline {
  Clock::time_point At;
  const CupsCancel* Cancel = nullptr;
  bool Passed = false;
  bool Cancelled = false;
};

// How long libcups waits for the server before it asks KeepWaiting again: a cancel is heard within
// it.
constexpr double kWaitSlice = 0.25;

int KeepWaiting(http_t*, void* data) {
  auto* deadline = static_cast<Deadline*>(data);
  if (deadline->Cancel != nullptr && deadline->Cancel->Requested()) {
    deadline->Cancelled = true;
    return 0;
  }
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
  if (deadline.Cancelled) {
    result.Result = CupsJobResult::Outcome::Cancelled;
  } else if (deadline.Passed) {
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
// Only the successful statuses: libcups gives a negative one when no answer came at all.
bool Succeeded(ipp_status_t status) {
  return status >= IPP_STATUS_OK && status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// libcups's own calls that look a queue up (cupsCreateJob, cupsGetNamedDest) fall back on its
// default connection, which knows nothing of the deadline and waits a minute a request: every
// request goes on this connection instead.
std::unique_ptr<http_t, void (*)(http_t*)> Connect(const CupsLibrary& cups,
                                                   std::chrono::milliseconds timeout,
                                                   Deadline& deadline,
                                                   CupsCancel* cancel = nullptr) {
  const int connectMs = static_cast<int>(std::max<long long>(1, timeout.count()));
  http_t* connection =
      cups.Connect(cups.Server(), cups.Port(), nullptr, AF_UNSPEC, cups.Encryption(), 1, connectMs,
                   cancel != nullptr ? cancel->Flag() : nullptr);
  // libcups asks again after each slice of silence; the deadline and the cancel decide.
  if (connection != nullptr) {
    cups.SetTimeout(connection, std::min(kWaitSlice, timeout.count() / 1000.0), KeepWaiting,
                    &deadline);
  }
  return {connection, cups.Close};
}

// Asks the server for a job on the queue, with the job's name, paper and one copy; the job's
// number, or 0 when the server gave none.
int CreateJob(const CupsLibrary& cups, http_t* connection, const CupsJobRequest& request,
              const std::string& queue) {
  char uri[1024];
  cups.AssembleUri(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", cups.Port(),
                   "/printers/%s", queue.c_str());
  ipp_t* ask = cups.NewRequest(IPP_OP_CREATE_JOB);
  cups.AddString(ask, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  cups.AddString(ask, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cups.User());
  cups.AddString(ask, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, request.Title.c_str());
  cups_option_t* options = nullptr;
  int optionCount = 0;
  optionCount = cups.AddOption("media", request.Media.c_str(), optionCount, &options);
  optionCount = cups.AddOption("copies", "1", optionCount, &options);
  cups.EncodeOptions(ask, optionCount, options, IPP_TAG_JOB);
  cups.FreeOptions(optionCount, options);
  const std::string resource = "/printers/" + queue;
  ipp_t* answer = cups.DoRequest(connection, ask, resource.c_str());  // frees the request
  ipp_attribute_t* id = cups.FindAttribute(answer, "job-id", IPP_TAG_INTEGER);
  const int job = answer != nullptr && Succeeded(cups.LastError()) && id != nullptr
                      ? cups.GetInteger(id, 0)
                      : 0;
  cups.Delete(answer);
  return job;
}

// A job that must not print: cancelled on a connection of its own, since the job's own may be
// stuck mid-document, waiting no longer than a moment for a server that does not answer. Best
// effort: the request is left with the server should it not answer in time.
void CancelJob(const CupsLibrary& cups, const std::string& queue, int job,
               std::chrono::milliseconds timeout) {
  const auto wait = std::min<std::chrono::milliseconds>(timeout, std::chrono::seconds(2));
  Deadline deadline{Clock::now() + wait};
  const auto connection = Connect(cups, wait, deadline);
  if (connection) cups.CancelJob(connection.get(), queue.c_str(), job, 0);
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
  Deadline deadline{Clock::now() + request.Timeout, request.Cancel};
  CupsJobResult result;
  result.Queue = request.Queue;

  const CupsLibrary* cups = LoadCups();
  if (cups == nullptr) {
    result.Result = CupsJobResult::Outcome::NoServer;
    result.Reason = LoadCupsError();
    return result;
  }
  const auto connected = Connect(*cups, request.Timeout, deadline, request.Cancel);
  if (!connected) {
    if (request.Cancel != nullptr && request.Cancel->Requested()) {
      result.Result = CupsJobResult::Outcome::Cancelled;
      return result;
    }
    result.Result = CupsJobResult::Outcome::NoServer;
    result.Reason = LastErrorText(*cups);
    return result;
  }
  http_t* connection = connected.get();

  if (result.Queue.empty()) {
    const char* queue = cups->GetDefault(connection);
    if (queue == nullptr) {
      // A lookup given up at the deadline or at the user's cancel found no answer, not no queue.
      if (deadline.Passed || deadline.Cancelled) return Failed(*cups, deadline, result);
      result.Result = CupsJobResult::Outcome::NoSuchQueue;
      result.Reason = LastErrorText(*cups);
      return result;
    }
    result.Queue = queue;
  }

  const int job = CreateJob(*cups, connection, request, result.Queue);
  if (job == 0) return Failed(*cups, deadline, result);

  auto cancelled = [&](const CupsJobResult& failure) {
    // A job that never got its whole document must not print a part of it.
    CancelJob(*cups, result.Queue, job, request.Timeout);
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
