/*
 * Feeds tables of argument lists to ParseCommandLine and checks the CommandLine that comes back.
 * The first table covers the modes and the fields an accepted line fills, the next two the exact
 * message of a refused line, and the last one option values that look like options. A loop after
 * each table parses one row at a time and joins its arguments into a label, so that a failure
 * names its row. The checks are EXPECT macros, which let the remaining rows run after one has
 * failed.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace meisaisho {
namespace {

using Mode = CommandLine::Mode;

// Only the mode, folder and first argument stand in the table; the loop works out the other
// expected fields from the arguments themselves. That holds while accepted rows keep to the same
// values: the PDF file "out.pdf", the printer "Front" and the year 2026. A row with another value
// would fail without a column of its own.
TEST(ParseCommandLine, ModesFoldersAndTheWindowsOwnArguments) {
  const struct {
    std::vector<std::string> arguments;
    Mode mode;
    // "." where no --dir is given. The word after --dir is the folder whatever it looks like:
    // "--dir -v --pdf out.pdf" expects the folder "-v" and the mode Pdf, not Version.
    std::string folder;
    // Not the first element of the list: "--dir visit auto" expects "auto" here, and "--dir x"
    // expects it empty.
    std::string firstArgument;
  } cases[] = {
      {{"--dump"}, Mode::Dump, ".", ""},
      {{"--dump", "--dir", "visit"}, Mode::Dump, "visit", ""},
      {{"--dir", "visit", "--dump"}, Mode::Dump, "visit", ""},
      {{}, Mode::Window, ".", ""},
      {{"auto"}, Mode::Window, ".", "auto"},
      {{"AUTO"}, Mode::UsageError, ".", ""},
      {{"x", "auto"}, Mode::UsageError, ".", ""},
      {{"--dump", "--dir"}, Mode::UsageError, ".", ""},
      {{"--dir", "x"}, Mode::Window, "x", ""},
      {{"--dir", "visit", "auto"}, Mode::Window, "visit", "auto"},
      {{"auto", "--dir", "visit"}, Mode::Window, "visit", "auto"},
      {{"--dir", "visit", "auto", "x"}, Mode::UsageError, ".", ""},
      {{"--dir", "visit", "--dir", "other"}, Mode::UsageError, ".", ""},
      {{"--bogus"}, Mode::UsageError, ".", ""},
      // Short forms, and typos that begin with "-", never open the window unasked.
      {{"-h"}, Mode::Help, ".", ""},
      {{"-v"}, Mode::Version, ".", ""},
      {{"-x"}, Mode::UsageError, ".", ""},
      {{"-p"}, Mode::UsageError, ".", ""},
      {{"--prnt"}, Mode::UsageError, ".", ""},
      {{"auto", "-x"}, Mode::UsageError, ".", ""},
      {{"foo"}, Mode::UsageError, ".", ""},
      {{"-"}, Mode::UsageError, ".", ""},
      {{"auto", "auto"}, Mode::UsageError, ".", ""},
      {{"--dir", "-v", "--pdf", "out.pdf"}, Mode::Pdf, "-v", ""},
      {{"--dir", "-h", "--dump"}, Mode::Dump, "-h", ""},
      {{"--dump", "-h"}, Mode::UsageError, ".", ""},
      {{"auto", "--bogus"}, Mode::UsageError, ".", ""},
      {{"--help"}, Mode::Help, ".", ""},
      {{"--version"}, Mode::Version, ".", ""},
      {{"--help", "--version"}, Mode::UsageError, ".", ""},
      {{"--dump", "--help"}, Mode::UsageError, ".", ""},
      {{"--version", "auto"}, Mode::UsageError, ".", ""},
      {{"--choose-folder"}, Mode::Window, ".", ""},
      {{"--choose-folder", "auto"}, Mode::UsageError, ".", ""},
      {{"--dir", "visit", "--choose-folder"}, Mode::UsageError, ".", ""},
      {{"--dump", "auto"}, Mode::UsageError, ".", ""},
      {{"--pdf", "out.pdf"}, Mode::Pdf, ".", ""},
      {{"--dir", "visit", "--pdf", "out.pdf"}, Mode::Pdf, "visit", ""},
      {{"--pdf"}, Mode::UsageError, ".", ""},
      {{"--pdf", "a.pdf", "--dump"}, Mode::UsageError, ".", ""},
      {{"--dump", "--pdf", "a.pdf"}, Mode::UsageError, ".", ""},
      {{"--print"}, Mode::Print, ".", ""},
      {{"--print", "--dir", "visit"}, Mode::Print, "visit", ""},
      {{"--dir", "visit", "--print"}, Mode::Print, "visit", ""},
      {{"--print", "--dump"}, Mode::UsageError, ".", ""},
      {{"--pdf", "a.pdf", "--print"}, Mode::UsageError, ".", ""},
      {{"--print", "auto"}, Mode::UsageError, ".", ""},
      {{"--issued"}, Mode::Issued, ".", ""},
      {{"--issued", "--dir", "visit", "--all"}, Mode::Issued, "visit", ""},
      {{"--all", "--issued"}, Mode::Issued, ".", ""},
      {{"--issued", "--print"}, Mode::UsageError, ".", ""},
      {{"--issued", "--all", "--all"}, Mode::UsageError, ".", ""},
      {{"--all"}, Mode::UsageError, ".", ""},
      {{"--dump", "--all"}, Mode::UsageError, ".", ""},
      {{"--pdf", "out.pdf", "--no-archive-check"}, Mode::Pdf, ".", ""},
      {{"--no-archive-check", "--dir", "visit", "--pdf", "out.pdf"}, Mode::Pdf, "visit", ""},
      {{"--print", "--no-archive-check"}, Mode::UsageError, ".", ""},
      {{"--issued", "--no-archive-check"}, Mode::UsageError, ".", ""},
      {{"--print", "--printer", "Front", "--dir", "visit"}, Mode::Print, "visit", ""},
      {{"--printer", "Front", "--print"}, Mode::Print, ".", ""},
      {{"--issued", "--json"}, Mode::Issued, ".", ""},
      {{"--json", "--all", "--issued", "--dir", "visit"}, Mode::Issued, "visit", ""},
      {{"--issued", "--verify"}, Mode::Issued, ".", ""},
      {{"--issued", "--verify", "--all"}, Mode::Issued, ".", ""},
      {{"--json"}, Mode::UsageError, ".", ""},
      {{"--verify"}, Mode::UsageError, ".", ""},
      {{"--dump", "--json"}, Mode::UsageError, ".", ""},
      {{"--print", "--verify"}, Mode::UsageError, ".", ""},
      {{"--issued", "--json", "--verify"}, Mode::UsageError, ".", ""},
      {{"--issued", "--json", "--json"}, Mode::UsageError, ".", ""},
      {{"--issued", "--verify", "--verify"}, Mode::UsageError, ".", ""},
      {{"--yearly", "2026", "--pdf", "out.pdf"}, Mode::Yearly, ".", ""},
      {{"--pdf", "out.pdf", "--dir", "visit", "--yearly", "2026"}, Mode::Yearly, "visit", ""},
      {{"--yearly", "2026"}, Mode::UsageError, ".", ""},
      {{"--yearly", "26", "--pdf", "out.pdf"}, Mode::UsageError, ".", ""},
      {{"--yearly", "2026", "--dump"}, Mode::UsageError, ".", ""},
      {{"--yearly", "2026", "--pdf", "out.pdf", "--no-archive-check"}, Mode::UsageError, ".", ""},
      {{"--pdf", "out.pdf", "--issue"}, Mode::Pdf, ".", ""},
      {{"--issue", "--dir", "visit", "--pdf", "out.pdf"}, Mode::Pdf, "visit", ""},
      {{"--issue"}, Mode::UsageError, ".", ""},
      {{"--print", "--issue"}, Mode::UsageError, ".", ""},
      {{"--pdf", "out.pdf", "--issue", "--issue"}, Mode::UsageError, ".", ""},
      {{"--pdf", "out.pdf", "--issue", "--no-archive-check"}, Mode::UsageError, ".", ""},
      {{"--yearly", "2026", "--pdf", "out.pdf", "--issue"}, Mode::UsageError, ".", ""},
      {{"--yearly", "2026", "--by", "visit", "--pdf", "out.pdf"}, Mode::Yearly, ".", ""},
      {{"--by", "receipt", "--yearly", "2026", "--pdf", "out.pdf"}, Mode::Yearly, ".", ""},
  };
  for (const auto& c : cases) {
    const CommandLine command = ParseCommandLine(c.arguments);
    // The placeholder gives the row without arguments a label of its own. The first argument
    // replaces it and later ones are added after a space: "--dir x" goes from "(none)" to "--dir"
    // to "--dir x".
    std::string shown = "(none)";
    for (const std::string& argument : c.arguments)
      shown = (shown == "(none)" ? "" : shown + " ") + argument;
    EXPECT_EQ(command.RunMode, c.mode) << shown;
    // A refused row is not compared field by field; the "." and "" in its columns are fillers that
    // say nothing of what the parser leaves there.
    if (c.mode != Mode::UsageError) {
      EXPECT_EQ(command.Folder, c.folder) << shown;
      EXPECT_EQ(command.FirstArgument, c.firstArgument) << shown;
      // Yearly also takes its file from --pdf, so both modes expect "out.pdf" and the others an
      // empty name. The refused rows may use "a.pdf" because they never get here.
      const bool writesPdf = c.mode == Mode::Pdf || c.mode == Mode::Yearly;
      EXPECT_EQ(command.PdfFile, writesPdf ? "out.pdf" : "") << shown;
      EXPECT_EQ(command.Year, c.mode == Mode::Yearly ? 2026 : 0) << shown;
      const auto by = std::find(c.arguments.begin(), c.arguments.end(), "--by");
      // by[1] is the word after --by, read only once --by has been found. An accepted row must
      // therefore have a word there: with --by last, by[1] would lie past the end of the list.
      // "--by visit" expects true; "--by receipt" and no --by at all expect false.
      EXPECT_EQ(command.ByVisitDate, by != c.arguments.end() && by[1] == "visit") << shown;
      // Compared with the whole list, since the option is accepted only when it stands alone;
      // "--choose-folder auto" is a usage error in the table.
      EXPECT_EQ(command.ChooseFolder, c.arguments == std::vector<std::string>{"--choose-folder"})
          << shown;
      // Looks for the exact word anywhere in the row, without telling an option from a value.
      // Accepted rows must therefore not use the name of an option asked for below as a folder,
      // file or printer.
      auto given = [&c](const char* option) {
        return std::find(c.arguments.begin(), c.arguments.end(), option) != c.arguments.end();
      };
      // Works the other way round from the switches below: CheckArchive is true unless the option
      // turns it off.
      EXPECT_EQ(command.CheckArchive, !given("--no-archive-check")) << shown;
      EXPECT_EQ(command.AllIssued, given("--all")) << shown;
      EXPECT_EQ(command.Printer, given("--printer") ? "Front" : "") << shown;
      EXPECT_EQ(command.IssuedJson, given("--json")) << shown;
      EXPECT_EQ(command.VerifyIssued, given("--verify")) << shown;
      EXPECT_EQ(command.IssuePdf, given("--issue")) << shown;
    } else {
      // Here any message will do; the wording is compared in the tests below, which have a column
      // for it.
      EXPECT_FALSE(command.Error.empty()) << shown;
    }
  }
}

// A usage error says in one line of Japanese what is wrong, naming the argument at fault.
TEST(ParseCommandLine, UsageErrorsSayWhatIsWrongInOneJapaneseLine) {
  // No mode column, as each row must end in UsageError. A stray "auto" gives way to the rules
  // between options: "--dump auto --all" complains of --all, while "--print auto", which breaks no
  // such rule, complains of "auto".
  const struct {
    // A value is checked as it is read, before the arguments after it: with the year "20260" and
    // --pdf given twice, the year is what the message names, and with "2026" it is the second
    // --pdf.
    std::vector<std::string> arguments;
    // The whole message, compared exactly, so spaces and brackets count: the missing year has
    // full-width brackets around its hint, the --by message half-width ones. A change of wording
    // in the parser has to be made here as well.
    std::string error;
  } cases[] = {
      {{"--bogus"}, "「--bogus」というオプションはありません"},
      {{"auto", "--bogus"}, "「--bogus」というオプションはありません"},
      {{"-x"}, "「-x」というオプションはありません"},
      {{"--dump", "--dir"}, "「--dir」の後に作業フォルダがありません"},
      {{"--pdf"}, "「--pdf」の後に書き込む PDF ファイルがありません"},
      {{"--dir", "visit", "--dir", "other"}, "「--dir」が 2 回あります"},
      {{"--issued", "--all", "--all"}, "「--all」が 2 回あります"},
      {{"--dump", "--dump"}, "「--dump」が 2 回あります"},
      {{"--pdf", "a.pdf", "--dump"}, "「--pdf」と「--dump」は一緒に使えません"},
      {{"--issued", "--print"}, "「--issued」と「--print」は一緒に使えません"},
      {{"--help", "--version"}, "「--help」はほかの引数と一緒に使えません"},
      {{"--dump", "--help"}, "「--help」はほかの引数と一緒に使えません"},
      {{"--choose-folder", "auto"}, "「--choose-folder」はほかの引数と一緒に使えません"},
      {{"--dir", "visit", "auto", "x"}, "余分な引数「x」があります"},
      {{"--print", "auto"}, "余分な引数「auto」があります"},
      {{"auto", "--dump"}, "余分な引数「auto」があります"},
      {{"--dump", "--all"}, "「--all」は「--issued」と一緒にだけ使えます"},
      {{"--print", "--no-archive-check"}, "「--no-archive-check」は「--pdf」と一緒にだけ使えます"},
      {{"--print", "--printer"}, "「--printer」の後にプリンタの名前がありません"},
      {{"--print", "--printer", ""}, "「--printer」の後にプリンタの名前がありません"},
      {{"--print", "--printer", "A", "--printer", "B"}, "「--printer」が 2 回あります"},
      {{"--dump", "--printer", "A"}, "「--printer」は「--print」と一緒にだけ使えます"},
      {{"--dump", "--json"}, "「--json」は「--issued」と一緒にだけ使えます"},
      {{"--issued", "--json", "--verify"}, "「--json」と「--verify」は一緒に使えません"},
      {{"--yearly", "2026"}, "「--yearly」には「--pdf」で書き込む PDF ファイルが要ります"},
      {{"--yearly"}, "「--yearly」の後に年（4 桁の数字）がありません"},
      {{"--yearly", "２０２６", "--pdf", "a.pdf"},
       "「--yearly」の年「２０２６」は 4 桁の数字ではありません"},
      {{"--pdf", "a.pdf", "--yearly", "20260", "--pdf", "b.pdf"},
       "「--yearly」の年「20260」は 4 桁の数字ではありません"},
      {{"--yearly", "2026", "--pdf", "a.pdf", "--pdf", "b.pdf"}, "「--pdf」が 2 回あります"},
      {{"--pdf", "a.pdf", "--yearly", "2026", "--pdf", "b.pdf"}, "「--pdf」が 2 回あります"},
      {{"--yearly", "2026", "--issued"}, "「--yearly」と「--issued」は一緒に使えません"},
      {{"--dump", "--yearly", "2026"}, "「--dump」と「--yearly」は一緒に使えません"},
      {{"--issue"}, "「--issue」は「--pdf」と一緒にだけ使えます"},
      {{"--print", "--issue"}, "「--issue」は「--pdf」と一緒にだけ使えます"},
      {{"--pdf", "a.pdf", "--issue", "--issue"}, "「--issue」が 2 回あります"},
      {{"--no-archive-check", "--issue", "--pdf", "a.pdf"},
       "「--issue」と「--no-archive-check」は一緒に使えません"},
      {{"--pdf", "a.pdf", "--issue", "--yearly", "2026"},
       "「--issue」は「--yearly」と一緒に使えません"},
      {{"--pdf", "a.pdf", "--by", "visit"}, "「--by」は「--yearly」と一緒にだけ使えます"},
      {{"--yearly", "2026", "--pdf", "a.pdf", "--by", "day"},
       "「--by」の後には「receipt」(領収日) か「visit」(診療日) が要ります"},
      {{"--yearly", "2026", "--pdf", "a.pdf", "--by", "visit", "--by", "visit"},
       "「--by」が 2 回あります"},
      // The rest of the messages: a value missing after --pdf with --yearly or after --by, the
      // short forms told by their long names (a value "-h" stays a value), every option given
      // twice, the command named when --yearly has taken over --pdf.
      {{"--yearly", "2026", "--pdf"}, "「--pdf」の後に書き込む PDF ファイルがありません"},
      {{"--pdf", "a.pdf", "--yearly"}, "「--yearly」の後に年（4 桁の数字）がありません"},
      {{"--yearly", "-h", "--pdf", "a.pdf"}, "「--yearly」の年「-h」は 4 桁の数字ではありません"},
      {{"--yearly", "2026", "--pdf", "a.pdf", "--by"},
       "「--by」の後には「receipt」(領収日) か「visit」(診療日) が要ります"},
      {{"--version", "auto"}, "「--version」はほかの引数と一緒に使えません"},
      {{"--dump", "-h"}, "「--help」はほかの引数と一緒に使えません"},
      {{"--dump", "-v"}, "「--version」はほかの引数と一緒に使えません"},
      {{"--pdf", "a.pdf", "--pdf", "b.pdf"}, "「--pdf」が 2 回あります"},
      {{"--print", "--print"}, "「--print」が 2 回あります"},
      {{"--issued", "--issued"}, "「--issued」が 2 回あります"},
      {{"--yearly", "2026", "--pdf", "a.pdf", "--yearly", "2027"}, "「--yearly」が 2 回あります"},
      {{"--pdf", "a.pdf", "--yearly", "2026", "--yearly", "2027"}, "「--yearly」が 2 回あります"},
      {{"--pdf", "a.pdf", "--no-archive-check", "--no-archive-check"},
       "「--no-archive-check」が 2 回あります"},
      {{"--issued", "--json", "--json"}, "「--json」が 2 回あります"},
      {{"--issued", "--verify", "--verify"}, "「--verify」が 2 回あります"},
      {{"--pdf", "a.pdf", "--yearly", "2026", "--dump"},
       "「--yearly」と「--dump」は一緒に使えません"},
      {{"--yearly", "2026", "--pdf", "a.pdf", "--print"},
       "「--yearly」と「--print」は一緒に使えません"},
      {{"--print", "--yearly", "2026"}, "「--print」と「--yearly」は一緒に使えません"},
      {{"--verify"}, "「--verify」は「--issued」と一緒にだけ使えます"},
      {{"--by", "visit"}, "「--by」は「--yearly」と一緒にだけ使えます"},
      {{"--yearly", "2026", "--pdf", "a.pdf", "--no-archive-check"},
       "「--no-archive-check」は「--pdf」と一緒にだけ使えます"},
      // Where two errors meet: the first argument at fault, read from the left, wins over the
      // rest, and over any rule between options; an option that stands alone is told so before it
      // is told twice; a command given twice or with another is told before its missing value.
      {{"--bogus", "--help"}, "「--bogus」というオプションはありません"},
      {{"--help", "--bogus"}, "「--help」はほかの引数と一緒に使えません"},
      {{"--help", "--help"}, "「--help」はほかの引数と一緒に使えません"},
      {{"--choose-folder", "--choose-folder"}, "「--choose-folder」はほかの引数と一緒に使えません"},
      {{"--issue", "--bogus"}, "「--bogus」というオプションはありません"},
      {{"--all", "--all"}, "「--all」が 2 回あります"},
      {{"--dump", "--pdf"}, "「--dump」と「--pdf」は一緒に使えません"},
      {{"--yearly", "2026", "--pdf", "a.pdf", "--pdf"}, "「--pdf」が 2 回あります"},
      {{"--dump", "a", "b"}, "余分な引数「a」があります"},
      // The rules between options, in their order: each wins over the ones after it.
      {{"--yearly", "2026", "--issue"},
       "「--yearly」には「--pdf」で書き込む PDF ファイルが要ります"},
      {{"--yearly", "2026", "--pdf", "a.pdf", "--issue", "--no-archive-check"},
       "「--issue」は「--yearly」と一緒に使えません"},
      {{"--issue", "--no-archive-check"}, "「--issue」は「--pdf」と一緒にだけ使えます"},
      {{"--issue", "--by", "visit"}, "「--issue」は「--pdf」と一緒にだけ使えます"},
      {{"--pdf", "a.pdf", "--issue", "--no-archive-check", "--by", "visit"},
       "「--issue」と「--no-archive-check」は一緒に使えません"},
      {{"--by", "visit", "--no-archive-check"}, "「--by」は「--yearly」と一緒にだけ使えます"},
      {{"--no-archive-check", "--all"}, "「--no-archive-check」は「--pdf」と一緒にだけ使えます"},
      {{"--all", "--printer", "A"}, "「--all」は「--issued」と一緒にだけ使えます"},
      {{"--printer", "A", "--json"}, "「--printer」は「--print」と一緒にだけ使えます"},
      {{"--verify", "--json"}, "「--json」は「--issued」と一緒にだけ使えます"},
      {{"--issued", "--json", "--verify", "auto"}, "「--json」と「--verify」は一緒に使えません"},
      {{"--dump", "auto", "--all"}, "「--all」は「--issued」と一緒にだけ使えます"},
  };
  for (const auto& c : cases) {
    const CommandLine command = ParseCommandLine(c.arguments);
    // Starts empty, as this table has no row without arguments. An empty argument shows only as a
    // trailing space, as in the row that ends with --printer and an empty name.
    std::string shown;
    for (const std::string& argument : c.arguments)
      shown += (shown.empty() ? "" : " ") + argument;
    EXPECT_EQ(command.RunMode, Mode::UsageError) << shown;
    EXPECT_EQ(command.Error, c.error) << shown;
  }
}

// A dash mistyped (an em dash an editor made of "--", a full-width or Japanese keyboard's dash), a
// lone dash, or a word that is not "auto" is a usage error that never opens the window; where the
// argument looks like an option or like "auto", the message says which was probably meant.
TEST(ParseCommandLine, DashTyposAndStrayWordsSayWhatWasProbablyMeant) {
  // Ends the message where the guess rests on a wide or long dash read as "-", or on full-width
  // letters. "-pdf" and "--PDF" are already half-width and go without it, and so do "—bogus",
  // which resembles no option, and "ａｕｔｏ", which is guessed as a word and not as an option.
  const std::string halfWidth = "（オプションは半角で入力して下さい）";
  // Ends the message for a word that resembles neither "auto" nor an option, such as "foo" or the
  // empty argument; "atuo" and "pdf" get a guess in its place.
  const std::string onlyAuto = "オプションのほかに書けるのは「auto」だけです";
  // The dashes in these rows look alike but are different characters, among them the em dash, en
  // dash, full-width hyphen, minus sign and Japanese long vowel mark. An editor that unified them
  // would leave several rows testing the same thing.
  const struct {
    // One long dash can stand for two hyphens or for one: "—pdf" is taken for "--pdf", "—h" for
    // "-h", and in "—no-archive—check" the first dash counts as two and the inner one as one.
    std::vector<std::string> arguments;
    // A stray word is called extra (余分な) when a command or "auto" stands before it, as in "--dump
    // atuo", and unknown (ありません) otherwise, as in "atuo" alone or "pdf" after a --dir and its
    // folder.
    std::string error;
  } cases[] = {
      {{"—pdf", "out.pdf"},
       "「—pdf」というオプションはありません。「--pdf」の打ち間違いではありませんか" + halfWidth},
      {{"–pdf", "out.pdf"},
       "「–pdf」というオプションはありません。「--pdf」の打ち間違いではありませんか" + halfWidth},
      {{"－－pdf", "out.pdf"},
       "「－－pdf」というオプションはありません。「--pdf」の打ち間違いではありませんか" +
           halfWidth},
      {{"－－ｐｄｆ", "out.pdf"},
       "「－－ｐｄｆ」というオプションはありません。「--pdf」の打ち間違いではありませんか" +
           halfWidth},
      {{"‐‐dump"},
       "「‐‐dump」というオプションはありません。「--dump」の打ち間違いではありませんか" +
           halfWidth},
      {{"−−dump"},
       "「−−dump」というオプションはありません。「--dump」の打ち間違いではありませんか" +
           halfWidth},
      {{"――issued"},
       "「――issued」というオプションはありません。「--issued」の打ち間違いではありませんか" +
           halfWidth},
      {{"ーーprint"},
       "「ーーprint」というオプションはありません。「--print」の打ち間違いではありませんか" +
           halfWidth},
      {{"—no-archive—check"},
       "「—no-archive—check」というオプションはありません。「--no-archive-check」の打ち間違いではあ"
       "りませんか" +
           halfWidth},
      {{"—h"},
       "「—h」というオプションはありません。「-h」の打ち間違いではありませんか" + halfWidth},
      {{"-pdf", "out.pdf"},
       "「-pdf」というオプションはありません。「--pdf」の打ち間違いではありませんか"},
      {{"--PDF", "out.pdf"},
       "「--PDF」というオプションはありません。「--pdf」の打ち間違いではありませんか"},
      {{"—"}, "「—」というオプションはありません"},
      {{"-"}, "「-」というオプションはありません"},
      {{"—bogus"}, "「—bogus」というオプションはありません"},
      {{"atuo"}, "「atuo」という引数はありません。「auto」の打ち間違いではありませんか"},
      {{"AUTO"}, "「AUTO」という引数はありません。「auto」の打ち間違いではありませんか"},
      {{"ａｕｔｏ"}, "「ａｕｔｏ」という引数はありません。「auto」の打ち間違いではありませんか"},
      {{"pdf", "out.pdf"}, "「pdf」という引数はありません。「--pdf」の打ち間違いではありませんか"},
      {{"foo"}, "「foo」という引数はありません。" + onlyAuto},
      {{""}, "「」という引数はありません。" + onlyAuto},
      {{"auto", "auto"}, "余分な引数「auto」があります"},
      {{"--dump", "atuo"}, "余分な引数「atuo」があります。「auto」の打ち間違いではありませんか"},
      {{"--dir", "visit", "pdf", "out.pdf"},
       "「pdf」という引数はありません。「--pdf」の打ち間違いではありませんか"},
      // Read from the left, as every usage error.
      {{"--dir", "visit", "—dump"},
       "「—dump」というオプションはありません。「--dump」の打ち間違いではありませんか" + halfWidth},
      {{"foo", "—pdf", "out.pdf"}, "「foo」という引数はありません。" + onlyAuto},
      {{"auto", "—pdf", "out.pdf"},
       "「—pdf」というオプションはありません。「--pdf」の打ち間違いではありませんか" + halfWidth},
  };
  for (const auto& c : cases) {
    const CommandLine command = ParseCommandLine(c.arguments);
    std::string shown;
    for (const std::string& argument : c.arguments)
      shown += (shown.empty() ? "" : " ") + argument;
    // A guess at what was meant never turns into accepting it: for "--PDF out.pdf" and "AUTO" the
    // message names the right spelling, and the line is still refused.
    EXPECT_EQ(command.RunMode, Mode::UsageError) << shown;
    EXPECT_EQ(command.Error, c.error) << shown;
  }
}

// An option's value is taken as it is: a file may be named "-x.pdf", a folder "—visit".
TEST(ParseCommandLine, ValuesThatBeginWithADashAreTheOptionsOwn) {
  // In "--dir - auto" the "-" becomes the folder and "auto" is still recognised after it, whereas
  // "-" as an argument of its own is a usage error in the tests above.
  const struct {
    std::vector<std::string> arguments;
    Mode mode;
    std::string folder;
    std::string pdfFile;
    // Columns for options a row does not give hold the parser's defaults, "." for the folder and
    // "" for the others, and are compared too, so a value that landed in the wrong field would
    // fail.
    std::string printer;
  } cases[] = {
      {{"--pdf", "-x.pdf"}, Mode::Pdf, ".", "-x.pdf", ""},
      {{"--pdf", "—x.pdf", "--dir", "－visit"}, Mode::Pdf, "－visit", "—x.pdf", ""},
      {{"--dir", "-", "auto"}, Mode::Window, "-", "", ""},
      {{"--print", "--printer", "—Front"}, Mode::Print, ".", "", "—Front"},
  };
  for (const auto& c : cases) {
    const CommandLine command = ParseCommandLine(c.arguments);
    std::string shown;
    for (const std::string& argument : c.arguments)
      shown += (shown.empty() ? "" : " ") + argument;
    // These rows should be accepted, so the parser's own message is added to the label: when one
    // is refused, the failure says why.
    EXPECT_EQ(command.RunMode, c.mode) << shown << ": " << command.Error;
    EXPECT_EQ(command.Folder, c.folder) << shown;
    // The long dash must come back as "—x.pdf" and not as "--x.pdf": reading such a dash as
    // hyphens belongs to the guess in an error message and must not reach a value.
    EXPECT_EQ(command.PdfFile, c.pdfFile) << shown;
    EXPECT_EQ(command.Printer, c.printer) << shown;
  }
}

}  // namespace
}  // namespace meisaisho
