#include "visit/clinic_settings_file.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "readers/clinic_settings.h"
#include "storage/file_bytes.h"
#include "support/as_nobody.h"
#include "support/fake_printer_system.h"
#include "support/shift_jis.h"
#include "support/temp_folder.h"
#include "visit/load_sequence.h"
#include "visit/printer_choice.h"

namespace meisaisho {
namespace {

namespace fs = std::filesystem;

// What "設定保存" said, as its box would show it.
struct SettingsBoxes {
  std::vector<std::string> said;
  const std::vector<std::string>& Shown() const { return said; }
};

// Saves as "設定保存" does, keeping what it says.
bool Save(const VisitDocument& document, SettingsBoxes& boxes, const fs::path& file) {
  const SettingsWrite written = WriteClinicSettings(document, file);
  if (!written.Written) boxes.said.push_back(written.Problem);
  return written.Written;
}

class SettingsFolder {
 public:
  fs::path File() const { return folder_ / kClinicSettingsFile; }
  const fs::path& Path() const { return folder_.Path(); }
  // Every file in the folder: a failed save leaves no temporary file behind.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path()))
      names.push_back(entry.path().filename());
    return names;
  }

 private:
  testing::TemporaryFolder folder_;
};

void FillClinic(VisitDocument& window, const std::string& clinic, const std::string& adr,
                const std::string& tel, const std::string& fax) {
  window.SetFieldText(Field::ClinicName, clinic);
  window.SetFieldText(Field::ClinicAddress, adr);
  window.SetFieldText(Field::ClinicPhone, tel);
  window.SetFieldText(Field::ClinicFax, fax);
}

TEST(WriteClinicSettings, SavesTheFirstTickedPrinterAndTheClinicFields) {
  SettingsFolder folder;
  VisitDocument window;
  SettingsBoxes boxes;
  for (const char* entry : {"PrinterA", "PrinterB", "PrinterC", "PrinterD"})
    window.AddPrinterEntry(entry);
  window.CheckPrinterEntry(3);
  window.CheckPrinterEntry(0);
  FillClinic(window, "山田医院", "東京都港区", "03-1234", "a=b");
  ASSERT_TRUE(Save(window, boxes, folder.File()));
  EXPECT_EQ(
      ReadFileBytes(folder.File()),
      testing::ShiftJis("prindex=0\r\nprname=PrinterA\r\nclinic=山田医院\r\nadr=東京都港区\r\n"
                        "tel=03-1234\r\nfax=a=b\r\n"));
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST(WriteClinicSettings, WithNoPrinterTickedSavesTheDefaultPrinter) {
  SettingsFolder folder;
  VisitDocument window;
  SettingsBoxes boxes;
  window.AddPrinterEntry("PrinterA");
  FillClinic(window, "C", "A", "T", "F");
  ASSERT_TRUE(Save(window, boxes, folder.File()));
  EXPECT_EQ(ReadFileBytes(folder.File()),
            "prindex=-1\r\nprname=\r\nclinic=C\r\nadr=A\r\ntel=T\r\nfax=F\r\n");
}

// Without a printer list nobody chose a printer: the one saved before stays saved, so that a print
// server that did not answer at the start costs the clinic nothing.
TEST(WriteClinicSettings, WithoutAPrinterListKeepsThePrinterSavedBefore) {
  SettingsFolder folder;
  VisitDocument window;
  SettingsBoxes boxes;
  window.Visit().Settings = ClinicSettings{"2", "MeisaishoA4", "old", "", "", ""};
  FillClinic(window, "C", "A", "T", "F");
  ASSERT_TRUE(Save(window, boxes, folder.File()));
  EXPECT_EQ(ReadFileBytes(folder.File()),
            "prindex=2\r\nprname=MeisaishoA4\r\nclinic=C\r\nadr=A\r\ntel=T\r\nfax=F\r\n");
  // Nor is there anything to keep without a settings file read.
  VisitDocument fresh;
  FillClinic(fresh, "C", "A", "T", "F");
  ASSERT_TRUE(Save(fresh, boxes, folder.File()));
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
    VisitDocument window;
    SettingsBoxes boxes;
    window.AddPrinterEntry("PrinterA");
    window.AddPrinterEntry("PrinterB. LPT1:");
    window.CheckPrinterEntry(1);
    FillClinic(window, longName, longAddress, "03-1234-5678", "03-1234-5679 (代表)");
    ASSERT_TRUE(Save(window, boxes, folder.File()));
  }
  VisitDocument restarted;
  testing::FakePrinterSystem printers({"PrinterA", "PrinterB. LPT1:"}, "PrinterA");
  // The load ends at the missing host files.
  LoadVisitAndPrinters(restarted, printers, folder.Path());
  EXPECT_EQ(restarted.FieldText(Field::ClinicName), longName);
  EXPECT_EQ(restarted.FieldText(Field::ClinicAddress), longAddress);
  EXPECT_EQ(restarted.FieldText(Field::ClinicPhone), "03-1234-5678");
  EXPECT_EQ(restarted.FieldText(Field::ClinicFax), "03-1234-5679 (代表)");
  EXPECT_EQ(restarted.Checked(), (std::vector<bool>{false, true}));
  EXPECT_EQ(restarted.SelectedPrinterIndex(), 1);
  EXPECT_EQ(restarted.ChosenPrinter(), "PrinterB. LPT1:");
}

// The print server names printers in UTF-8; the file holds the name in Shift-JIS, byte for byte as
// ever, and the next start finds the printer by it again.
TEST(WriteClinicSettings, SavesAJapanesePrinterNameInShiftJisAndFindsItAgain) {
  const std::string served = "受付のプリンタ";
  SettingsFolder folder;
  {
    VisitDocument window;
    SettingsBoxes boxes;
    window.SetPrinters({"PrinterA", served}, "PrinterA");
    window.SetPrinterTicked(1, true);
    FillClinic(window, "C", "A", "T", "F");
    ASSERT_TRUE(Save(window, boxes, folder.File()));
  }
  EXPECT_EQ(ReadFileBytes(folder.File()),
            testing::ShiftJis(
                "prindex=1\r\nprname=受付のプリンタ\r\nclinic=C\r\nadr=A\r\ntel=T\r\nfax=F\r\n"));
  VisitDocument restarted;
  // Another printer added before it since the save.
  LoadVisitAndPrinters(restarted, testing::FakePrinterSystem({"A", "PrinterA", served}, "A"),
                       folder.Path());
  EXPECT_EQ(restarted.SelectedPrinterIndex(), 2);
  EXPECT_EQ(restarted.ChosenPrinter(), served);
}

// A name Shift-JIS holds only in another form (the wave dash) or not at all (an emoji) is saved as
// the file can hold it, and the next start still finds the printer by it, where it now stands.
TEST(WriteClinicSettings, FindsAPrinterAgainWhoseNameTheFileHoldsInAnotherForm) {
  for (const std::string served : {"受付〜2F", "Label\U0001F5A8"}) {
    SCOPED_TRACE(served);
    SettingsFolder folder;
    {
      VisitDocument window;
      SettingsBoxes boxes;
      window.SetPrinters({"PrinterA", served}, "PrinterA");
      window.SetPrinterTicked(1, true);
      FillClinic(window, "C", "A", "T", "F");
      ASSERT_TRUE(Save(window, boxes, folder.File()));
    }
    VisitDocument restarted;
    LoadVisitAndPrinters(restarted, testing::FakePrinterSystem({"A", "PrinterA", served}, "A"),
                         folder.Path());
    EXPECT_EQ(restarted.SelectedPrinterIndex(), 2);
    EXPECT_EQ(restarted.ChosenPrinter(), served);
  }
}

// The clinic's texts come back in the file's form: "〜" typed on this system as "～".
TEST(WriteClinicSettings, AClinicTextReadsBackInTheFormTheFileHoldsIt) {
  SettingsFolder folder;
  VisitDocument window;
  SettingsBoxes boxes;
  FillClinic(window, "山田医院", "港区1〜3", "03−1234", "F");
  ASSERT_TRUE(Save(window, boxes, folder.File()));
  EXPECT_TRUE(boxes.Shown().empty());
  const ClinicSettings back = ReadClinicSettings(*ReadFileBytes(folder.File()));
  EXPECT_EQ(back.Adr, "港区1～3");
  EXPECT_EQ(back.Tel, "03－1234");
}

TEST(WriteClinicSettings, AFieldWithALineBreakKeepsEveryLaterLineInPlace) {
  SettingsFolder folder;
  VisitDocument window;
  SettingsBoxes boxes;
  FillClinic(window, "山田\n医院", "A", "T", "F");
  ASSERT_TRUE(Save(window, boxes, folder.File()));
  const ClinicSettings back = ReadClinicSettings(*ReadFileBytes(folder.File()));
  EXPECT_EQ(back.Clinic, "山田 医院");
  EXPECT_EQ(back.Adr, "A");
  EXPECT_EQ(back.Fax, "F");
}

TEST(WriteClinicSettings, ATextShiftJisCannotHoldIsSaidAndTheOldFileStays) {
  SettingsFolder folder;
  const std::string old = "prindex=0\r\nprname=P\r\nclinic=old\r\nadr=\r\ntel=\r\nfax=\r\n";
  ASSERT_TRUE(ReplaceFileBytes(folder.File(), old));
  VisitDocument window;
  SettingsBoxes boxes;
  // The address field holds a character that Shift-JIS has no form for.
  FillClinic(window, "new", "東京都\U0001F3E5", "T", "F");
  EXPECT_FALSE(Save(window, boxes, folder.File()));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].find("「診療所所在」"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(folder.File()), old);
}

TEST(WriteClinicSettings, AFailedWriteKeepsTheOldFileWholeAndLeavesNoTemporaryFile) {
  SettingsFolder folder;
  const std::string old = "prindex=0\r\nprname=P\r\nclinic=old clinic\r\nadr=\r\ntel=\r\nfax=\r\n";
  ASSERT_TRUE(ReplaceFileBytes(folder.File(), old));
  VisitDocument window;
  SettingsBoxes boxes;
  FillClinic(window, std::string(4096, 'n'), "A", "T", "F");

  // A file size limit makes the write fail part-way, as a full disk would.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = Save(window, boxes, folder.File());
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(boxes.Shown(), std::vector<std::string>{kSettingsNotWritableMessage});
  EXPECT_EQ(ReadFileBytes(folder.File()), old);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{kClinicSettingsFile});
}

TEST(WriteClinicSettings, AFolderThatCannotTakeTheFileIsSaid) {
  SettingsFolder folder;
  VisitDocument window;
  SettingsBoxes boxes;
  EXPECT_FALSE(Save(window, boxes, folder.Path() / "no-such-folder" / kClinicSettingsFile));
  fs::create_directory(folder.File());  // a folder stands where the file belongs
  EXPECT_FALSE(Save(window, boxes, folder.File()));
  EXPECT_EQ(boxes.Shown(), std::vector<std::string>(2, kSettingsNotWritableMessage));
  EXPECT_TRUE(fs::is_directory(folder.File()));
}

// A folder the user may not add files to, holding a settings file the user may write: the file
// is rewritten in place. Where the file refuses writes too, the save says so and nothing changes.
TEST(WriteClinicSettings, InAReadOnlyFolderAWritableFileIsRewrittenInPlace) {
  const std::string old = "prindex=0\r\nprname=P\r\nclinic=old\r\nadr=\r\ntel=\r\nfax=\r\n";
  const struct {
    const char* What;
    mode_t FileMode;
    bool Saved;
  } cases[] = {
      {"a writable file", 0644, true},
      {"a read-only file", 0444, false},
  };
  for (const auto& c : cases) {
    SettingsFolder folder;
    ASSERT_TRUE(ReplaceFileBytes(folder.File(), old));
    ASSERT_EQ(::chown(folder.File().c_str(), testing::kNobody, testing::kNoGroup), 0);
    ASSERT_EQ(::chmod(folder.File().c_str(), c.FileMode), 0);
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);  // root's, closed to nobody
    const int result = testing::RunAsNobody([&] {
      VisitDocument window;
      SettingsBoxes boxes;
      FillClinic(window, "new clinic", "A", "T", "F");
      const bool saved = Save(window, boxes, folder.File());
      const bool said = boxes.Shown() == std::vector<std::string>{kSettingsNotWritableMessage};
      return saved && boxes.Shown().empty() ? 0 : !saved && said ? 1 : 2;
    });
    EXPECT_EQ(result, c.Saved ? 0 : 1) << c.What << " (101: could not become nobody)";
    const std::optional<std::string> now = ReadFileBytes(folder.File());
    ASSERT_TRUE(now.has_value()) << c.What;
    if (c.Saved) {
      EXPECT_EQ(ReadClinicSettings(*now).Clinic, "new clinic") << c.What;
    } else {
      EXPECT_EQ(now, old) << c.What;
    }
    EXPECT_EQ(folder.Files(), std::vector<std::string>{kClinicSettingsFile}) << c.What;
  }
}

// A settings file shared through a link, and one of nobody's with its own mode: the save keeps
// the link, the mode and the owner.
TEST(WriteClinicSettings, KeepsALinkToASharedFileAndTheFilesModeAndOwner) {
  SettingsFolder shared;
  SettingsFolder folder;
  const std::string old = "prindex=0\r\nprname=P\r\nclinic=old\r\nadr=\r\ntel=\r\nfax=\r\n";
  ASSERT_TRUE(ReplaceFileBytes(shared.File(), old));
  ASSERT_EQ(::chown(shared.File().c_str(), testing::kNobody, testing::kNoGroup), 0);
  ASSERT_EQ(::chmod(shared.File().c_str(), 0600), 0);
  fs::create_symlink(shared.File(), folder.File());

  VisitDocument window;

  SettingsBoxes boxes;
  FillClinic(window, "shared clinic", "A", "T", "F");
  ASSERT_TRUE(Save(window, boxes, folder.File()));
  EXPECT_TRUE(fs::is_symlink(folder.File()));
  EXPECT_EQ(ReadClinicSettings(*ReadFileBytes(shared.File())).Clinic, "shared clinic");
  struct stat status {};
  ASSERT_EQ(::stat(shared.File().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(status.st_uid, testing::kNobody);
  EXPECT_EQ(status.st_gid, testing::kNoGroup);
  EXPECT_EQ(shared.Files(), std::vector<std::string>{kClinicSettingsFile});
}

}  // namespace
}  // namespace meisaisho
