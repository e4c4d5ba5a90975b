/*
 * Checks that saving the clinic settings writes the chosen printer and four clinic texts as fixed
 * key=value lines, and that a refused or failed save returns false and tells the user. Each test
 * builds its own SettingsFolder, fills a HeadlessWindow, calls WriteClinicSettings and then
 * compares the file's bytes or reads them back. Tests that need an earlier file put it there with
 * ReplaceFileBytes first, so they can show that its bytes survive. The folder is deleted when the
 * test's scope ends.
 */
#include "shell/clinic_settings_file.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "inputs/clinic_settings.h"
#include "shell/file_bytes.h"
#include "shell/headless_window.h"
#include "shell/load_sequence.h"
#include "support/fake_printer_system.h"

namespace meisaisho {
namespace {

namespace fs = std::filesystem;

// Must be constructed inside a running test, because the path uses current_test_info(), which is
// null outside one. The process id and test name keep parallel runs apart.
class SettingsFolder {
 public:
  SettingsFolder() {
    path_ = fs::temp_directory_path() /
            ("meisaisho-settings-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left by an earlier process that had the same id and ended before its
    // destructor ran.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~SettingsFolder() { fs::remove_all(path_); }
  fs::path File() const { return path_ / kClinicSettingsFile; }
  const fs::path& Path() const { return path_; }
  // Every file in the folder: a failed save leaves no temporary file behind.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    // The iteration order is unspecified, so a comparison with more than one expected name would
    // need sorting first.
    for (const auto& entry : fs::directory_iterator(path_))
      names.push_back(entry.path().filename());
    return names;
  }

 private:
  fs::path path_;
};

// Takes the texts in the order of the file's lines. The field numbers do not follow that order:
// the clinic goes to Edit9 and the address to Edit8.
void FillClinic(HeadlessWindow& window, const std::string& clinic, const std::string& adr,
                const std::string& tel, const std::string& fax) {
  window.SetFieldText(Field::Edit9, clinic);
  window.SetFieldText(Field::Edit8, adr);
  window.SetFieldText(Field::Edit10, tel);
  window.SetFieldText(Field::Edit11, fax);
}

TEST(WriteClinicSettings, SavesTheFirstTickedPrinterAndTheClinicFields) {
  SettingsFolder folder;
  HeadlessWindow window;
  for (const char* entry : {"PrinterA", "PrinterB", "PrinterC", "PrinterD"})
    window.AddPrinterEntry(entry);
  // Ticked in reverse on purpose: entry 0 must win by its place in the list, although entry 3 was
  // ticked earlier.
  window.CheckPrinterEntry(3);
  window.CheckPrinterEntry(0);
  // The fax text holds an equals sign, which must reach the file unescaped as fax=a=b.
  FillClinic(window, "山田医院", "東京都港区", "03-1234", "a=b");
  ASSERT_TRUE(WriteClinicSettings(window, folder.File()));
  EXPECT_EQ(ReadFileBytes(folder.File()),
            "prindex=0\r\nprname=PrinterA\r\nclinic=山田医院\r\nadr=東京都港区\r\n"
            "tel=03-1234\r\nfax=a=b\r\n");
  EXPECT_TRUE(window.Messages().empty());
}

TEST(WriteClinicSettings, WithNoPrinterTickedSavesTheDefaultPrinter) {
  SettingsFolder folder;
  HeadlessWindow window;
  window.AddPrinterEntry("PrinterA");
  FillClinic(window, "C", "A", "T", "F");
  ASSERT_TRUE(WriteClinicSettings(window, folder.File()));
  // An unticked PrinterA is not saved by name; index -1 with an empty name stands for the default
  // printer.
  EXPECT_EQ(ReadFileBytes(folder.File()),
            "prindex=-1\r\nprname=\r\nclinic=C\r\nadr=A\r\ntel=T\r\nfax=F\r\n");
}

// Saving, then starting again on the saved file, gives back the same texts and printer, however
// long the texts are.
TEST(WriteClinicSettings, ASavedFileReadsBackAtTheNextStart) {
  SettingsFolder folder;
  const std::string longName = "医療法人社団" + std::string(120, 'x') + "クリニック";
  const std::string longAddress(400, 'a');
  {
    // This window is gone before the restart, so the texts can reach the second window only
    // through the file.
    HeadlessWindow window;
    window.AddPrinterEntry("PrinterA");
    window.AddPrinterEntry("PrinterB. LPT1:");
    window.CheckPrinterEntry(1);
    FillClinic(window, longName, longAddress, "03-1234-5678", "03-1234-5679 (代表)");
    ASSERT_TRUE(WriteClinicSettings(window, folder.File()));
  }
  HeadlessWindow restarted;
  // The default is PrinterA but the saved choice is entry 1, so a load that fell back to the
  // default would fail the checks below.
  testing::FakePrinterSystem printers({"PrinterA", "PrinterB. LPT1:"}, "PrinterA,cups,");
  VisitState visit;
  RunLoadSequence(restarted, printers, folder.Path(), visit);  // ends at the missing host files
  EXPECT_EQ(restarted.FieldText(Field::Edit9), longName);
  EXPECT_EQ(restarted.FieldText(Field::Edit8), longAddress);
  EXPECT_EQ(restarted.FieldText(Field::Edit10), "03-1234-5678");
  EXPECT_EQ(restarted.FieldText(Field::Edit11), "03-1234-5679 (代表)");
  EXPECT_EQ(restarted.Checked(), (std::vector<bool>{false, true}));
  EXPECT_EQ(visit.SelectedPrinterIndex, 1);
}

TEST(WriteClinicSettings, AFieldWithALineBreakKeepsEveryLaterLineInPlace) {
  SettingsFolder folder;
  HeadlessWindow window;
  // The line break comes back as one space. Left as it was, it would split the clinic value over
  // two lines.
  FillClinic(window, "山田\n医院", "A", "T", "F");
  ASSERT_TRUE(WriteClinicSettings(window, folder.File()));
  const ClinicSettings back = ReadClinicSettings(*ReadFileBytes(folder.File()));
  EXPECT_EQ(back.Clinic, "山田 医院");
  EXPECT_EQ(back.Adr, "A");
  EXPECT_EQ(back.Fax, "F");
}

// A window whose address field holds a character that Shift-JIS has no form for.
class WindowWithEmoji : public HeadlessWindow {
 public:
  // The answer depends on the field alone, so the plain "?" put in the address below is still
  // refused.
  bool FieldFitsShiftJis(Field field) const override { return field != Field::Edit8; }
};

TEST(WriteClinicSettings, ATextShiftJisCannotHoldIsSaidAndTheOldFileStays) {
  SettingsFolder folder;
  const std::string old = "prindex=0\r\nprname=P\r\nclinic=old\r\nadr=\r\ntel=\r\nfax=\r\n";
  ASSERT_TRUE(ReplaceFileBytes(folder.File(), old));
  WindowWithEmoji window;
  FillClinic(window, "new", "?", "T", "F");
  EXPECT_FALSE(WriteClinicSettings(window, folder.File()));
  ASSERT_EQ(window.Messages().size(), 1u);
  EXPECT_NE(window.Messages()[0].find("「診療所所在」"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(folder.File()), old);
}

TEST(WriteClinicSettings, AFailedWriteKeepsTheOldFileWholeAndLeavesNoTemporaryFile) {
  SettingsFolder folder;
  const std::string old = "prindex=0\r\nprname=P\r\nclinic=old clinic\r\nadr=\r\ntel=\r\nfax=\r\n";
  ASSERT_TRUE(ReplaceFileBytes(folder.File(), old));
  HeadlessWindow window;
  FillClinic(window, std::string(4096, 'n'), "A", "T", "F");

  // A file size limit makes the write fail part-way, as a full disk would.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write return an error instead.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit drops, so it can be raised again without privileges. The old file, 58
  // bytes, fits under 100, while the new clinic name alone needs 4096.
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = WriteClinicSettings(window, folder.File());
  // The limit covers the whole process, so it is restored before any check that could fail and
  // report.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(window.Messages(), std::vector<std::string>{kSettingsNotWritableMessage});
  EXPECT_EQ(ReadFileBytes(folder.File()), old);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{kClinicSettingsFile});
}

TEST(WriteClinicSettings, AFolderThatCannotTakeTheFileIsSaid) {
  SettingsFolder folder;
  HeadlessWindow window;
  EXPECT_FALSE(WriteClinicSettings(window, folder.Path() / "no-such-folder" / kClinicSettingsFile));
  fs::create_directory(folder.File());  // a folder stands where the file belongs
  EXPECT_FALSE(WriteClinicSettings(window, folder.File()));
  // One window took both failures, so two equal messages mean each failed save spoke exactly once.
  EXPECT_EQ(window.Messages(), std::vector<std::string>(2, kSettingsNotWritableMessage));
  EXPECT_TRUE(fs::is_directory(folder.File()));
}

}  // namespace
}  // namespace meisaisho
