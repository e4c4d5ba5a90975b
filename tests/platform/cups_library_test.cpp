// libcups as the print server's edge loads it on first use, and what that edge makes of a machine
// without a print server. The print server's own answers are tested against a private server
// (real_cups_test.cpp).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/cups_job.h"
#include "platform/cups_library.h"

namespace {

using namespace std::chrono_literals;

TEST(CupsLibrary, LoadsOnceWithEveryCall) {
  ASSERT_EQ(setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1), 0);
  const meisaisho::CupsLibrary* cups = meisaisho::LoadCups();
  ASSERT_NE(cups, nullptr) << meisaisho::LoadCupsError();
  EXPECT_EQ(meisaisho::LoadCups(), cups);
  EXPECT_TRUE(meisaisho::LoadCupsError().empty());
  // The calls are libcups's own: the server comes from the environment as libcups reads it.
  EXPECT_STREQ(cups->Server(), "/nonexistent/cups.sock");
}

TEST(CupsLibrary, WithoutAPrintServerNothingIsListedAndNoJobTaken) {
  ASSERT_EQ(setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1), 0);
  const meisaisho::CupsPrinterList list = meisaisho::ListCupsPrinters(2s);
  EXPECT_FALSE(list.Answered);
  EXPECT_FALSE(list.TimedOut);
  EXPECT_TRUE(list.Unreachable);  // said as such, not as a server without printers
  EXPECT_TRUE(list.Names.empty());
  EXPECT_TRUE(list.Default.empty());

  meisaisho::CupsJobRequest request;
  request.Queue = "AnyQueue";
  request.Title = "statement";
  request.Media = "jis_b5_182x257mm";
  request.Timeout = 2s;
  const meisaisho::CupsJobResult result = meisaisho::SubmitPdfJob(request, "%PDF-1.4\n");
  EXPECT_FALSE(result);
  EXPECT_EQ(result.Result, meisaisho::CupsJobResult::Outcome::NoServer);
  EXPECT_EQ(result.JobId, 0);
  EXPECT_FALSE(result.Reason.empty());
}

// Every start and every dump lists the printers before anything is shown: that list never waits
// longer than 5 s, nor longer than a print may.
TEST(CupsLibrary, TheListOfPrintersWaitsAtMostFiveSeconds) {
  const struct {
    const char* timeout;  // MEISAISHO_PRINT_TIMEOUT, or none
    std::chrono::milliseconds print;
    std::chrono::milliseconds list;
  } cases[] = {{nullptr, 30s, 5s}, {"2", 2s, 2s}, {"60", 60s, 5s}, {"0.5", 500ms, 500ms}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeout ? c.timeout : "unset");
    if (c.timeout) {
      ASSERT_EQ(setenv("MEISAISHO_PRINT_TIMEOUT", c.timeout, 1), 0);
    } else {
      ASSERT_EQ(unsetenv("MEISAISHO_PRINT_TIMEOUT"), 0);
    }
    EXPECT_EQ(meisaisho::PrintServerTimeout(), c.print);
    EXPECT_EQ(meisaisho::PrinterListTimeout(), c.list);
  }
  unsetenv("MEISAISHO_PRINT_TIMEOUT");
}

}  // namespace
