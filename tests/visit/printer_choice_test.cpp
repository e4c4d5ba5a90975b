#include "visit/printer_choice.h"

#include <gtest/gtest.h>

#include "support/fake_printer_system.h"
#include "visit/headless_visit.h"

namespace meisaisho {
namespace {

using testing::FakePrinterSystem;

TEST(CutPrinterName, EndsAtTheFirstCommaPeriodOrColon) {
  const std::pair<std::string, std::string> cases[] = {
      {"PrinterA", "PrinterA"},
      {"PrinterB. LPT1:", "PrinterB"},
      {"Printer,winspool,LPT1:", "Printer"},
      {"P:x.y", "P"},
      {",lead", ""},
      {"", ""},
  };
  for (const auto& [entry, name] : cases)
    EXPECT_EQ(CutPrinterName(entry), name) << entry;
}

TEST(ListPrinters, ListsEveryEntryWholeAndFindsTheDefaultByItsCutName) {
  struct Case {
    const char* what;
    std::vector<std::string> entries;
    std::string defaultEntry;
    std::string defaultName;
  };
  const Case cases[] = {
      {"the example pair", {"PrinterA", "PrinterB. LPT1:"}, "PrinterB,winspool,LPT1:", "PrinterB"},
      {"an entry without separators is compared whole",
       {"Office Laser", "Other"},
       "Office Laser,winspool,Ne01:",
       "Office Laser"},
      {"a later match replaces an earlier one",
       {"Print", "PrinterB"},
       "PrinterB,winspool,LPT1:",
       "PrinterB"},
      {"no entry matches", {"PrinterA"}, "PrinterB,winspool,LPT1:", ""},
      {"an empty cut name occurs in every entry", {"PrinterB", ":x"}, "PrinterB,w,p", ""},
  };
  for (const Case& c : cases) {
    HeadlessVisit window;
    const FakePrinterSystem printers(c.entries, c.defaultEntry);
    EXPECT_EQ(ListPrinters(window, window, printers), c.defaultName) << c.what;
    EXPECT_EQ(window.Printers(), c.entries) << c.what;
    EXPECT_TRUE(window.Shown().empty()) << c.what;
  }
}

TEST(ListPrinters, WithoutADefaultPrinterTheSystemsDescriptionIsShown) {
  HeadlessVisit window;
  const FakePrinterSystem printers({"PrinterA"}, "");
  EXPECT_EQ(ListPrinters(window, window, printers), "");
  EXPECT_EQ(window.Shown(), std::vector<std::string>{"no default printer"});
  EXPECT_EQ(window.Printers(), std::vector<std::string>{"PrinterA"});
}

struct Chosen {
  HeadlessVisit window;
  FakePrinterSystem printers;
  int selected = 0;
};

std::unique_ptr<Chosen> Choose(std::vector<std::string> entries, std::string defaultEntry,
                               const std::optional<std::string>& prindex,
                               bool hasDeviceSettings = true) {
  auto chosen = std::make_unique<Chosen>();
  chosen->printers = FakePrinterSystem(std::move(entries), std::move(defaultEntry));
  chosen->printers.hasDeviceSettings = hasDeviceSettings;
  const std::string defaultName = ListPrinters(chosen->window, chosen->window, chosen->printers);
  ClinicSettings settings;
  if (prindex) settings.Prindex = *prindex;
  chosen->selected = ApplyPrinterChoice(chosen->window, chosen->window, chosen->printers,
                                        prindex ? &settings : nullptr, defaultName);
  return chosen;
}

const std::vector<std::string> kThree = {"PrinterA", "PrinterB. LPT1:", "Label Printer"};
const std::string kDefaultB = "PrinterB,winspool,LPT1:";

TEST(ApplyPrinterChoice, TicksAndSelectsTheStoredPrinterAndGivesItJisB5) {
  const auto chosen = Choose(kThree, kDefaultB, "2");
  EXPECT_EQ(chosen->selected, 2);
  EXPECT_EQ(chosen->window.Checked(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(chosen->printers.selectRequests, std::vector<int>{2});
  EXPECT_EQ(chosen->printers.jisB5ForcedOn, std::vector<std::string>{"Label Printer"});
  EXPECT_TRUE(chosen->window.Shown().empty());
}

TEST(ApplyPrinterChoice, TheDefaultPrintersPaperIsLeftAlone) {
  const auto chosen = Choose(kThree, kDefaultB, "1");
  EXPECT_EQ(chosen->selected, 1);
  EXPECT_EQ(chosen->window.Checked(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(chosen->printers.jisB5ForcedOn.empty());
}

TEST(ApplyPrinterChoice, WithoutSettingsTheDefaultPrinterIsUsedAndNothingTicked) {
  for (const std::optional<std::string>& prindex : {std::optional<std::string>(), {"-1"}}) {
    const auto chosen = Choose(kThree, kDefaultB, prindex);
    EXPECT_EQ(chosen->selected, -1);
    EXPECT_EQ(chosen->window.Checked(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(chosen->printers.selectRequests, std::vector<int>{-1});
    EXPECT_TRUE(chosen->printers.jisB5ForcedOn.empty());
    EXPECT_TRUE(chosen->window.Shown().empty());
  }
}

TEST(ApplyPrinterChoice, AStoredPrinterOutsideTheListFallsBackToTheDefaultWithAMessage) {
  for (const char* prindex : {"3", "-2", "99999999999", "4294967296"}) {
    const auto chosen = Choose(kThree, kDefaultB, prindex);
    EXPECT_EQ(chosen->selected, -1) << prindex;
    EXPECT_EQ(chosen->window.Checked(), (std::vector<bool>{false, false, false})) << prindex;
    EXPECT_EQ(chosen->printers.selectRequests, std::vector<int>{-1}) << prindex;
    EXPECT_EQ(chosen->window.Shown(), std::vector<std::string>{kStoredPrinterMissingMessage})
        << prindex;
  }
}

TEST(ApplyPrinterChoice, NoPrinterOrNoDefaultPrinterLetsTheLoadGoOn) {
  const auto none = Choose({}, "", std::nullopt);
  EXPECT_EQ(none->selected, -1);
  EXPECT_EQ(none->window.Shown(), std::vector<std::string>{"no default printer"});
  EXPECT_TRUE(none->printers.jisB5ForcedOn.empty());

  // With no default printer entry the default name is empty and occurs in every device name.
  const auto noDefault = Choose(kThree, "", "2");
  EXPECT_EQ(noDefault->selected, 2);
  EXPECT_TRUE(noDefault->printers.jisB5ForcedOn.empty());
}

TEST(ApplyPrinterChoice, APrinterWithoutDeviceSettingsIsSaidAndTheLoadGoesOn) {
  const auto chosen = Choose(kThree, kDefaultB, "0", /*hasDeviceSettings=*/false);
  EXPECT_EQ(chosen->selected, 0);
  EXPECT_EQ(chosen->window.Shown(), std::vector<std::string>{"can not GlobalLock"});
}

// The list a clinic saved with, then the list at a later start: the saved printer is found again
// by its name; by its position only where the file names none or the name is not unique.
TEST(ApplyPrinterChoice, FindsTheSavedPrinterByItsNameWhenTheListHasChanged) {
  struct Case {
    const char* what;
    std::vector<std::string> entries;
    std::string prindex, prname;
    int selected;
    bool goneMessage;
  };
  const Case cases[] = {
      {"the same list", {"Label", "Office", "Reception"}, "1", "Office", 1, false},
      {"a printer added before it",
       {"A-Label", "Label", "Office", "Reception"},
       "1",
       "Office",
       2,
       false},
      {"a printer removed before it", {"Office", "Reception"}, "1", "Office", 0, false},
      {"the saved printer removed", {"Label", "Reception"}, "1", "Office", -1, true},
      {"the saved printer removed from the end", {"Label"}, "2", "Reception", -1, true},
      {"no name saved: the position", {"A-Label", "Label", "Office"}, "1", "", 1, false},
      {"two entries with the name: the position",
       {"Office", "Label", "Office"},
       "1",
       "Office",
       1,
       false},
      {"a name that only begins the same is another printer",
       {"Office2", "Label"},
       "0",
       "Office",
       -1,
       true},
      {"saved with nothing ticked", {"Label", "Office"}, "-1", "", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto chosen = std::make_unique<Chosen>();
    chosen->printers = FakePrinterSystem(c.entries, c.entries.front() + ",CUPS,");
    const std::string defaultName = ListPrinters(chosen->window, chosen->window, chosen->printers);
    ClinicSettings settings;
    settings.Prindex = c.prindex;
    settings.Prname = c.prname;
    const int selected = ApplyPrinterChoice(chosen->window, chosen->window, chosen->printers,
                                            &settings, defaultName);
    EXPECT_EQ(selected, c.selected);
    std::vector<bool> ticked(c.entries.size(), false);
    if (c.selected >= 0) ticked[static_cast<std::size_t>(c.selected)] = true;
    EXPECT_EQ(chosen->window.Checked(), ticked);
    EXPECT_EQ(chosen->printers.selectRequests, std::vector<int>{c.selected});
    const std::vector<std::string> messages =
        c.goneMessage ? std::vector<std::string>{SavedPrinterGoneMessage(c.prname)}
                      : std::vector<std::string>{};
    EXPECT_EQ(chosen->window.Shown(), messages);
  }
  EXPECT_EQ(SavedPrinterGoneMessage("Office"),
            "設定保存したプリンタ「Office」が見つかりません。通常使うプリンタで印刷します。"
            "プリンタを選んで設定保存して下さい");
}

TEST(ShowClinicFields, FillsTheFourFieldsInTheirOrder) {
  struct Recorder : FieldSink {
    std::vector<std::pair<Field, std::string>> set;
    void SetFieldText(Field field, const std::string& text) override {
      set.emplace_back(field, text);
    }
  } recorder;
  ShowClinicFields(recorder, ClinicSettings{"0", "P", "医院", "住所", "03", "04"});
  const std::vector<std::pair<Field, std::string>> expected = {{Field::ClinicName, "医院"},
                                                               {Field::ClinicPhone, "03"},
                                                               {Field::ClinicAddress, "住所"},
                                                               {Field::ClinicFax, "04"}};
  EXPECT_EQ(recorder.set, expected);
}

}  // namespace
}  // namespace meisaisho
