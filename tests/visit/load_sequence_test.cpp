#include "visit/load_sequence.h"

#include "visit/form_names.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "readers/detail_record.h"
#include "readers/patient_summary.h"
#include "statement/columns.h"
#include "storage/file_bytes.h"
#include "support/fake_printer_system.h"
#include "support/files.h"
#include "support/hang_watch.h"
#include "support/said.h"
#include "support/shift_jis.h"
#include "support/temp_folder.h"
#include "support/visit_folder.h"
#include "text/cp932.h"
#include "visit/clinic_settings_file.h"
#include "visit/completeness.h"
#include "visit/dump_json.h"
#include "visit/issued_archive.h"
#include "visit/printer_choice.h"

namespace meisaisho {
namespace {

namespace fs = std::filesystem;
using testing::VisitFolder;

const fs::path kVisits = fs::path(MEISAISHO_FIXTURES_DIR) / "visits";

// A visit opened as the program opens it: the printers, the load, the printer choice.
struct Loaded {
  VisitDocument window;
  testing::Said boxes;
  testing::FakePrinterSystem printers{{"PrinterA", "PrinterB"}, "PrinterB"};
  bool complete = false;
  LoadedRecords records;

  void Take(LoadResult result) {
    complete = result.Complete;
    records = std::move(result.Records);
    boxes = testing::Said(std::move(result.Found));
  }
};

std::unique_ptr<Loaded> Load(const fs::path& folder) {
  auto loaded = std::make_unique<Loaded>();
  loaded->Take(LoadVisitAndPrinters(loaded->window, loaded->printers, folder));
  return loaded;
}

const std::string kSettingsMissing = kSettingsMissingMessage;

TEST(RunLoadSequence, AWholeVisitLoadsWithoutMessages) {
  const auto loaded = Load(kVisits / "first_visit");
  EXPECT_TRUE(loaded->complete);
  EXPECT_TRUE(loaded->window.Messages().empty());
  EXPECT_EQ(loaded->window.FieldText(Field::ClinicName), "さくら内科クリニック");
  EXPECT_EQ(loaded->window.FieldText(Field::ClinicAddress), "東京都世田谷区桜町1-2-3");
  EXPECT_EQ(loaded->window.FieldText(Field::ClinicPhone), "03-1234-5678");
  EXPECT_EQ(loaded->window.FieldText(Field::ClinicFax), "03-1234-5679");
  EXPECT_EQ(loaded->window.Printers(), (std::vector<std::string>{"PrinterA", "PrinterB"}));
  EXPECT_EQ(loaded->window.Checked(), (std::vector<bool>{true, false}));
  EXPECT_EQ(loaded->window.SelectedPrinterIndex(), 0);
  EXPECT_EQ(loaded->window.DefaultPrinterName(), "PrinterB");
  EXPECT_EQ(loaded->window.ChosenPrinter(), "PrinterA");
  EXPECT_EQ(loaded->window.FieldText(Field::PatientName), "佐藤　花子");
  EXPECT_EQ(loaded->window.FieldText(Field::CopayRatio), "2割");
  EXPECT_EQ(loaded->window.FieldText(Field::WorkFolder), "C:\\QOR\\WORK");
  EXPECT_TRUE(loaded->window.StatementGridSetUp());
  EXPECT_EQ(loaded->window.Cell(1, 2), "初診（乳幼児時間外）加算");
  EXPECT_EQ(loaded->window.Cell(1, 3), "乳幼児指導");
  EXPECT_EQ(loaded->records.CurrentRow, 4);
  EXPECT_EQ(loaded->records.Host.Units.Count, 5);
  ASSERT_TRUE(loaded->records.Sections.has_value());
  EXPECT_EQ((*loaded->records.Sections)[Section::Guidance], TextList{"a1:80"});
}

TEST(RunLoadSequence, AMissingHostFileEndsTheLoadAtItsStep) {
  const struct {
    const char* missing;
    bool workFolderShown;
    bool patientShown;
    bool headerWritten;
  } cases[] = {
      {kHostConfigFile, false, false, false},
      {kPatientSummaryFile, true, false, false},
      {kDetailRecordFile, true, true, true},
  };
  for (const auto& c : cases) {
    VisitFolder folder(kVisits / "first_visit");
    folder.Remove(c.missing);
    const auto loaded = Load(folder.Path());
    const VisitDocument& window = loaded->window;
    EXPECT_FALSE(loaded->complete) << c.missing;
    EXPECT_EQ(window.Messages(),
              std::vector<std::string>{MissingFileMessage(c.missing, folder.Path())});
    EXPECT_EQ(window.FieldText(Field::ClinicName), "さくら内科クリニック") << c.missing;
    EXPECT_EQ(!window.FieldText(Field::WorkFolder).empty(), c.workFolderShown) << c.missing;
    EXPECT_EQ(!window.FieldText(Field::PatientName).empty(), c.patientShown) << c.missing;
    EXPECT_EQ(window.StatementGridSetUp(), c.headerWritten) << c.missing;
    // No statement rows and no copay ratio without the detail record.
    EXPECT_EQ(window.UsedRowCount(), 0) << c.missing;
    EXPECT_EQ(window.FieldText(Field::CopayRatio), "") << c.missing;
    // No field the load never reached holds anything, least of all a control's name.
    for (int field = 0; field < kFieldCount; ++field) {
      const std::string& text = window.FieldText(static_cast<Field>(field));
      EXPECT_EQ(text.find("Edit"), std::string::npos) << c.missing << ": " << text;
    }
  }
  EXPECT_EQ(MissingFileMessage(kDetailRecordFile, "/visit"),
            "meistempがありません\nフォルダ: /visit\n"
            "請求システムで会計を終えてから、もう一度開いて下さい");
  // The folder by its whole path, and for the configuration the advice that can help.
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(MissingFileMessage(kPatientSummaryFile, "."),
            "meisai.txtがありません\nフォルダ: " + here +
                "\n請求システムで会計を終えてから、もう一度開いて下さい");
  EXPECT_EQ(MissingFileMessage(kHostConfigFile, "./"),
            "qor.iniがありません\nフォルダ: " + here +
                "\n請求システムの作業フォルダで起動するか、--dir でそのフォルダを指定して下さい");
}

// Each thing the load says names the file it is about and how it is shown; the printers' words are
// about no file.
TEST(RunLoadSequence, EachFindingNamesItsFileAndHowItIsShown) {
  using Kind = Diagnostic::Kind;
  const Diagnostic noSettings{Kind::Message, kClinicSettingsFile, kSettingsMissing};
  const struct {
    const char* What;
    const char* Fixture;
    const char* Missing;
    testing::FakePrinterSystem Printers;
    std::function<Diagnostics(const fs::path& folder)> Expected;
  } cases[] = {
      {"a whole visit, no default printer", "first_visit", nullptr,
       testing::FakePrinterSystem({"PrinterA"}, ""),
       [](const fs::path&) {
         return Diagnostics{{Kind::Message, "", "no default printer"}};
       }},
      {"no settings, an amount that is no number", "bad_amount", nullptr,
       testing::FakePrinterSystem({"PrinterA"}, "PrinterA"),
       [&](const fs::path&) {
         return Diagnostics{noSettings,
                            {Kind::Error, kPatientSummaryFile, "'４５０円' は数値ではありません"}};
       }},
      {"no detail record", "first_visit", kDetailRecordFile,
       testing::FakePrinterSystem({"PrinterA"}, "PrinterA"),
       [](const fs::path& folder) {
         return Diagnostics{
             {Kind::Message, kDetailRecordFile, MissingFileMessage(kDetailRecordFile, folder)}};
       }},
      {"a saved printer that is gone", "first_visit", nullptr,
       testing::FakePrinterSystem({"Other"}, "Other"),
       [](const fs::path&) {
         return Diagnostics{
             {Kind::Message, kClinicSettingsFile, SavedPrinterGoneMessage("PrinterA")}};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    VisitFolder folder(kVisits / c.Fixture);
    if (c.Missing != nullptr) folder.Remove(c.Missing);
    VisitDocument window;
    const LoadResult result = LoadVisitAndPrinters(window, c.Printers, folder.Path());
    EXPECT_EQ(result.Found, c.Expected(folder.Path()));
    EXPECT_EQ(testing::Said(result.Found).Shown(), window.Messages());
  }
}

TEST(RunLoadSequence, AnErrorInsideAStepIsShownAndKeepsWhatWasFilled) {
  const auto loaded = Load(kVisits / "bad_amount");
  EXPECT_FALSE(loaded->complete);
  EXPECT_EQ(loaded->window.Messages(),
            (std::vector<std::string>{kSettingsMissing, "'４５０円' は数値ではありません"}));
  EXPECT_EQ(loaded->window.FieldText(Field::TotalPoints), "150 点");
  EXPECT_EQ(loaded->window.FieldText(Field::CopayAmount), "");
  EXPECT_FALSE(loaded->window.StatementGridSetUp());  // the set-up comes after the summary
  EXPECT_EQ(loaded->window.UsedRowCount(), 0);
}

// The document keeps what the load gave each field and cell beside what the user made of it.
TEST(RunLoadSequence, TheDocumentKeepsTheLoadedValuesBesideTheEdits) {
  const auto loaded = Load(kVisits / "first_visit");
  VisitDocument& document = loaded->window;
  ASSERT_TRUE(document.LoadComplete());
  const std::string item = document.Cell(kNameColumn, 0);
  ASSERT_FALSE(item.empty());
  document.SetFieldText(Field::PatientName, "佐藤　花");
  document.SetCell(kNameColumn, 0, "訂正した項目");
  EXPECT_EQ(document.FieldText(Field::PatientName), "佐藤　花");
  EXPECT_EQ(document.LoadedFieldText(Field::PatientName), "佐藤　花子");
  EXPECT_EQ(document.Cell(kNameColumn, 0), "訂正した項目");
  EXPECT_EQ(document.LoadedCell(kNameColumn, 0), item);
  EXPECT_EQ(document.LoadedFieldText(Field::BilledAmount), document.FieldText(Field::BilledAmount));
}

TEST(RunLoadSequence, ARecordThatEndsEarlyKeepsTheRatio) {
  const auto loaded = Load(kVisits / "truncated_record");
  EXPECT_FALSE(loaded->complete);
  ASSERT_EQ(loaded->window.Messages().size(), 2u);
  EXPECT_NE(loaded->window.Messages()[1].find("26 行"), std::string::npos);
  EXPECT_EQ(loaded->window.FieldText(Field::CopayRatio), "2割");
  EXPECT_FALSE(loaded->records.Sections.has_value());
}

// A file that is there but cannot be read is not called missing: the message says why.
TEST(RunLoadSequence, AFolderInPlaceOfAFileIsSaidToBeUnreadable) {
  VisitFolder folder(kVisits / "first_visit");
  folder.Remove(kDetailRecordFile);
  fs::create_directory(folder.Path() / kDetailRecordFile);
  const auto loaded = Load(folder.Path());
  EXPECT_FALSE(loaded->complete);
  EXPECT_EQ(
      loaded->window.Messages(),
      std::vector<std::string>{"meistempを読めません: ファイルではなくフォルダです\nフォルダ: " +
                               folder.Path().string()});
}

TEST(RunLoadSequence, WithoutSettingsTheLoadSaysSoAndGoesOnWithEmptyClinicFields) {
  VisitFolder folder(kVisits / "first_visit");
  folder.Remove(kClinicSettingsFile);
  const auto loaded = Load(folder.Path());
  EXPECT_TRUE(loaded->complete);
  EXPECT_EQ(loaded->window.Messages(), std::vector<std::string>{kSettingsMissing});
  EXPECT_EQ(kSettingsMissing,
            "設定ファイルがないので通常使うプリンタで印刷します\n"
            "医院名、電話、プリンタ等を入力後設定ボタンを押し一度終了して下さい");
  for (Field field :
       {Field::ClinicAddress, Field::ClinicName, Field::ClinicPhone, Field::ClinicFax}) {
    EXPECT_EQ(loaded->window.FieldText(field), "") << form::FieldControl(field);
  }
  EXPECT_EQ(loaded->window.Checked(), (std::vector<bool>{false, false}));
  EXPECT_EQ(loaded->window.SelectedPrinterIndex(), -1);
  EXPECT_EQ(loaded->window.ChosenPrinter(), "PrinterB");
  EXPECT_EQ(loaded->window.Cell(1, 0), "初診料");  // the statement is loaded as ever
}

TEST(RunLoadSequence, ASettingsFileThatCannotBeReadIsSaidAndTheLoadGoesOnWithoutIt) {
  const struct {
    const char* What;
    std::function<void(const fs::path&)> Make;
    std::string Reason;
  } cases[] = {
      {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
       "ファイルではなく名前付きパイプです"},
      {"a folder", [](const fs::path& file) { fs::create_directory(file); },
       "ファイルではなくフォルダです"},
      {"too large",
       [](const fs::path& file) {
         std::ofstream(file, std::ios::binary) << std::string(65537, ';');
       },
       "65537 バイトあり、大きすぎます (設定ファイルは 65536 バイトまでです)"},
  };
  for (const auto& c : cases) {
    VisitFolder folder(kVisits / "first_visit");
    folder.Remove(kClinicSettingsFile);
    c.Make(folder.Path() / kClinicSettingsFile);
    const auto loaded = [&] {
      const testing::HangWatch watch(std::string("the load with dorvex.ini as ") + c.What);
      return Load(folder.Path());
    }();
    EXPECT_TRUE(loaded->complete) << c.What;
    EXPECT_EQ(loaded->window.Messages(),
              std::vector<std::string>{"dorvex.iniを読めません: " + c.Reason})
        << c.What;
    EXPECT_FALSE(loaded->window.Visit().Settings.has_value()) << c.What;
    EXPECT_EQ(loaded->window.FieldText(Field::ClinicName), "") << c.What;
    EXPECT_EQ(loaded->window.SelectedPrinterIndex(), -1) << c.What;
    EXPECT_EQ(loaded->window.Cell(1, 0), "初診料") << c.What;
  }
}

TEST(RunLoadSequence, MessagesComeInTheOrderOfTheSteps) {
  VisitFolder folder(kVisits / "first_visit");
  folder.Remove(kClinicSettingsFile);
  folder.Remove(kPatientSummaryFile);
  auto loaded = std::make_unique<Loaded>();
  loaded->printers = testing::FakePrinterSystem({}, "");
  loaded->Take(LoadVisitAndPrinters(loaded->window, loaded->printers, folder.Path()));
  EXPECT_EQ(loaded->window.Messages(),
            (std::vector<std::string>{"no default printer", kSettingsMissing,
                                      MissingFileMessage(kPatientSummaryFile, folder.Path())}));
  EXPECT_EQ(loaded->boxes.Shown(), loaded->window.Messages());
  EXPECT_EQ(loaded->boxes.Errors(), std::vector<std::string>{});
}

// The load reads the settings and the host's files and nothing else: the printers and their
// ticks stay as the printer step left them, whatever the settings say.
TEST(RunLoadSequence, LeavesThePrintersAlone) {
  VisitDocument document;
  document.SetPrinters({"PrinterA", "PrinterB"}, "PrinterB");
  document.SetPrinterChoice("PrinterB", 1, {false, true});
  const LoadResult result = RunLoadSequence(document, kVisits / "first_visit");
  ASSERT_TRUE(result.Complete);
  const testing::Said boxes(result.Found);
  ASSERT_EQ(document.Visit().Settings->Prindex, "0");  // the file names another printer
  EXPECT_EQ(document.Printers(), (std::vector<std::string>{"PrinterA", "PrinterB"}));
  EXPECT_EQ(document.Checked(), (std::vector<bool>{false, true}));
  EXPECT_EQ(document.ChosenPrinter(), "PrinterB");
  EXPECT_EQ(document.SelectedPrinterIndex(), 1);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_TRUE(document.Messages().empty());
}

TEST(VisitDocument, StartsLikeTheWindowAndGrowsToHoldEveryRow) {
  VisitDocument window;
  EXPECT_EQ(window.FieldText(Field::ChartNumber), "");
  EXPECT_EQ(window.FieldText(Field::ReceiptDate), "");
  EXPECT_EQ(window.FieldText(Field::BilledAmount), "");
  EXPECT_EQ(window.FieldText(Field::Remarks), "");
  EXPECT_EQ(window.RowCount(), 39);
  EXPECT_EQ(window.UsedRowCount(), 0);
  window.SetCell(2, 56, "12");
  EXPECT_EQ(window.Cell(2, 56), "12");
  EXPECT_EQ(window.UsedRowCount(), 57);
  EXPECT_EQ(window.Cell(0, 500), "");
}

// The grid's used rows below the header, as the views show them: the window draws its header from
// whether the load set the grid up, so that is what the first row tells.
std::vector<std::array<std::string, 4>> GridOf(const VisitDocument& window) {
  const bool setUp = window.StatementGridSetUp();
  std::vector<std::array<std::string, 4>> rows;
  if (setUp || window.UsedRowCount() > 0) {
    const std::string header = setUp ? "header" : "";
    rows.push_back({header, header, header, header});
  }
  for (int row = 0; row < window.UsedRowCount(); ++row) {
    rows.push_back(
        {window.Cell(0, row), window.Cell(1, row), window.Cell(2, row), window.Cell(3, row)});
  }
  return rows;
}

// A clock that moves only when the load pauses, by the pause, and then lets the test act at the
// new moment, as a host writing meanwhile would.
class SteppedClock : public WaitClock {
 public:
  explicit SteppedClock(std::function<void(std::chrono::milliseconds sinceStart)> atEachStep)
      : atEachStep_(std::move(atEachStep)) {}
  std::chrono::steady_clock::time_point Now() const override { return start_ + elapsed_; }
  void Sleep(std::chrono::milliseconds pause) const override {
    elapsed_ += pause;
    atEachStep_(elapsed_);
  }
  std::chrono::milliseconds Elapsed() const { return elapsed_; }

 private:
  std::function<void(std::chrono::milliseconds)> atEachStep_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  mutable std::chrono::milliseconds elapsed_{0};
};

// The billing system at work on a thread of its own: asked to write, it writes one of the visit's
// files, and says when it is done.
class HostAtWork {
 public:
  HostAtWork() : thread_([this] { Work(); }) {}
  ~HostAtWork() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  // Appends the bytes, or replaces the file's content with them; returns once that is done.
  void Write(const fs::path& file, std::string bytes, bool append) {
    std::unique_lock<std::mutex> lock(mutex_);
    file_ = file;
    bytes_ = std::move(bytes);
    append_ = append;
    pending_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !pending_; });
  }

 private:
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      changed_.wait(lock, [this] { return pending_ || stopping_; });
      if (stopping_) return;
      std::ofstream(file_, std::ios::binary | (append_ ? std::ios::app : std::ios::trunc))
          << bytes_;
      pending_ = false;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  fs::path file_;
  std::string bytes_;
  bool append_ = false;
  bool pending_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

// A window during whose first loads the host writes one of its files, at the moment the load
// shows what it read from a given file: after that file was read, before the load is over.
class WindowWithHostAtWork : public VisitDocument {
 public:
  WindowWithHostAtWork(Field trigger, fs::path file, std::string bytes, bool append, int loads)
      : trigger_(trigger),
        file_(std::move(file)),
        bytes_(std::move(bytes)),
        append_(append),
        loadsLeft_(loads) {}
  void SetFieldText(Field field, const std::string& text) override {
    VisitDocument::SetFieldText(field, text);
    if (field == trigger_ && loadsLeft_ > 0) {
      --loadsLeft_;
      host_.Write(file_, bytes_, append_);
    }
  }

 private:
  HostAtWork host_;
  Field trigger_;
  fs::path file_;
  std::string bytes_;
  bool append_;
  int loadsLeft_;
};

// A host file that changes during a load makes the load start again from a clean window; when
// the files stand still the statement is the one of the files as they stand, with each message
// once; when they never do, the load ends saying the host is still writing.
TEST(RunLoadSequence, AHostFileThatChangesDuringTheLoadIsReadAgain) {
  const struct {
    const char* What;
    const char* Fixture;
    Field Trigger;
    const char* File;
    std::string Bytes;
    bool Append;
    int Loads;  // how many loads see the file change
    bool Complete;
  } cases[] = {
      {"meistemp grows during the first load", "first_visit", Field::CopayRatio, kDetailRecordFile,
       "\r\n", true, 1, true},
      {"meisai.txt grows during three loads", "first_visit", Field::PatientName,
       kPatientSummaryFile, "\r\n", true, 3, true},
      {"meistemp is rewritten with a shorter visit", "long_statement", Field::CopayRatio,
       kDetailRecordFile, ReadFileBytes(kVisits / "first_visit" / kDetailRecordFile).value(), false,
       1, true},
      {"meistemp grows during every load", "first_visit", Field::CopayRatio, kDetailRecordFile, "x",
       true, 100, false},
      {"qor.ini grows during every load", "first_visit", Field::WorkFolder, kHostConfigFile, "\r\n",
       true, 100, false},
  };
  for (const auto& c : cases) {
    VisitFolder folder(kVisits / c.Fixture);
    WindowWithHostAtWork window(c.Trigger, folder.Path() / c.File, c.Bytes, c.Append, c.Loads);
    testing::FakePrinterSystem printers({"PrinterA", "PrinterB"}, "PrinterB");
    const SteppedClock clock([](std::chrono::milliseconds) {});
    LoadPacing pacing;
    pacing.Clock = &clock;
    const LoadResult result = LoadVisitAndPrinters(window, printers, folder.Path(), pacing);
    const bool complete = result.Complete;
    const testing::Said boxes(result.Found);
    EXPECT_EQ(complete, c.Complete) << c.What;
    // The whole files are read at once; each reread after a pause.
    EXPECT_EQ(clock.Elapsed(),
              std::chrono::milliseconds(std::min(c.Loads, kRereads) * kRereadPauseMilliseconds))
        << c.What;
    EXPECT_EQ(window.Printers(), (std::vector<std::string>{"PrinterA", "PrinterB"})) << c.What;
    if (c.Complete) {
      // The same as a load of the files as they stand now.
      const auto again = Load(folder.Path());
      EXPECT_EQ(window.Messages(), again->window.Messages()) << c.What;
      EXPECT_EQ(GridOf(window), GridOf(again->window)) << c.What;
      EXPECT_EQ(window.FieldText(Field::PatientName), again->window.FieldText(Field::PatientName))
          << c.What;
      EXPECT_EQ(result.Records.CurrentRow, again->records.CurrentRow) << c.What;
      // Each message shown once, after the files stood still.
      EXPECT_EQ(boxes.Shown(), again->boxes.Shown()) << c.What;
    } else {
      ASSERT_EQ(window.Messages().size(), 1u) << c.What;
      const std::string& message = window.Messages()[0];
      EXPECT_NE(message.find(std::string("まだ ") + c.File + " を書いています"), std::string::npos)
          << c.What;
      EXPECT_NE(message.find(kStillWritingAdvice), std::string::npos) << c.What;
      EXPECT_EQ(boxes.Errors(), window.Messages()) << c.What;
    }
  }
}

// A host file larger than any real one is refused before it is read, with its size.
TEST(RunLoadSequence, AHostFileAbove64MiBIsRefusedWithItsSize) {
  const struct {
    const char* File;
    std::uintmax_t Size;
    const char* Message;  // nullptr: the file is read
  } cases[] = {
      {kDetailRecordFile, kLargestHostFile + 1, "meistemp は 67108865 バイトあり、大きすぎる"},
      {kPatientSummaryFile, std::uintmax_t{2} << 30, "meisai.txt は 2147483648 バイトあり"},
      // The largest read: its visit, then zeros behind its code line, which are one line too
      // long for any host file.
      {kDetailRecordFile, kLargestHostFile,
       "meistemp の 31 行目が 67108681 バイトあり、長すぎます"},
  };
  for (const auto& c : cases) {
    VisitFolder folder(kVisits / "first_visit");
    fs::resize_file(folder.Path() / c.File, c.Size);  // sparse: no disk is filled
    const auto loaded = Load(folder.Path());
    EXPECT_FALSE(loaded->complete) << c.File;
    ASSERT_EQ(loaded->window.Messages().size(), 1u) << c.File;
    const std::string& message = loaded->window.Messages()[0];
    EXPECT_EQ(message.find(c.Message), 0u) << message;
    EXPECT_NE(message.find(kBrokenFileAdvice), std::string::npos) << message;
  }
}

// A summary or record in UTF-8 is said once and loads as ever; a qor.ini that names no units is
// said once too.
TEST(RunLoadSequence, SaysOnceWhenAHostFileSeemsUtf8OrNamesNoUnits) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string utf8Warning = " は Shift-JIS ではなく UTF-8 で書かれているようです";
  const struct {
    const char* What;
    const char* File;
    std::function<std::string(const std::string&)> Rewrite;
    std::vector<std::string> Messages;  // each the start of one message
  } cases[] = {
      {"Shift-JIS as ever", kPatientSummaryFile, [](const std::string& s) { return s; }, {}},
      {"meisai.txt in UTF-8 with a byte-order mark",
       kPatientSummaryFile,
       [&](const std::string& s) { return bom + ToUtf8(Cp932View(s)); },
       {kPatientSummaryFile + utf8Warning}},
      {"meistemp in UTF-8",
       kDetailRecordFile,
       [](const std::string& s) { return ToUtf8(Cp932View(s)); },
       {kDetailRecordFile + utf8Warning}},
      {"qor.ini without a unit line",
       kHostConfigFile,
       [](const std::string&) { return std::string("[qor]\r\nwpath=C:\\QOR\\WORK\r\n"); },
       {"qor.ini に単位の名前"}},
      {"qor.ini with unit codes but no names",
       kHostConfigFile,
       [](const std::string&) { return std::string("unit=TCKHG\r\nwpath=C:\\QOR\\WORK\r\n"); },
       {"qor.ini に単位の名前"}},
  };
  for (const auto& c : cases) {
    VisitFolder folder(kVisits / "first_visit");
    folder.Write(c.File, c.Rewrite(folder.Read(c.File)));
    const auto loaded = Load(folder.Path());
    EXPECT_TRUE(loaded->complete) << c.What;
    ASSERT_EQ(loaded->window.Messages().size(), c.Messages.size()) << c.What;
    for (std::size_t i = 0; i < c.Messages.size(); ++i) {
      EXPECT_EQ(loaded->window.Messages()[i].find(c.Messages[i]), 0u)
          << c.What << ": " << loaded->window.Messages()[i];
    }
  }
}

// A settings file that is not whole Shift-JIS text shows its clinic data as read, and says so,
// naming the file, in a message and in the notice the window and the preview show in red.
TEST(RunLoadSequence, AFlawedSettingsFileIsSaidAndItsDataShownAsRead) {
  const std::string wholeUtf8 =
      "prindex=-1\r\nprname=\r\nclinic=さくら内科クリニック\r\nadr=東京都世田谷区桜町1-2-3\r\n"
      "tel=03-1234-5678\r\nfax=03-1234-5679\r\n";
  const std::string whole = testing::ShiftJis(wholeUtf8);
  const struct {
    const char* What;
    std::string Bytes;
    std::string Clinic;  // the clinic's name as shown
    std::string Fax;
    std::vector<std::string> Said;  // each part of the notice
  } cases[] = {
      {"whole", whole, "さくら内科クリニック", "03-1234-5679", {}},
      {"cut in the fax",
       whole.substr(0, whole.size() - 5),
       "さくら内科クリニック",
       "03-1234-5",
       {"dorvex.ini の最後の行に改行がなく、途中で切れています"}},
      {"cut in the address",
       whole.substr(0, whole.find("1-2-3")),
       "さくら内科クリニック",
       "",
       {"途中で切れています"}},
      {"UTF-8",
       wholeUtf8,
       "さくら内科クリニック",
       "03-1234-5679",
       {"dorvex.ini は Shift-JIS ではなく UTF-8 で書かれています"}},
      {"bytes Shift-JIS lacks",
       "prindex=-1\r\nprname=\r\nclinic=\xFF\xFD\r\n",
       "\uFFFD\uFFFD",
       "",
       {"dorvex.ini に Shift-JIS の文字でないバイトがあります"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    VisitFolder folder(kVisits / "first_visit");
    folder.Write(kClinicSettingsFile, c.Bytes);
    const auto loaded = Load(folder.Path());
    EXPECT_TRUE(loaded->complete);
    EXPECT_TRUE(loaded->window.Issuable());  // printing stays possible
    EXPECT_EQ(loaded->window.FieldText(Field::ClinicName), c.Clinic);
    EXPECT_EQ(loaded->window.FieldText(Field::ClinicFax), c.Fax);
    const std::string notice = loaded->window.Visit().SettingsNotice;
    EXPECT_EQ(notice.empty(), c.Said.empty()) << notice;
    for (const std::string& part : c.Said)
      EXPECT_NE(notice.find(part), std::string::npos) << notice;
    if (c.Said.empty()) {
      EXPECT_TRUE(loaded->window.Messages().empty());
    } else {
      EXPECT_NE(notice.find("設定保存"), std::string::npos) << notice;
      EXPECT_EQ(loaded->window.Messages(), std::vector<std::string>{notice});
    }
  }
}

// A meisaisho.ini that names no usable archive is said at the start, not first at a print.
TEST(RunLoadSequence, AnArchiveSettingThatCannotBeUsedIsSaidAtTheStart) {
  VisitFolder folder(kVisits / "first_visit");
  folder.Write(kOwnSettingsFile, std::string("\xFF\xFE"
                                             "a\0=\0\n\0",
                                             8));
  const auto loaded = Load(folder.Path());
  EXPECT_TRUE(loaded->complete);
  const std::string said =
      "meisaisho.ini が UTF-8 のテキストではありません。UTF-8 で保存し直して下さい";
  EXPECT_EQ(loaded->window.Visit().ArchiveNotice, said);
  EXPECT_EQ(loaded->window.Messages(), std::vector<std::string>{said});
  // A usable setting says nothing.
  folder.Write(kOwnSettingsFile, "archive=kept\n");
  EXPECT_TRUE(Load(folder.Path())->window.Messages().empty());
}

// A visit of many items: its item texts run past 300 lines, and every item still gets its row.
TEST(RunLoadSequence, ALongItemTextBlockKeepsEveryRow) {
  VisitFolder folder(kVisits / "first_visit");
  const std::string example = folder.Read(kDetailRecordFile);
  constexpr int kItems = 160;                            // 320 text lines
  std::string texts, index = "&", codes = "!20261210 ";  // the visit's date
  for (int k = 0; k < kItems; ++k) {
    texts += testing::ShiftJis("指導" + std::to_string(k)) + "\r\n 10\r\n";
    index += "a" + std::to_string(2 * k + 1) + "\r\n";
    codes += "#a" + std::to_string(k + 1) + ":10";
  }
  const std::size_t marker = example.find("\n%");
  ASSERT_NE(marker, std::string::npos);
  folder.Write(kDetailRecordFile,
               example.substr(0, marker + 1) + "%\r\n" + texts + index + codes + "\r\n");
  const auto loaded = Load(folder.Path());
  ASSERT_TRUE(loaded->complete) << (loaded->window.Messages().empty()
                                        ? ""
                                        : loaded->window.Messages().back());
  int rows = 0;
  for (int row = 0; row < loaded->window.StatementEnd(); ++row)
    rows += loaded->window.Cell(1, row).rfind("指導", 0) == 0 ? 1 : 0;
  EXPECT_EQ(rows, kItems);
  EXPECT_EQ(loaded->window.Cell(1, loaded->window.StatementEnd() - 1), "指導159");
}

// A NUL byte in a host's text is part of the message, not its end, in the window and the dump.
TEST(RunLoadSequence, AnErrorTextKeepsEveryByteAfterANul) {
  VisitFolder folder(kVisits / "bad_amount");
  const std::string summary = folder.Read(kPatientSummaryFile);
  const std::string yen = testing::ShiftJis("４５０円");
  const std::size_t amount = summary.find(yen);
  ASSERT_NE(amount, std::string::npos);
  const std::string withNul = std::string(
      "76\0"
      "40",
      5);
  folder.Write(kPatientSummaryFile,
               summary.substr(0, amount) + withNul + summary.substr(amount + yen.size()));
  const auto loaded = Load(folder.Path());
  EXPECT_FALSE(loaded->complete);
  ASSERT_EQ(loaded->window.Messages().size(), 2u);
  EXPECT_EQ(loaded->window.Messages()[1], "'" + withNul + "' は数値ではありません");
  const std::string dump = DumpJson(loaded->window, loaded->records.Sections);
  EXPECT_NE(dump.find("'76\\u000040'"), std::string::npos) << dump;
}

}  // namespace
}  // namespace meisaisho

namespace meisaisho {
namespace {

const fs::path kExampleVisit = fs::path(MEISAISHO_SOURCE_DIR) / "examples" / "visit";

std::unique_ptr<Loaded> LoadAtOnce(const fs::path& folder) {
  auto loaded = std::make_unique<Loaded>();
  loaded->Take(
      LoadVisitAndPrinters(loaded->window, loaded->printers, folder, LoadPacing::NoWait()));
  return loaded;
}

// The host writes its files line by line: a file that does not end with its line end is cut
// short, at whatever byte. Every such cut of the example either ends the load or is named as cut,
// so no shorter statement can pass for the visit; the whole files are never called cut. No cut of
// the summary or the record is whole either, so one just written is waited for.
TEST(RunLoadSequence, AHostFileCutShortIsNeverTakenForWhole) {
  // What a new file must be to be read without a wait.
  const std::pair<const char*, bool (*)(std::string_view)> files[] = {
      {kHostConfigFile, nullptr},
      {kPatientSummaryFile, PatientSummaryIsWhole},
      {kDetailRecordFile, DetailRecordIsWhole}};
  for (const auto& [name, isWhole] : files) {
    SCOPED_TRACE(name);
    VisitFolder folder(kExampleVisit);
    const std::string whole = folder.Read(name);
    ASSERT_FALSE(whole.empty());
    ASSERT_EQ(whole.back(), '\n');
    if (isWhole) {
      EXPECT_TRUE(isWhole(whole));
    }
    int refused = 0, named = 0;
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
      if (cut > 0 && whole[cut - 1] == '\n') continue;  // a cut at a line end leaves whole lines
      if (isWhole) {
        EXPECT_FALSE(isWhole(whole.substr(0, cut))) << "cut at byte " << cut;
      }
      folder.Write(name, whole.substr(0, cut));
      const auto loaded = LoadAtOnce(folder.Path());
      const std::vector<std::string>& cutFiles = loaded->window.CutFiles();
      if (!loaded->complete) {
        ++refused;
      } else {
        ASSERT_EQ(cutFiles, std::vector<std::string>{name}) << "cut at byte " << cut;
        ++named;
      }
      EXPECT_FALSE(loaded->window.Issuable()) << "cut at byte " << cut;
    }
    std::printf("%s: %d cuts end the load, %d are named as cut\n", name, refused, named);
    folder.Write(name, whole);
    const auto loaded = LoadAtOnce(folder.Path());
    EXPECT_TRUE(loaded->complete);
    EXPECT_EQ(loaded->window.CutFiles(), std::vector<std::string>{});
    EXPECT_TRUE(loaded->window.Issuable());
  }
  EXPECT_EQ(CutFileMessage(kDetailRecordFile),
            "meistempが途中で切れています。請求システムの会計が終わってから、もう一度開いて下さい");
}

// Sets the file's time the given number of seconds back from now.
bool Backdate(const fs::path& file, std::time_t seconds) {
  const std::time_t then = std::time(nullptr) - seconds;
  const timespec times[2] = {{then, 0}, {then, 0}};
  return ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
}

// The billing system starts the program as soon as it has written its files. A file that is whole
// is read at once however new; one that is new and not yet whole is waited for until both files
// have stood still, so a host finishing it meanwhile gives the whole statement; one that is not
// whole but has long stood still is read as it stands and named as cut.
TEST(RunLoadSequence, NewFilesAreWaitedForOnlyWhileNotWhole) {
  using std::chrono::milliseconds;
  const struct {
    const char* What;
    const char* File;     // the file the host has not finished, or none
    std::size_t Missing;  // its last bytes not yet written
    bool Old;             // it has stood still an hour
    int FinishedAt;       // when the host writes the rest, in ms; -1: never
    milliseconds Waited;  // how long the load waited, to its 20 ms step
    bool Cut;
  } cases[] = {
      {"both whole, just written", nullptr, 0, false, -1, milliseconds(0), false},
      {"meistemp without its code line's end, finished at 100 ms", kDetailRecordFile, 40, false,
       100, milliseconds(300), false},
      {"meistemp without its last line feed, finished at 100 ms", kDetailRecordFile, 1, false, 100,
       milliseconds(300), false},
      {"meisai.txt without its last line, finished at 60 ms", kPatientSummaryFile, 20, false, 60,
       milliseconds(260), false},
      {"meistemp cut, never finished", kDetailRecordFile, 40, false, -1, milliseconds(200), true},
      {"meistemp cut an hour ago", kDetailRecordFile, 40, true, -1, milliseconds(0), true},
      {"meisai.txt cut an hour ago", kPatientSummaryFile, 1, true, -1, milliseconds(0), true},
  };
  VisitFolder example(kExampleVisit);
  const auto wholeLoad = LoadAtOnce(example.Path());
  ASSERT_TRUE(wholeLoad->window.Issuable());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    VisitFolder folder(kExampleVisit);  // every file just written
    std::string rest;
    if (c.File != nullptr) {
      const std::string whole = folder.Read(c.File);
      rest = whole.substr(whole.size() - c.Missing);
      ASSERT_TRUE(folder.Write(c.File, whole.substr(0, whole.size() - c.Missing)));
      if (c.Old) {
        ASSERT_TRUE(Backdate(folder.Path() / kPatientSummaryFile, 3600));
        ASSERT_TRUE(Backdate(folder.Path() / kDetailRecordFile, 3600));
      }
    }
    const SteppedClock clock([&](milliseconds at) {
      if (at != milliseconds(c.FinishedAt)) return;
      std::ofstream(folder.Path() / c.File, std::ios::binary | std::ios::app) << rest;
    });
    LoadPacing pacing;
    pacing.RecentChangeMilliseconds = 60 * 1000;  // a minute: the test's own writes stay new
    pacing.Clock = &clock;
    Loaded loaded;
    loaded.Take(LoadVisitAndPrinters(loaded.window, loaded.printers, folder.Path(), pacing));
    EXPECT_GE(clock.Elapsed(), c.Waited);
    EXPECT_LE(clock.Elapsed(), c.Waited + milliseconds(20));
    EXPECT_EQ(loaded.window.CutFiles(),
              c.Cut ? std::vector<std::string>{c.File} : std::vector<std::string>{});
    if (!c.Cut) {
      EXPECT_TRUE(loaded.complete);
      EXPECT_TRUE(loaded.window.Issuable());
      EXPECT_EQ(GridOf(loaded.window), GridOf(wholeLoad->window));
    }
  }
}

// A host that writes meistemp piece by piece, 64 bytes every 20 ms, is waited out: the load reads
// the record once it is written to its end and has stood still.
TEST(RunLoadSequence, AHostWritingInPiecesIsWaitedOut) {
  using std::chrono::milliseconds;
  VisitFolder folder(kExampleVisit);
  const std::string whole = folder.Read(kDetailRecordFile);
  const auto wholeLoad = LoadAtOnce(folder.Path());
  ASSERT_TRUE(folder.Write(kDetailRecordFile, whole.substr(0, 64)));
  std::size_t written = 64;
  milliseconds lastPiece{0};
  const SteppedClock clock([&](milliseconds at) {
    if (written >= whole.size()) return;
    std::ofstream(folder.Path() / kDetailRecordFile, std::ios::binary | std::ios::app)
        << whole.substr(written, 64);
    written += 64;
    lastPiece = at;
  });
  LoadPacing pacing;
  pacing.RecentChangeMilliseconds = 60 * 1000;
  pacing.LongestWaitMilliseconds = 3600 * 1000;  // however long the host takes
  pacing.Clock = &clock;
  Loaded loaded;
  loaded.Take(LoadVisitAndPrinters(loaded.window, loaded.printers, folder.Path(), pacing));
  ASSERT_EQ(written, (whole.size() + 63) / 64 * 64);
  EXPECT_EQ(clock.Elapsed(), lastPiece + milliseconds(pacing.StillForMilliseconds));
  EXPECT_TRUE(loaded.complete);
  EXPECT_EQ(loaded.window.CutFiles(), std::vector<std::string>{});
  EXPECT_EQ(GridOf(loaded.window), GridOf(wholeLoad->window));
}

// Each change of a host file not yet whole starts the settle time again: a host that keeps
// touching a cut meistemp every 60 ms and writes its end at 300 ms is read only once the file has
// stood still for 200 ms after its last change, not 200 ms after the first.
TEST(RunLoadSequence, AFileThatKeepsChangingIsReadOnlyOnceItHasStoodStill) {
  using std::chrono::milliseconds;
  VisitFolder folder(kExampleVisit);
  const fs::path file = folder.Path() / kDetailRecordFile;
  const std::string whole = folder.Read(kDetailRecordFile);
  const auto wholeLoad = LoadAtOnce(folder.Path());
  ASSERT_TRUE(folder.Write(kDetailRecordFile, whole.substr(0, whole.size() - 40)));
  const std::time_t base = std::time(nullptr);
  int changes = 0;
  // The file's time, a second later each change: the stepped clock outruns the file system's.
  const auto touch = [&] {
    const timespec times[2] = {{base, 0}, {base + changes, 0}};
    return ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
  };
  ASSERT_TRUE(touch());  // written just now
  milliseconds lastChange{0};
  const SteppedClock clock([&](milliseconds at) {
    if (at > milliseconds(300) || at - lastChange < milliseconds(60)) return;
    ++changes;
    if (at == milliseconds(300)) {
      std::ofstream(file, std::ios::binary | std::ios::app) << whole.substr(whole.size() - 40);
    }
    ASSERT_TRUE(touch());
    lastChange = at;
  });
  LoadPacing pacing;
  pacing.RecentChangeMilliseconds = 3600 * 1000;  // every change counts as a moment ago
  pacing.Clock = &clock;
  Loaded loaded;
  loaded.Take(LoadVisitAndPrinters(loaded.window, loaded.printers, folder.Path(), pacing));
  EXPECT_TRUE(loaded.complete);
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(lastChange, milliseconds(300));
  // Read at the first of the 20 ms steps after 200 ms of stillness.
  EXPECT_GE(clock.Elapsed(), lastChange + milliseconds(pacing.StillForMilliseconds));
  EXPECT_LE(clock.Elapsed(), lastChange + milliseconds(pacing.StillForMilliseconds + 20));
  EXPECT_EQ(loaded.window.CutFiles(), std::vector<std::string>{});
  EXPECT_EQ(GridOf(loaded.window), GridOf(wholeLoad->window));
}

// A writer that rewrites meistemp in small pieces while loads run, without any wait before them:
// a load may end early or name the file as cut, but never gives a shorter statement as whole.
TEST(RunLoadSequence, NoLoadDuringAWriteGivesAShortStatementUnmarked) {
  VisitFolder folder(kExampleVisit);
  const std::string whole = folder.Read(kDetailRecordFile);
  const auto wholeLoad = LoadAtOnce(folder.Path());
  const auto wholeGrid = GridOf(wholeLoad->window);
  std::atomic<bool> stop = false;
  std::thread writer([&] {
    const fs::path file = folder.Path() / kDetailRecordFile;
    while (!stop) {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      for (std::size_t at = 0; at < whole.size() && !stop; at += 64) {
        out << whole.substr(at, 64) << std::flush;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    }
  });
  int wholeLoads = 0, marked = 0;
  for (int load = 0; load < 200; ++load) {
    const auto loaded = LoadAtOnce(folder.Path());
    if (loaded->window.Issuable()) {
      EXPECT_EQ(GridOf(loaded->window), wholeGrid) << "load " << load;
      ++wholeLoads;
    } else {
      ++marked;
    }
  }
  stop = true;
  writer.join();
  std::printf("200 loads during the writes: %d whole, %d ended early or marked as cut\n",
              wholeLoads, marked);
}

}  // namespace
}  // namespace meisaisho

namespace meisaisho {
namespace {

// A visit whose two files agree (its code line carries 2026/12/14, as its summary does) and
// whose summary has its public-expense line.
const fs::path kDatedVisit = kVisits / "points_differ";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

void SetModified(const fs::path& file, std::time_t when) {
  const timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

// Files that a crashed or hurried host can leave: each would give a statement with lost rows or
// another visit's rows. The load ends, naming the file and the line, and nothing is issuable.
TEST(RunLoadSequence, ARecordOfBrokenStructureOrAnotherVisitEndsTheLoad) {
  const std::string record = VisitFolder(kDatedVisit).Read(kDetailRecordFile);
  const std::string summary = VisitFolder(kDatedVisit).Read(kPatientSummaryFile);
  std::string pushedDown;
  for (int n = 0; n < 110; ++n)
    pushedDown += "P27,x\r\n";
  // The first line of the item index, after its marker line.
  const std::size_t index = record.find('\n', record.find("\n&") + 1) + 1;
  ASSERT_GT(index, 0u);
  const struct {
    const char* What;
    const char* File;
    std::string Bytes;
    std::string Said;
  } cases[] = {
      {"the text marker pushed past line 124", kDetailRecordFile,
       Replaced(record, "\r\n$%", "\r\n" + pushedDown + "$%"),
       "項目テキストの始まりの行 ('%' のある行) がありません"},
      {"a '!' byte before an index line", kDetailRecordFile,
       record.substr(0, index) + "!" + record.substr(index),
       "コード行 ('!' で始まる行) として読まれましたが"},
      {"the summary of another day", kPatientSummaryFile,
       Replaced(summary, "2026/12/14", "2026/12/10"),
       "meisai.txt の診療日 2026/12/10 と meistemp の診療日 2026/12/14 が違います。"
       "請求システムのファイルを確かめて下さい"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    VisitFolder folder(kDatedVisit);
    ASSERT_TRUE(folder.Write(c.File, c.Bytes));
    const auto loaded = Load(folder.Path());
    EXPECT_FALSE(loaded->complete);
    EXPECT_FALSE(loaded->window.Issuable());
    ASSERT_FALSE(loaded->window.Messages().empty());
    EXPECT_NE(loaded->window.Messages().back().find(c.Said), std::string::npos)
        << loaded->window.Messages().back();
  }
  // The visit itself loads whole.
  const auto whole = Load(kDatedVisit);
  EXPECT_TRUE(whole->complete);
  EXPECT_TRUE(whole->window.Issuable());
}

// A statement without rows while the visit has points is never the visit's.
TEST(RunLoadSequence, AStatementWithoutRowsIsIssuableOnlyWithoutPoints) {
  VisitFolder folder(kDatedVisit);
  const std::string record = folder.Read(kDetailRecordFile);
  const std::size_t codeLine = record.rfind("\n!");
  ASSERT_NE(codeLine, std::string::npos);
  ASSERT_TRUE(folder.Write(kDetailRecordFile, record.substr(0, codeLine + 1) + "!20261214 \r\n"));
  const auto empty = Load(folder.Path());
  EXPECT_TRUE(empty->complete);
  EXPECT_EQ(empty->window.StatementEnd(), 0);
  EXPECT_FALSE(empty->window.Issuable());
  EXPECT_NE(CompletenessWarning(empty->window).find("明細書に項目が 1 行もありませんが"),
            std::string::npos);

  empty->window.SetFieldText(Field::TotalPoints, "0 点");
  EXPECT_TRUE(empty->window.Issuable());
}

// A summary cut after line 3 or 4 reads as one without a public-expense line. It counts as whole
// when the record was written after it, as the host writes them; written after the record, it is
// cut short and not issued.
TEST(RunLoadSequence, ASummaryWithoutItsPublicLineIsWholeOnlyBeforeTheRecord) {
  const std::string summary = VisitFolder(kDatedVisit).Read(kPatientSummaryFile);
  std::vector<std::size_t> lineEnds;
  for (std::size_t at = summary.find('\n'); at != std::string::npos;
       at = summary.find('\n', at + 1))
    lineEnds.push_back(at + 1);
  ASSERT_EQ(lineEnds.size(), 5u);
  const std::time_t now = std::time(nullptr);
  const struct {
    const char* What;
    std::size_t Lines;
    std::time_t RecordWritten;  // the summary at `now`
    bool Whole;
  } cases[] = {
      {"3 lines, the record a minute later", 3, now + 60, true},
      {"4 lines, the record at the same time", 4, now, true},
      {"3 lines, the record a minute before", 3, now - 60, false},
      {"4 lines, the record a minute before", 4, now - 60, false},
      {"5 lines, the record a minute before", 5, now - 60, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    VisitFolder folder(kDatedVisit);
    ASSERT_TRUE(folder.Write(kPatientSummaryFile, summary.substr(0, lineEnds[c.Lines - 1])));
    SetModified(folder.Path() / kPatientSummaryFile, now - 3600);
    SetModified(folder.Path() / kDetailRecordFile, c.RecordWritten - 3600);
    VisitDocument document;
    const LoadResult result = RunLoadSequence(document, folder.Path(), LoadPacing::NoWait());
    EXPECT_TRUE(result.Complete);
    EXPECT_EQ(document.Issuable(), c.Whole);
    EXPECT_EQ(document.CutFiles().empty(), c.Whole);
    if (!c.Whole) {
      ASSERT_FALSE(document.Messages().empty());
      EXPECT_NE(document.Messages().back().find("公費分の行 (5 行目) がありません"),
                std::string::npos);
    }
  }
}

// "qor.ini" saved in UTF-8 is said and its units read as what they say; one with bytes that are no
// Shift-JIS is said and its unreadable names left out, never printed garbled.
TEST(RunLoadSequence, AConfigurationThatIsNotShiftJisIsSaidAndNoUnitIsGarbled) {
  const struct {
    const char* What;
    std::string Config;
    std::string Said;
    std::vector<std::string> Names;  // Shift-JIS, the first three
  } cases[] = {
      {"UTF-8",
       "wpath=C:\\QOR\r\nunit=TCK;錠,カプセル,個\r\n",
       kHostConfigUtf8Notice,
       {testing::ShiftJis("錠"), testing::ShiftJis("カプセル"), testing::ShiftJis("個")}},
      {"UTF-8 with its byte-order mark",
       "\xEF\xBB\xBFunit=TCK;錠,カプセル,個\r\n",
       kHostConfigUtf8Notice,
       {testing::ShiftJis("錠"), testing::ShiftJis("カプセル"), testing::ShiftJis("個")}},
      {"bytes that are no Shift-JIS",
       "unit=TCK;" + testing::ShiftJis("錠") + ",\xFF\xFE,\x85\x40\r\n",
       kHostConfigBytesNotice,
       {testing::ShiftJis("錠"), "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    VisitFolder folder(kDatedVisit);
    ASSERT_TRUE(folder.Write(kHostConfigFile, c.Config));
    VisitDocument document;
    const LoadResult result = RunLoadSequence(document, folder.Path(), LoadPacing::NoWait());
    EXPECT_TRUE(result.Complete);
    const std::vector<std::string> names = {
        std::string(result.Records.Host.Units.Names[0].Bytes()),
        std::string(result.Records.Host.Units.Names[1].Bytes()),
        std::string(result.Records.Host.Units.Names[2].Bytes())};
    EXPECT_EQ(names, c.Names);
    const std::string said = std::string(kHostConfigFile) + c.Said;
    EXPECT_EQ(document.Visit().HostConfigNotice, said);
    EXPECT_NE(SettingsWarning(document).find(said), std::string::npos);
    EXPECT_NE(std::find(document.Messages().begin(), document.Messages().end(), said),
              document.Messages().end());
  }
}

// The next visit's summary renamed into the folder after the load: the visit knows it, and says so.
TEST(NoteHostFileChanges, FindsAFileReplacedSinceTheLoad) {
  VisitFolder folder(kDatedVisit);
  VisitDocument document;
  ASSERT_TRUE(RunLoadSequence(document, folder.Path(), LoadPacing::NoWait()).Complete);
  EXPECT_FALSE(NoteHostFileChanges(document));
  EXPECT_TRUE(document.Issuable());

  const fs::path next = folder.Path() / "next.txt";
  ASSERT_TRUE(testing::WriteFile(next, folder.Read(kPatientSummaryFile)));
  fs::rename(next, folder.Path() / kPatientSummaryFile);
  EXPECT_TRUE(NoteHostFileChanges(document));
  EXPECT_EQ(document.Visit().ChangedSinceRead, std::vector<std::string>{kPatientSummaryFile});
  EXPECT_FALSE(document.Issuable());
  EXPECT_EQ(CompletenessWarning(document).find("meisai.txt が読み込んだ後に変わりました"), 0u);
}

}  // namespace
}  // namespace meisaisho
