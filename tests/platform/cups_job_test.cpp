// The print server's edge against a print server that libcups's own table is made to fake: every
// call that reaches the network answers as the test says, with libcups's own IPP messages, and
// records what it was asked. The job's and the list's decisions are checked here on each answer,
// silence and cancel; a real server's are in real_cups_test.cpp.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/cups_job.h"
#include "platform/cups_library.h"

namespace {

using namespace std::chrono_literals;
using Outcome = meisaisho::CupsJobResult::Outcome;

// How long libcups may wait for the server at a time, at most: a cancel is heard within it.
constexpr double kLongestSlice = 0.25;

// One connection the fake handed out, with the wait libcups was told to keep on it.
struct Connection {
  double slice = -1;
  http_timeout_cb_t keepWaiting = nullptr;
  void* data = nullptr;
  int closed = 0;
};

// The step at which the server falls silent.
enum class Silent { Never, Dests, Default, Create, Finish };

struct FakeServer {
  // How it answers.
  enum class Connects { Yes, No, NotInTime } connects = Connects::Yes;
  Silent silentAt = Silent::Never;
  // The user's cancel, requested after this many slices of silence; -1: never.
  int cancelAfter = -1;
  meisaisho::CupsCancel* cancel = nullptr;
  const char* defaultQueue = "B5";  // null: the server has no default
  std::vector<std::string> queues;  // its destinations, "queue" or "queue/instance"
  ipp_status_t destsStatus = IPP_STATUS_OK;
  ipp_status_t createStatus = IPP_STATUS_OK;
  ipp_status_t finishStatus = IPP_STATUS_OK;
  int jobId = 42;  // in the answer to Create-Job, whatever its status

  // What it was asked.
  std::vector<std::unique_ptr<Connection>> connections;
  int slicesWaited = 0;
  bool neverStopped = false;  // silent for longer than any test waits, and still told to wait
  int jobsCreated = 0;
  std::string jobUri;
  std::string jobName;
  std::string media;
  int copies = 0;
  std::vector<int> documentsStarted;  // the job numbers
  std::string documentFormat;
  std::string document;
  std::vector<std::pair<std::string, int>> cancelledJobs;
  int destsFreed = 0;

  // libcups's last error, as the last answer left it.
  ipp_status_t lastError = IPP_STATUS_OK;
  std::string lastErrorText;

  // The destinations handed out, kept until the fake ends.
  std::vector<std::string> destNames;
  std::vector<std::string> destInstances;
  std::vector<cups_dest_t> dests;
};

FakeServer* server = nullptr;

// The fake server for as long as it lives.
class Serving {
 public:
  explicit Serving(FakeServer& fake) { server = &fake; }
  ~Serving() { server = nullptr; }
  Serving(const Serving&) = delete;
  Serving& operator=(const Serving&) = delete;
};

Connection& Of(http_t* http) {
  return *reinterpret_cast<Connection*>(http);
}

void SetError(ipp_status_t status) {
  server->lastError = status;
  server->lastErrorText = ippErrorString(status);
}

// A silent server as libcups waits for it: a slice at a time, asking the connection's callback
// whether to go on. A slice lasts a millisecond here, whatever was asked: the code sees only the
// callback. Ends as libcups does when told to stop waiting.
void Silence(http_t* http) {
  const Connection& connection = Of(http);
  for (int slice = 0; slice < 2000; ++slice) {
    std::this_thread::sleep_for(1ms);
    if (server->cancel != nullptr && server->cancelAfter == server->slicesWaited)
      server->cancel->Request();
    ++server->slicesWaited;
    if (connection.keepWaiting == nullptr) break;
    if (connection.keepWaiting(http, connection.data) == 0) {
      SetError(IPP_STATUS_ERROR_INTERNAL);
      return;
    }
  }
  server->neverStopped = true;
  SetError(IPP_STATUS_ERROR_INTERNAL);
}

const char* Server() {
  return "localhost";
}
int Port() {
  return 631;
}
http_encryption_t Encryption() {
  return HTTP_ENCRYPTION_IF_REQUESTED;
}
const char* User() {
  return "clinic";
}

http_t* Connect(const char*, int, http_addrlist_t*, int, http_encryption_t, int, int msec, int*) {
  switch (server->connects) {
    case FakeServer::Connects::No: return nullptr;
    case FakeServer::Connects::NotInTime:
      // libcups gives up the connection at its own limit, before any callback is set.
      std::this_thread::sleep_for(std::chrono::milliseconds(msec));
      return nullptr;
    case FakeServer::Connects::Yes: break;
  }
  server->connections.push_back(std::make_unique<Connection>());
  return reinterpret_cast<http_t*>(server->connections.back().get());
}

void SetTimeout(http_t* http, double timeout, http_timeout_cb_t keepWaiting, void* data) {
  Connection& connection = Of(http);
  connection.slice = timeout;
  connection.keepWaiting = keepWaiting;
  connection.data = data;
}

void Close(http_t* http) {
  if (http != nullptr) ++Of(http).closed;
}

ipp_status_t LastError() {
  return server->lastError;
}
const char* LastErrorString() {
  return server->lastErrorText.c_str();
}

int GetDests(http_t* http, cups_dest_t** dests) {
  *dests = nullptr;
  if (server->silentAt == Silent::Dests) {
    Silence(http);
    return 0;
  }
  SetError(server->destsStatus);
  if (server->destsStatus != IPP_STATUS_OK) return 0;
  server->destNames.clear();
  server->destInstances.clear();
  for (const std::string& queue : server->queues) {
    const auto slash = queue.find('/');
    server->destNames.push_back(queue.substr(0, slash));
    server->destInstances.push_back(slash == std::string::npos ? "" : queue.substr(slash + 1));
  }
  server->dests.assign(server->queues.size(), cups_dest_t{});
  for (std::size_t i = 0; i < server->queues.size(); ++i) {
    server->dests[i].name = server->destNames[i].data();
    server->dests[i].instance =
        server->destInstances[i].empty() ? nullptr : server->destInstances[i].data();
    server->dests[i].is_default =
        server->defaultQueue != nullptr && server->queues[i] == server->defaultQueue;
  }
  *dests = server->dests.data();
  return static_cast<int>(server->dests.size());
}

void FreeDests(int count, cups_dest_t*) {
  server->destsFreed += count;
}

const char* GetDefault(http_t* http) {
  if (server->silentAt == Silent::Default) {
    Silence(http);
    return nullptr;
  }
  SetError(server->defaultQueue != nullptr ? IPP_STATUS_OK : IPP_STATUS_ERROR_NOT_FOUND);
  return server->defaultQueue;
}

// Create-Job: the request as the code built it with libcups, answered with the status the test
// gives and, whatever the status, a job number.
ipp_t* DoRequest(http_t* http, ipp_t* request, const char*) {
  ++server->jobsCreated;
  const auto text = [request](const char* name) {
    const char* value = ippGetString(ippFindAttribute(request, name, IPP_TAG_ZERO), 0, nullptr);
    return std::string(value != nullptr ? value : "");
  };
  server->jobUri = text("printer-uri");
  server->jobName = text("job-name");
  server->media = text("media");
  server->copies = ippGetInteger(ippFindAttribute(request, "copies", IPP_TAG_INTEGER), 0);
  if (server->silentAt == Silent::Create) {
    ippDelete(request);
    Silence(http);
    return nullptr;
  }
  ipp_t* answer = ippNewResponse(request);
  ippDelete(request);
  ippSetStatusCode(answer, server->createStatus);
  ippAddInteger(answer, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", server->jobId);
  SetError(server->createStatus);
  return answer;
}

ipp_status_t CancelJob(http_t*, const char* queue, int job, int) {
  server->cancelledJobs.emplace_back(queue, job);
  SetError(IPP_STATUS_OK);
  return IPP_STATUS_OK;
}

http_status_t StartDocument(http_t*, const char*, int job, const char*, const char* format, int) {
  server->documentsStarted.push_back(job);
  server->documentFormat = format;
  return HTTP_STATUS_CONTINUE;
}

http_status_t WriteRequestData(http_t*, const char* data, size_t length) {
  server->document.append(data, length);
  return HTTP_STATUS_CONTINUE;
}

// The answer to the whole document.
ipp_t* GetResponse(http_t* http, const char*) {
  if (server->silentAt == Silent::Finish) {
    Silence(http);
    return nullptr;
  }
  ipp_t* answer = ippNew();
  ippSetStatusCode(answer, server->finishStatus);
  SetError(server->finishStatus);
  return answer;
}

// libcups's IPP messages and options are its own; every call that reaches a server is the fake's.
const meisaisho::CupsLibrary kFakeCups = {
    .Server = Server,
    .Port = Port,
    .Encryption = Encryption,
    .Connect = Connect,
    .SetTimeout = SetTimeout,
    .Close = Close,
    .LastError = LastError,
    .LastErrorString = LastErrorString,
    .GetDests = GetDests,
    .FreeDests = FreeDests,
    .GetDefault = GetDefault,
    .AddOption = cupsAddOption,
    .FreeOptions = cupsFreeOptions,
    .User = User,
    .AssembleUri = httpAssembleURIf,
    .NewRequest = ippNewRequest,
    .AddString = ippAddString,
    .EncodeOptions = cupsEncodeOptions2,
    .DoRequest = DoRequest,
    .FindAttribute = ippFindAttribute,
    .GetInteger = ippGetInteger,
    .CancelJob = CancelJob,
    .StartDocument = StartDocument,
    .WriteRequestData = WriteRequestData,
    .GetResponse = GetResponse,
    .GetStatusCode = ippGetStatusCode,
    .Delete = ippDelete,
};

meisaisho::CupsJobRequest Job(std::chrono::milliseconds timeout = 30s) {
  meisaisho::CupsJobRequest request;
  request.Queue = "B5";
  request.Title = "statement";
  request.Media = "jis_b5_182x257mm";
  request.Timeout = timeout;
  return request;
}

// The jobs cancelled again: the test's job, when the server made it, and nothing else.
std::vector<std::pair<std::string, int>> CancelledJobs(bool made) {
  if (!made) return {};
  return {{"B5", 42}};
}

// Every connection the code opened, the cancel's own included, was closed once.
void ExpectAllClosed(const FakeServer& fake) {
  for (const auto& connection : fake.connections)
    EXPECT_EQ(connection->closed, 1);
}

TEST(CupsJob, AJobIsHandedOverWholeOnOneCopyOfItsPaper) {
  FakeServer fake;
  const Serving serving(fake);
  // More than one write's worth.
  std::string pdf = "%PDF-1.4\n";
  while (pdf.size() < 200 * 1024)
    pdf += std::to_string(pdf.size()) + ' ';
  const meisaisho::CupsJobResult result = meisaisho::SubmitPdfJob(Job(), pdf);
  ASSERT_EQ(result.Result, Outcome::Accepted) << result.Reason;
  EXPECT_TRUE(result);
  EXPECT_EQ(result.JobId, 42);
  EXPECT_EQ(result.Queue, "B5");
  EXPECT_EQ(fake.jobUri, "ipp://localhost:631/printers/B5");
  EXPECT_EQ(fake.jobName, "statement");
  EXPECT_EQ(fake.media, "jis_b5_182x257mm");
  EXPECT_EQ(fake.copies, 1);
  EXPECT_EQ(fake.documentsStarted, std::vector<int>{42});
  EXPECT_EQ(fake.documentFormat, CUPS_FORMAT_PDF);
  EXPECT_TRUE(fake.document == pdf);
  EXPECT_TRUE(fake.cancelledJobs.empty());
  EXPECT_EQ(fake.connections.size(), 1u);
  ExpectAllClosed(fake);
}

// Only a successful status takes the job, at its creation and at the answer to its document; an
// error decides the outcome by its class, and a job refused after it was made is cancelled.
TEST(CupsJob, TheServersStatusAtEachStepDecidesTheJob) {
  enum class Refused { Nowhere, AtCreate, AtDocument };
  const struct {
    Refused at;
    ipp_status_t status;
    Outcome outcome;
  } cases[] = {
      {Refused::Nowhere, IPP_STATUS_OK, Outcome::Accepted},
      {Refused::Nowhere, IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, Outcome::Accepted},
      {Refused::Nowhere, IPP_STATUS_OK_CONFLICTING, Outcome::Accepted},
      {Refused::Nowhere, IPP_STATUS_OK_EVENTS_COMPLETE, Outcome::Accepted},
      {Refused::AtCreate, IPP_STATUS_REDIRECTION_OTHER_SITE, Outcome::Refused},
      {Refused::AtCreate, IPP_STATUS_ERROR_BAD_REQUEST, Outcome::Refused},
      {Refused::AtCreate, IPP_STATUS_ERROR_FORBIDDEN, Outcome::Refused},
      // The queue vanished between the lookup and the job.
      {Refused::AtCreate, IPP_STATUS_ERROR_NOT_FOUND, Outcome::NoSuchQueue},
      {Refused::AtCreate, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, Outcome::Refused},
      {Refused::AtCreate, IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, Outcome::NoServer},
      {Refused::AtDocument, IPP_STATUS_REDIRECTION_OTHER_SITE, Outcome::Refused},
      {Refused::AtDocument, IPP_STATUS_ERROR_BAD_REQUEST, Outcome::Refused},
      {Refused::AtDocument, IPP_STATUS_ERROR_NOT_FOUND, Outcome::NoSuchQueue},
      {Refused::AtDocument, IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, Outcome::Refused},
      {Refused::AtDocument, IPP_STATUS_ERROR_INTERNAL, Outcome::NoServer},
      {Refused::AtDocument, IPP_STATUS_ERROR_BUSY, Outcome::Refused},
      {Refused::AtDocument, IPP_STATUS_ERROR_JOB_CANCELED, Outcome::Refused},
  };
  for (const auto& c : cases) {
    const char* const steps[] = {"taken", "refused at Create-Job", "refused at the document"};
    SCOPED_TRACE(::testing::Message()
                 << ippErrorString(c.status) << ", " << steps[static_cast<int>(c.at)]);
    FakeServer fake;
    fake.createStatus = c.at == Refused::AtDocument ? IPP_STATUS_OK : c.status;
    fake.finishStatus = c.at == Refused::AtCreate ? IPP_STATUS_OK : c.status;
    const Serving serving(fake);
    const meisaisho::CupsJobResult result = meisaisho::SubmitPdfJob(Job(), "%PDF-1.4\n");
    EXPECT_EQ(result.Result, c.outcome);
    EXPECT_EQ(static_cast<bool>(result), c.outcome == Outcome::Accepted);
    EXPECT_EQ(result.JobId, c.at == Refused::Nowhere ? 42 : 0);
    // The server's own words when it refused.
    EXPECT_EQ(result.Reason, c.at == Refused::Nowhere ? "" : ippErrorString(c.status));
    // A job refused before it was made has no document; one made must not print the part it holds.
    EXPECT_EQ(fake.documentsStarted.size(), c.at == Refused::AtCreate ? 0u : 1u);
    EXPECT_EQ(fake.cancelledJobs, CancelledJobs(c.at == Refused::AtDocument));
    ExpectAllClosed(fake);
  }
}

// libcups waits for a silent server a slice at a time and then asks whether to go on: no slice,
// on the job's connection or on the one that cancels it, may be longer than the cancel may take
// to be heard, nor longer than the whole wait.
TEST(CupsJob, LibcupsWaitsForTheServerInShortSlices) {
  for (const std::chrono::milliseconds timeout : {3600000ms, 30000ms, 2000ms, 100ms}) {
    SCOPED_TRACE(timeout.count());
    FakeServer fake;
    // Refused after it was made, so that it is cancelled on a connection of its own.
    fake.finishStatus = IPP_STATUS_ERROR_BAD_REQUEST;
    const Serving serving(fake);
    EXPECT_EQ(meisaisho::SubmitPdfJob(Job(timeout), "%PDF-1.4\n").Result, Outcome::Refused);
    meisaisho::ListCupsPrinters(timeout);
    ASSERT_EQ(fake.connections.size(), 3u);
    const double longest = std::min(kLongestSlice, timeout.count() / 1000.0);
    for (const auto& connection : fake.connections) {
      EXPECT_NE(connection->keepWaiting, nullptr);
      EXPECT_GT(connection->slice, 0);
      EXPECT_LE(connection->slice, longest);
    }
  }
}

// A server that falls silent is waited for until the deadline, or until the user's cancel, which
// is heard at the first slice after it; a job made before the silence is cancelled.
TEST(CupsJob, ASilentServerIsGivenUpAtTheDeadlineOrTheCancel) {
  const struct {
    const char* name;
    Silent at;
    bool cancels;
    Outcome outcome;
  } cases[] = {
      {"create: the deadline", Silent::Create, false, Outcome::TimedOut},
      {"create: cancelled", Silent::Create, true, Outcome::Cancelled},
      {"document: the deadline", Silent::Finish, false, Outcome::TimedOut},
      {"document: cancelled", Silent::Finish, true, Outcome::Cancelled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer fake;
    fake.silentAt = c.at;
    meisaisho::CupsCancel cancel;
    // A job that is to time out has a deadline already near; any other, all the time there is.
    meisaisho::CupsJobRequest request = Job(c.outcome == Outcome::TimedOut ? 1ms : 3600s);
    if (c.cancels) {
      request.Cancel = &cancel;
      fake.cancel = &cancel;
      fake.cancelAfter = 3;
    }
    const Serving serving(fake);
    const meisaisho::CupsJobResult result = meisaisho::SubmitPdfJob(request, "%PDF-1.4\n");
    EXPECT_EQ(result.Result, c.outcome);
    EXPECT_EQ(result.JobId, 0);
    EXPECT_FALSE(fake.neverStopped);
    if (c.cancels) {
      EXPECT_EQ(fake.slicesWaited, 4);
    }
    EXPECT_EQ(fake.cancelledJobs, CancelledJobs(c.at == Silent::Finish));
    ExpectAllClosed(fake);
  }
}

// A job on the default queue asks the server for it first: the job goes to the queue it names; a
// server without one has no such queue, but one that did not answer in time, or whose wait the
// user cancelled, says so.
TEST(CupsJob, TheDefaultQueueIsLookedUpOnTheJobsDeadline) {
  const struct {
    const char* name;
    const char* defaultQueue;
    Silent silentAt;
    bool cancels;
    Outcome outcome;
  } cases[] = {
      {"a default", "A4", Silent::Never, false, Outcome::Accepted},
      {"no default", nullptr, Silent::Never, false, Outcome::NoSuchQueue},
      {"no answer in time", "A4", Silent::Default, false, Outcome::TimedOut},
      {"cancelled", "A4", Silent::Default, true, Outcome::Cancelled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer fake;
    fake.defaultQueue = c.defaultQueue;
    fake.silentAt = c.silentAt;
    meisaisho::CupsCancel cancel;
    meisaisho::CupsJobRequest request = Job(c.outcome == Outcome::TimedOut ? 1ms : 3600s);
    request.Queue.clear();
    if (c.cancels) {
      request.Cancel = &cancel;
      fake.cancel = &cancel;
      fake.cancelAfter = 0;
    }
    const Serving serving(fake);
    const meisaisho::CupsJobResult result = meisaisho::SubmitPdfJob(request, "%PDF-1.4\n");
    EXPECT_EQ(result.Result, c.outcome);
    EXPECT_FALSE(fake.neverStopped);
    if (c.cancels) {
      EXPECT_EQ(fake.slicesWaited, 1);
    }
    if (c.outcome == Outcome::Accepted) {
      EXPECT_EQ(result.Queue, "A4");
      EXPECT_EQ(fake.jobUri, "ipp://localhost:631/printers/A4");
    } else {
      EXPECT_EQ(fake.jobsCreated, 0);
    }
    ExpectAllClosed(fake);
  }
}

// The printers as the start lists them, and why there are none: a server that did not answer in
// time, whether while connecting or after, is not said to be out of reach.
TEST(CupsPrinterList, SaysWhetherTheServerAnsweredWasSilentOrOutOfReach) {
  const struct {
    const char* name;
    FakeServer::Connects connects;
    Silent silentAt;
    ipp_status_t status;
    bool answered;
    bool timedOut;
    bool unreachable;
  } cases[] = {
      {"answered", FakeServer::Connects::Yes, Silent::Never, IPP_STATUS_OK, true, false, false},
      {"connection refused", FakeServer::Connects::No, Silent::Never, IPP_STATUS_OK, false, false,
       true},
      {"connecting took the whole time", FakeServer::Connects::NotInTime, Silent::Never,
       IPP_STATUS_OK, false, true, false},
      {"silent after connecting", FakeServer::Connects::Yes, Silent::Dests, IPP_STATUS_OK, false,
       true, false},
      {"the connection broke", FakeServer::Connects::Yes, Silent::Never, IPP_STATUS_ERROR_INTERNAL,
       false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer fake;
    fake.connects = c.connects;
    fake.silentAt = c.silentAt;
    fake.destsStatus = c.status;
    fake.queues = {"A4", "B5", "B5/draft"};
    const Serving serving(fake);
    // A server that is to time out meets a deadline already near; any other, all the time there
    // is.
    const meisaisho::CupsPrinterList list = meisaisho::ListCupsPrinters(c.timedOut ? 1ms : 30s);
    EXPECT_EQ(list.Answered, c.answered);
    EXPECT_EQ(list.TimedOut, c.timedOut);
    EXPECT_EQ(list.Unreachable, c.unreachable);
    EXPECT_FALSE(fake.neverStopped);
    if (c.answered) {
      EXPECT_EQ(list.Names, (std::vector<std::string>{"A4", "B5", "B5/draft"}));
      EXPECT_EQ(list.Default, "B5");
      EXPECT_EQ(fake.destsFreed, 3);
    } else {
      EXPECT_TRUE(list.Names.empty());
      EXPECT_EQ(list.Default, "");
    }
    ExpectAllClosed(fake);
  }
}

}  // namespace

// The loader, replaced by the fake: the code under test asks for libcups as it always does.
namespace meisaisho {

// An outcome by its name in a failure's message.
void PrintTo(CupsJobResult::Outcome outcome, std::ostream* out) {
  const char* const names[] = {"Accepted", "NoSuchQueue",    "NoServer", "Refused",
                               "TimedOut", "ConnectionLost", "Cancelled"};
  *out << names[static_cast<int>(outcome)];
}

const CupsLibrary* LoadCups() {
  return server != nullptr ? &kFakeCups : nullptr;
}

std::string LoadCupsError() {
  return server != nullptr ? "" : "no fake print server";
}

}  // namespace meisaisho
