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

}  // namespace
