/*
 * Checks how the printer to print to is found, from the system's list to the ticked entry in the
 * document. ListPrinters puts the names and the default into the document with nothing ticked.
 * ChoosePrinter works on plain values: from the saved settings, the names and the default it gives
 * a position, a printer, the ticks and any messages. ApplyPrinterChoice does the same for a
 * document, so the list and the settings must be in place before it is called. FakePrinterSystem
 * stands in for the real printers, and testing::Said holds what the user would be told.
 */
#include "visit/printer_choice.h"

#include <gtest/gtest.h>

#include "support/fake_printer_system.h"
#include "support/said.h"

namespace meisaisho {
namespace {

using testing::FakePrinterSystem;

TEST(ListPrinters, ListsEveryNameWholeWithTheSystemsDefault) {
  const struct {
    const char* what;
    std::vector<std::string> names;
    std::string defaultName;
  } cases[] = {
      {"the default among the printers", {"PrinterA", "PrinterB"}, "PrinterB"},
      {"names with blanks and Japanese", {"Office Laser", "受付のプリンタ"}, "受付のプリンタ"},
      {"a name that begins another's is no match for it", {"Office", "Office2"}, "Office2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VisitDocument document;
    const testing::Said boxes(
        ListPrinters(document, ListedPrinters(FakePrinterSystem(c.names, c.defaultName))));
    EXPECT_EQ(document.Printers(), c.names);
    EXPECT_EQ(document.DefaultPrinterName(), c.defaultName);
    EXPECT_EQ(document.ChosenPrinter(), c.defaultName);
    // The default is chosen by name alone: ChosenPrinter names it while no entry is ticked, so the
    // index stays -1 even though the default is in the list.
    EXPECT_EQ(document.SelectedPrinterIndex(), -1);
    EXPECT_EQ(document.Checked(), std::vector<bool>(c.names.size(), false));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(document.Messages().empty());
  }
}

TEST(ListPrinters, WithoutADefaultPrinterTheSystemsDescriptionIsSaidAndKept) {
  VisitDocument document;
  const testing::Said boxes(
      ListPrinters(document, ListedPrinters(FakePrinterSystem({"PrinterA"}, ""))));
  // The same words must arrive twice, once for the user to see and once among the document's
  // messages. They count as a notice and not as an error, and the printers are listed all the
  // same.
  EXPECT_EQ(boxes.Shown(), std::vector<std::string>{"no default printer"});
  EXPECT_TRUE(boxes.Errors().empty());
  EXPECT_EQ(document.Messages(), std::vector<std::string>{"no default printer"});
  EXPECT_EQ(document.Printers(), std::vector<std::string>{"PrinterA"});
  EXPECT_EQ(document.ChosenPrinter(), "");
}

// The system's words stand among the load's messages as the system gave them.
TEST(ListPrinters, TheSystemsJapaneseDescriptionStandsAmongTheMessagesAsGiven) {
  struct JapanesePrinters : FakePrinterSystem {
    std::string NoDefaultPrinterDescription() const override {
      return "通常使うプリンタが設定されていません";
    }
  };
  VisitDocument document;
  const testing::Said boxes(ListPrinters(document, ListedPrinters(JapanesePrinters())));
  // Stops the test here if there is no message, because the next line reads the first one.
  ASSERT_EQ(document.Messages().size(), 1u);
  EXPECT_EQ(document.Messages()[0], "通常使うプリンタが設定されていません");
  EXPECT_EQ(boxes.Shown(), document.Messages());
}

// Prindex is the saved position as text, so tests can pass values that fit no int. Leaving prname
// out gives settings as older files hold them, with a position and no name.
ClinicSettings Saved(std::string prindex, std::string prname = {}) {
  ClinicSettings settings;
  settings.Prindex = std::move(prindex);
  settings.Prname = std::move(prname);
  return settings;
}

// Valid positions are 0 to 2. Most cases take PrinterB as the default, the middle entry, so
// falling back to it cannot be mistaken for taking the first or the last printer.
const std::vector<std::string> kThree = {"PrinterA", "PrinterB", "Label Printer"};

// The choice from the saved position alone, as older files hold it: the position's printer, or
// the default's when there is none to tick.
TEST(ChoosePrinter, TicksTheStoredPositionOrFallsBackToTheDefault) {
  // Only "-1" means that nothing was ticked, and it falls back to the default silently; "-2" or
  // "3" falls back with a message. 4294967296 is 2^32, which would turn into 0 and tick PrinterA
  // if it were cut to 32 bits. A valid position needs no default: "2" still gives Label Printer
  // when the system has none.
  const struct {
    const char* what;
    std::optional<ClinicSettings> settings;
    std::vector<std::string> names;
    std::string defaultName;
    int position;
    // Where the print goes, which is filled in even when nothing is ticked. It is empty only when
    // there is neither a usable position nor a default.
    std::string printer;
    std::vector<std::string> messages;
  } cases[] = {
      {"a stored printer that is not the default",
       Saved("2"),
       kThree,
       "PrinterB",
       2,
       "Label Printer",
       {}},
      {"the default printer stored", Saved("1"), kThree, "PrinterB", 1, "PrinterB", {}},
      {"no settings", std::nullopt, kThree, "PrinterB", -1, "PrinterB", {}},
      {"saved with nothing ticked", Saved("-1"), kThree, "PrinterB", -1, "PrinterB", {}},
      {"a position past the list",
       Saved("3"),
       kThree,
       "PrinterB",
       -1,
       "PrinterB",
       {kStoredPrinterMissingMessage}},
      {"a negative position",
       Saved("-2"),
       kThree,
       "PrinterB",
       -1,
       "PrinterB",
       {kStoredPrinterMissingMessage}},
      {"a position past any int",
       Saved("99999999999"),
       kThree,
       "PrinterB",
       -1,
       "PrinterB",
       {kStoredPrinterMissingMessage}},
      {"a position of 2^32",
       Saved("4294967296"),
       kThree,
       "PrinterB",
       -1,
       "PrinterB",
       {kStoredPrinterMissingMessage}},
      {"no printer at all", std::nullopt, {}, "", -1, "", {}},
      {"no default printer, nothing stored", Saved("-1"), kThree, "", -1, "", {}},
      {"no default printer, a printer stored", Saved("2"), kThree, "", 2, "Label Printer", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PrinterChoice choice = ChoosePrinter(c.settings, c.names, c.defaultName);
    EXPECT_EQ(choice.Position, c.position);
    EXPECT_EQ(choice.Printer, c.printer);
    std::vector<bool> ticked(c.names.size(), false);
    // Position -1 stands for no tick and must not be used as an index.
    if (c.position >= 0) ticked[static_cast<std::size_t>(c.position)] = true;
    EXPECT_EQ(choice.Ticked, ticked);
    EXPECT_EQ(choice.Messages, c.messages);
  }
  // The cases compare with the constant itself, so its wording is checked once here.
  EXPECT_EQ(std::string(kStoredPrinterMissingMessage),
            "設定ファイルのプリンタが見つからないので通常使うプリンタで印刷します");
}

// The list a clinic saved with, then the list at a later start: the saved printer is found again
// by its exact name; by its position only where the file names none or the name is not unique.
TEST(ChoosePrinter, FindsTheSavedPrinterByItsExactNameWhenTheListHasChanged) {
  // With A-Label added in front, position 1 would now be Label, but the name Office leads to 2.
  // Once a name is saved and missing from the list, the position is not tried: with Label and
  // Reception left, position 1 exists, yet nothing is ticked. With Office at both 0 and 2 the name
  // cannot decide, so position 1 stands.
  const struct {
    const char* what;
    std::vector<std::string> names;
    std::string prindex, prname;
    int selected;
    // Whether the message naming the saved printer is expected. It belongs to settings that hold a
    // name; a bad position without a name gives kStoredPrinterMissingMessage instead.
    bool goneMessage;
  } cases[] = {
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
      {"two printers with the name: the position",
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
      {"a name that the saved one only begins is another printer",
       {"Office", "Label"},
       "0",
       "Office2",
       -1,
       true},
      {"a name inside another's is another printer",
       {"Label", "Office2,CUPS,"},
       "1",
       "Office",
       -1,
       true},
      {"saved with nothing ticked", {"Label", "Office"}, "-1", "", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first name serves as the default, so no list in the table may be empty.
    const std::string defaultName = c.names.front();
    const PrinterChoice choice = ChoosePrinter(Saved(c.prindex, c.prname), c.names, defaultName);
    EXPECT_EQ(choice.Position, c.selected);
    EXPECT_EQ(choice.Printer,
              c.selected >= 0 ? c.names[static_cast<std::size_t>(c.selected)] : defaultName);
    std::vector<bool> ticked(c.names.size(), false);
    if (c.selected >= 0) ticked[static_cast<std::size_t>(c.selected)] = true;
    EXPECT_EQ(choice.Ticked, ticked);
    const std::vector<std::string> messages =
        c.goneMessage ? std::vector<std::string>{SavedPrinterGoneMessage(c.prname)}
                      : std::vector<std::string>{};
    EXPECT_EQ(choice.Messages, messages);
  }
  EXPECT_EQ(SavedPrinterGoneMessage("Office"),
            "設定保存したプリンタ「Office」が見つかりません。通常使うプリンタで印刷します。"
            "プリンタを選んで設定保存して下さい");
}

// A Japanese queue name is found again by its whole name, and the message names it as saved.
TEST(ChoosePrinter, FindsASavedJapaneseNameAmongTheServersNames) {
  const std::string saved = "受付のプリンタ";
  // Position 0 is Label and entry 1 merely begins with the saved name, so only a comparison of
  // whole names arrives at 2.
  const PrinterChoice found =
      ChoosePrinter(Saved("0", saved), {"Label", "受付のプリンタ2", saved}, "Label");
  EXPECT_EQ(found.Position, 2);
  EXPECT_EQ(found.Printer, saved);
  // The reverse case: 受付 is just the beginning of the saved name, so it does not count as the
  // saved printer.
  const PrinterChoice gone = ChoosePrinter(Saved("0", saved), {"Label", "受付"}, "Label");
  EXPECT_EQ(gone.Position, -1);
  EXPECT_EQ(gone.Messages, std::vector<std::string>{SavedPrinterGoneMessage(saved)});
}

TEST(ApplyPrinterChoice, TicksTheDocumentsPrinterAndSaysAndKeepsWhatTheChoiceSays) {
  const struct {
    const char* what;
    std::optional<ClinicSettings> settings;
    int selected;
    std::string printer;
    std::vector<std::string> messages;
  } cases[] = {
      {"a stored printer", Saved("2", "Label Printer"), 2, "Label Printer", {}},
      {"a saved printer that is gone",
       Saved("0", "Gone"),
       -1,
       "PrinterB",
       {SavedPrinterGoneMessage("Gone")}},
      {"no settings", std::nullopt, -1, "PrinterB", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VisitDocument document;
    // The list comes first because the choice is made from the document's own names and default. A
    // default is given here, so listing adds no message and those checked below come from the
    // choice alone.
    ListPrinters(document, ListedPrinters(FakePrinterSystem(kThree, "PrinterB")));
    document.Visit().Settings = c.settings;
    const testing::Said boxes(ApplyPrinterChoice(document));
    EXPECT_EQ(document.SelectedPrinterIndex(), c.selected);
    // The stored index and the first ticked entry are kept separately and must agree after the
    // choice, -1 included.
    EXPECT_EQ(document.FirstCheckedPrinterEntry(), c.selected);
    EXPECT_EQ(document.ChosenPrinter(), c.printer);
    EXPECT_EQ(boxes.Shown(), c.messages);
    EXPECT_EQ(document.Messages(), c.messages);
    // The ticks the choice gave are no edit of the user's.
    EXPECT_FALSE(document.HasEdits());
  }
}

}  // namespace
}  // namespace meisaisho
