// The built meisaisho listing the archive of issued statements: the visit's own entries, or all,
// one line each, oldest first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/command_run.h"
#include "support/meisaisho_run.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using meisaisho::testing::Meisaisho;
using meisaisho::testing::Outcome;
using meisaisho::testing::Quoted;
using meisaisho::testing::TemporaryFolder;

const fs::path kExample = MEISAISHO_EXAMPLE_DIR;

void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// An archive of five statements: the example visit's (chart 0001234, 2026/12/14) issued, then
// reissued, the same patient's visit of another day, and two of another patient.
class IssuedCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"2026/12/20261214-101500_0001234_2026-12-14.pdf",
                             "2026/12/20261216-090000_0001234_2026-12-14_再発行.pdf",
                             "2026/11/20261130-170001_0001234_2026-11-30.pdf",
                             "2026/12/20261214-101500-2_0009999_2026-12-14.pdf",
                             "2027/01/20270105-083000_0009999_2027-01-05.pdf"})
      Write(archive_ / name, "%PDF-1.4\n");
    Write(archive_ / "2026/12/notes.txt", "not a statement");
    fs::copy(kExample, visit_.Path());
    Write(visit_ / "meisaisho.ini", "archive=" + archive_.string() + "\n");
  }

  std::string Line(const std::string& at, const std::string& chart, const std::string& date,
                   const std::string& kind, const std::string& name) const {
    return at + "\t" + chart + "\t" + date + "\t" + kind + "\t" + (archive_ / name).string() + "\n";
  }

  TemporaryFolder folder_;
  fs::path archive_ = folder_ / "issued";
  TemporaryFolder visit_;
};

TEST_F(IssuedCommand, ListsTheVisitsStatementsOrAllOfThem) {
  const Outcome visit = Meisaisho("--issued --dir " + Quoted(visit_.Path().string()));
  EXPECT_EQ(visit.ExitCode, 0) << visit.Errors;
  EXPECT_EQ(visit.Errors, "");
  EXPECT_EQ(visit.Out, Line("2026-12-14 10:15:00", "0001234", "2026-12-14", "発行",
                            "2026/12/20261214-101500_0001234_2026-12-14.pdf") +
                           Line("2026-12-16 09:00:00", "0001234", "2026-12-14", "再発行",
                                "2026/12/20261216-090000_0001234_2026-12-14_再発行.pdf"));

  const Outcome all = Meisaisho("--issued --all --dir " + Quoted(visit_.Path().string()));
  EXPECT_EQ(all.ExitCode, 0) << all.Errors;
  EXPECT_EQ(all.Out, Line("2026-11-30 17:00:01", "0001234", "2026-11-30", "発行",
                          "2026/11/20261130-170001_0001234_2026-11-30.pdf") +
                         Line("2026-12-14 10:15:00", "0001234", "2026-12-14", "発行",
                              "2026/12/20261214-101500_0001234_2026-12-14.pdf") +
                         Line("2026-12-14 10:15:00", "0009999", "2026-12-14", "発行",
                              "2026/12/20261214-101500-2_0009999_2026-12-14.pdf") +
                         Line("2026-12-16 09:00:00", "0001234", "2026-12-14", "再発行",
                              "2026/12/20261216-090000_0001234_2026-12-14_再発行.pdf") +
                         Line("2027-01-05 08:30:00", "0009999", "2027-01-05", "発行",
                              "2027/01/20270105-083000_0009999_2027-01-05.pdf"));
}

TEST_F(IssuedCommand, TheUsersDataFolderHoldsTheArchiveWithoutASetting) {
  fs::remove(visit_ / "meisaisho.ini");
  const fs::path dataHome = folder_ / "data";
  fs::create_directories(dataHome / "meisaisho");
  fs::rename(archive_, dataHome / "meisaisho" / "issued");
  const Outcome run = Meisaisho("--issued --dir " + Quoted(visit_.Path().string()),
                                "XDG_DATA_HOME=" + Quoted(dataHome.string()));
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 2) << run.Out;
  EXPECT_NE(run.Out.find((dataHome / "meisaisho/issued/2026/12").string()), std::string::npos);
}

TEST_F(IssuedCommand, AnEmptyArchiveListsNothingAndSaysSo) {
  fs::remove_all(archive_);
  for (const char* all : {"", " --all"}) {
    const Outcome run =
        Meisaisho("--issued" + std::string(all) + " --dir " + Quoted(visit_.Path().string()));
    EXPECT_EQ(run.ExitCode, 0) << all;
    EXPECT_EQ(run.Out, "") << all;
    EXPECT_EQ(run.Errors, "meisaisho: " + archive_.string() + " に発行した明細書はありません\n")
        << all;
  }
}

// Without the visit's chart number and date there is nothing to pick by: the load's messages are
// said, as after any load that ended early; --all needs no visit.
TEST_F(IssuedCommand, AVisitThatCannotBeLoadedListsNothingButAllStillWorks) {
  fs::remove(visit_ / "meistemp");
  const Outcome visit = Meisaisho("--issued --dir " + Quoted(visit_.Path().string()));
  EXPECT_EQ(visit.ExitCode, 3);
  EXPECT_EQ(visit.Out, "");
  EXPECT_NE(visit.Errors.find("meistempがありません"), std::string::npos) << visit.Errors;
  const Outcome all = Meisaisho("--issued --all --dir " + Quoted(visit_.Path().string()));
  EXPECT_EQ(all.ExitCode, 0) << all.Errors;
  EXPECT_EQ(std::count(all.Out.begin(), all.Out.end(), '\n'), 5);
}

}  // namespace

namespace {

// An archive that cannot be read is no empty archive: --issued says why and exits 6, with or
// without --all.
TEST_F(IssuedCommand, AnArchiveThatCannotBeReadOrFoundExits6AndSaysWhy) {
  const struct {
    const char* What;
    std::string Setting;
    bool FileInItsPlace;
  } cases[] = {
      {"a setting without a folder", "archive=\n", false},
      {"a file where the archive's folder should be", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    if (!c.Setting.empty()) Write(visit_ / "meisaisho.ini", c.Setting);
    if (c.FileInItsPlace) {
      fs::remove_all(archive_);
      Write(archive_, "not a folder");
    }
    for (const char* all : {"", " --all"}) {
      const Outcome run =
          Meisaisho("--issued" + std::string(all) + " --dir " + Quoted(visit_.Path().string()));
      EXPECT_EQ(run.ExitCode, 6) << all << run.Errors;
      EXPECT_EQ(run.Out, "") << all;
      EXPECT_NE(run.Errors.find("meisaisho: "), std::string::npos) << all;
      EXPECT_EQ(run.Errors.find("に発行した明細書はありません"), std::string::npos) << run.Errors;
    }
  }
}

}  // namespace
