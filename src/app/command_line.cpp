#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace meisaisho {

namespace {

using Mode = CommandLine::Mode;

// What an option takes: the argument after it, when it takes one, is its value whatever it is,
// "-h" and "--dump" as much as any other word.
enum class Takes {
  Nothing,
  Value,          // any argument: "--dir ''" is the folder ""
  NonEmptyValue,  // any argument but an empty one, which counts as missing
  Choice,         // one of the option's choices; any other counts as missing
};

// One option of the command line.
struct OptionRow {
  std::string_view name;            // "--dump": how every message and rule names it
  std::string_view shortName = {};  // "-h" for "--help", or empty
  Takes takes = Takes::Nothing;
  std::string_view missing = {};  // the usage error when its value is missing (or not one)
  std::optional<Mode> mode = {};  // the command it gives, if it is one
  bool alone = false;             // it stands alone: with any other argument it is a usage error
  // How it applies its value (empty when it takes none) to the command line, if it does.
  void (*apply)(CommandLine&, const std::string& value) = nullptr;
  // Why a value given is no value of it, or nothing when it is one.
  std::optional<std::string> (*refuse)(const std::string& value) = nullptr;
  std::array<std::string_view, 2> choices = {};  // Takes::Choice: its values
};

std::optional<std::string> NotAYear(const std::string& year) {
  if (year.size() == 4 &&
      std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return "「--yearly」の年「" + year + "」は 4 桁の数字ではありません";
}

constexpr OptionRow kOptions[] = {
    {.name = "--dump", .mode = Mode::Dump},
    {.name = "--pdf",
     .takes = Takes::Value,
     .missing = "「--pdf」の後に書き込む PDF ファイルがありません",
     .mode = Mode::Pdf,
     .apply = [](CommandLine& command, const std::string& file) { command.PdfFile = file; }},
    {.name = "--print", .mode = Mode::Print},
    {.name = "--issued", .mode = Mode::Issued},
    {.name = "--yearly",
     .takes = Takes::Value,
     .missing = "「--yearly」の後に年（4 桁の数字）がありません",
     .mode = Mode::Yearly,
     .apply = [](CommandLine& command, const std::string& year) { command.Year = std::stoi(year); },
     .refuse = NotAYear},
    {.name = "--dir",
     .takes = Takes::Value,
     .missing = "「--dir」の後に作業フォルダがありません",
     .apply = [](CommandLine& command, const std::string& folder) { command.Folder = folder; }},
    {.name = "--no-archive-check",
     .apply = [](CommandLine& command, const std::string&) { command.CheckArchive = false; }},
    {.name = "--issue",
     .apply = [](CommandLine& command, const std::string&) { command.IssuePdf = true; }},
    {.name = "--all",
     .apply = [](CommandLine& command, const std::string&) { command.AllIssued = true; }},
    {.name = "--printer",
     .takes = Takes::NonEmptyValue,
     .missing = "「--printer」の後にプリンタの名前がありません",
     .apply = [](CommandLine& command, const std::string& queue) { command.Printer = queue; }},
    {.name = "--json",
     .apply = [](CommandLine& command, const std::string&) { command.IssuedJson = true; }},
    {.name = "--verify",
     .apply = [](CommandLine& command, const std::string&) { command.VerifyIssued = true; }},
    {.name = "--by",
     .takes = Takes::Choice,
     .missing = "「--by」の後には「receipt」(領収日) か「visit」(診療日) が要ります",
     .apply = [](CommandLine& command,
                 const std::string& date) { command.ByVisitDate = date == "visit"; },
     .choices = {"receipt", "visit"}},
    {.name = "--help", .shortName = "-h", .mode = Mode::Help, .alone = true},
    {.name = "--version", .shortName = "-v", .mode = Mode::Version, .alone = true},
    {.name = "--choose-folder",
     .alone = true,
     .apply = [](CommandLine& command, const std::string&) { command.ChooseFolder = true; }},
};

// Two commands that make one, in either order: --pdf FILE with --yearly, before or after it,
// names the file of the year's summary.
struct JoinedModes {
  Mode first;
  Mode second;
  Mode together;
};

constexpr JoinedModes kJoinedModes[] = {
    {Mode::Pdf, Mode::Yearly, Mode::Yearly},
};

// A rule between an option and another option, or the command: once every argument is read,
// the first one broken, in this order, is the usage error. The kinds take turns as they must for
// the message told: "--issue --no-archive-check" alone is told that --issue needs --pdf, and
// "--pdf F --issue --no-archive-check --by visit" that the first two do not go together.
struct PairRule {
  enum class Kind {
    Needs,     // the option is given only with the other
    Excludes,  // the option and the other are not given together
    Requires,  // the option is given only with the command
  };
  Kind kind;
  std::string_view option;
  std::string_view other;  // Needs, Excludes
  Mode mode;               // Requires
  std::string_view message;
};

constexpr PairRule Needs(std::string_view option, std::string_view other,
                         std::string_view message) {
  return {PairRule::Kind::Needs, option, other, Mode::Window, message};
}

constexpr PairRule Excludes(std::string_view option, std::string_view other,
                            std::string_view message) {
  return {PairRule::Kind::Excludes, option, other, Mode::Window, message};
}

constexpr PairRule Requires(std::string_view option, Mode mode, std::string_view message) {
  return {PairRule::Kind::Requires, option, {}, mode, message};
}

constexpr PairRule kPairRules[] = {
    Needs("--yearly", "--pdf", "「--yearly」には「--pdf」で書き込む PDF ファイルが要ります"),
    Excludes("--issue", "--yearly", "「--issue」は「--yearly」と一緒に使えません"),
    Requires("--issue", Mode::Pdf, "「--issue」は「--pdf」と一緒にだけ使えます"),
    // An issue is numbered by the archive: one that was not asked could be a reissue without its
    // mark.
    Excludes("--issue", "--no-archive-check",
             "「--issue」と「--no-archive-check」は一緒に使えません"),
    Requires("--by", Mode::Yearly, "「--by」は「--yearly」と一緒にだけ使えます"),
    Requires("--no-archive-check", Mode::Pdf,
             "「--no-archive-check」は「--pdf」と一緒にだけ使えます"),
    Requires("--all", Mode::Issued, "「--all」は「--issued」と一緒にだけ使えます"),
    Requires("--printer", Mode::Print, "「--printer」は「--print」と一緒にだけ使えます"),
    Requires("--json", Mode::Issued, "「--json」は「--issued」と一緒にだけ使えます"),
    Requires("--verify", Mode::Issued, "「--verify」は「--issued」と一緒にだけ使えます"),
    Excludes("--json", "--verify", "「--json」と「--verify」は一緒に使えません"),
};

constexpr bool IsOptionName(std::string_view name) {
  return std::any_of(std::begin(kOptions), std::end(kOptions),
                     [name](const OptionRow& row) { return row.name == name; });
}

static_assert(std::all_of(std::begin(kPairRules), std::end(kPairRules),
                          [](const PairRule& rule) {
                            return IsOptionName(rule.option) &&
                                   (rule.kind == PairRule::Kind::Requires ||
                                    IsOptionName(rule.other));
                          }),
              "every rule names options of the table");

using OptionsSeen = std::set<std::string_view>;

bool Broken(const PairRule& rule, const OptionsSeen& seen, Mode mode) {
  if (!seen.contains(rule.option)) return false;
  switch (rule.kind) {
    case PairRule::Kind::Needs: return !seen.contains(rule.other);
    case PairRule::Kind::Excludes: return seen.contains(rule.other);
    case PairRule::Kind::Requires: return mode != rule.mode;
  }
  return false;
}

// What a dash may be typed as, in UTF-8: the hyphen-minus, and what an input method or an
// editor's autocorrection puts in its place (the hyphen, the non-breaking hyphen, the figure dash,
// the en and em dashes, the horizontal bar, the minus sign, the small and full-width
// hyphen-minus, and the prolonged sound marks of a Japanese keyboard's "-" key).
constexpr std::string_view kDashes[] = {"-",      "\u2010", "\u2011", "\u2012", "\u2013", "\u2014",
                                        "\u2015", "\u2212", "\uFE63", "\uFF0D", "\u30FC", "\uFF70"};

// The dash the text starts with, or an empty view.
std::string_view LeadingDash(std::string_view text) {
  for (const std::string_view dash : kDashes)
    if (text.starts_with(dash)) return dash;
  return {};
}

// Anything that begins with a dash of any kind is meant as an option, "-x" as much as "--prnt"
// and "—pdf" (two hyphens an editor made one em dash), a lone "-" too: a typo must be told, not
// open the window.
bool IsOption(std::string_view argument) {
  return !LeadingDash(argument).empty();
}

// The argument as it was probably meant to be typed: every dash a hyphen-minus, full-width ASCII
// (U+FF01 to U+FF5E) as ASCII, letters in lower case.
std::string Folded(std::string_view argument) {
  std::string folded;
  while (!argument.empty()) {
    if (const std::string_view dash = LeadingDash(argument); !dash.empty()) {
      folded += '-';
      argument.remove_prefix(dash.size());
      continue;
    }
    // U+FF01 to U+FF5E: EF BC 81 to EF BC BF, EF BD 80 to EF BD 9E.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(argument[at]); };
    char c = argument.front();
    std::size_t length = 1;
    if (argument.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBC && byte(2) >= 0x81 &&
        byte(2) <= 0xBF) {
      c = static_cast<char>(byte(2) - 0x80 + 0x20);
      length = 3;
    } else if (argument.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBD && byte(2) >= 0x80 &&
               byte(2) <= 0x9E) {
      c = static_cast<char>(byte(2) - 0x80 + 0x60);
      length = 3;
    }
    folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    argument.remove_prefix(length);
  }
  return folded;
}

// The edits (a character added, taken away, changed, or two side by side swapped) that make one
// text the other.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i)
    d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j)
    d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

const OptionRow* FindOption(std::string_view argument) {
  for (const OptionRow& row : kOptions)
    if (argument == row.name || (!row.shortName.empty() && argument == row.shortName)) return &row;
  return nullptr;
}

// The option that gives the command.
std::string_view CommandName(Mode mode) {
  for (const OptionRow& row : kOptions)
    if (row.mode == mode) return row.name;
  return {};
}

// The command of the one given and the one added, when the two make one.
std::optional<Mode> Joined(Mode given, Mode added) {
  for (const JoinedModes& joined : kJoinedModes)
    if ((given == joined.first && added == joined.second) ||
        (given == joined.second && added == joined.first))
      return joined.together;
  return std::nullopt;
}

bool IsValueOf(const OptionRow& row, const std::string& value) {
  switch (row.takes) {
    case Takes::Nothing: return false;
    case Takes::Value: return true;
    case Takes::NonEmptyValue: return !value.empty();
    case Takes::Choice:
      return std::find(row.choices.begin(), row.choices.end(), value) != row.choices.end();
  }
  return false;
}

std::string Quoted(std::string_view text) {
  return "「" + std::string(text) + "」";
}

// The word the window takes.
constexpr std::string_view kAutoWord = "auto";

// The option or the word an argument that is neither was probably meant to be: the same option
// with other dashes, in full width or in capitals ("—pdf", "－－ｐｄｆ", "-PDF", "pdf"), or
// "auto" mistyped ("atuo", "AUTO"); nothing when it looks like none of them.
std::optional<std::string> ProbablyMeant(std::string_view argument) {
  const std::string folded = Folded(argument);
  const std::size_t start = folded.find_first_not_of('-');
  if (start == std::string::npos) return std::nullopt;
  const std::string_view name = std::string_view(folded).substr(start);
  for (const OptionRow& row : kOptions) {
    if (row.name.substr(2) == name) return std::string(row.name);
    if (!row.shortName.empty() && row.shortName.substr(1) == name)
      return std::string(row.shortName);
  }
  // Only a word near it in length can be one edit away; "auto" itself is no typo.
  if (!IsOption(argument) && argument != kAutoWord && folded.size() <= kAutoWord.size() + 1 &&
      EditDistance(folded, kAutoWord) <= 1)
    return std::string(kAutoWord);
  return std::nullopt;
}

// What is said of an argument at fault that is no option and no word of the window: what is wrong
// with it, then the option or word it was probably meant to be, or failing that the hint given.
std::string WithMeant(std::string said, const std::string& argument, std::string_view hint) {
  const std::optional<std::string> meant = ProbablyMeant(argument);
  if (!meant) return hint.empty() ? said : said + "。" + std::string(hint);
  said += "。" + Quoted(*meant) + "の打ち間違いではありませんか";
  // Folding took a full-width character or a dash that is no hyphen-minus away.
  if (meant->starts_with('-') && Folded(argument).size() != argument.size())
    said += "（オプションは半角で入力して下さい）";
  return said;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  if (arguments.size() == 1) {
    const OptionRow* row = FindOption(arguments.front());
    if (row != nullptr && row->alone) {
      if (row->mode) command.RunMode = *row->mode;
      if (row->apply != nullptr) row->apply(command, {});
      return command;
    }
  }
  auto usageError = [&command](std::string message) {
    command.RunMode = Mode::UsageError;
    command.Error = std::move(message);
    return command;
  };
  auto extraArgument = [](const std::string& word) {
    return WithMeant("余分な引数" + Quoted(word) + "があります", word, {});
  };
  // Read from the left, the first argument at fault is the error: a word after the window's
  // first, a word that is not the window's, an unknown option, one that stands alone, one given
  // twice, a command after another (told with the command as it stands: --yearly once it has
  // taken --pdf's file), a missing or wrong value. The billing system starts the window with
  // "auto" or nothing: any other word is a typo, which would otherwise open the window unasked.
  OptionsSeen seen;
  const std::string* windowArgument = nullptr;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!IsOption(argument)) {
      if (windowArgument != nullptr) return usageError(extraArgument(argument));
      if (argument != kAutoWord) {
        // After a command any word is one too many; without one, it is no word of the window.
        if (command.RunMode != Mode::Window) return usageError(extraArgument(argument));
        return usageError(WithMeant(Quoted(argument) + "という引数はありません", argument,
                                    "オプションのほかに書けるのは「auto」だけです"));
      }
      windowArgument = &argument;
      continue;
    }
    const OptionRow* row = FindOption(argument);
    if (row == nullptr)
      return usageError(WithMeant(Quoted(argument) + "というオプションはありません", argument, {}));
    if (row->alone) return usageError(Quoted(row->name) + "はほかの引数と一緒に使えません");
    if (seen.contains(row->name)) return usageError(Quoted(row->name) + "が 2 回あります");
    std::optional<Mode> mode = row->mode;
    if (mode && command.RunMode != Mode::Window) {
      mode = Joined(command.RunMode, *mode);
      if (!mode)
        return usageError(Quoted(CommandName(command.RunMode)) + "と" + Quoted(row->name) +
                          "は一緒に使えません");
    }
    std::string value;
    if (row->takes != Takes::Nothing) {
      if (i + 1 >= arguments.size() || !IsValueOf(*row, arguments[i + 1]))
        return usageError(std::string(row->missing));
      value = arguments[++i];
      if (row->refuse != nullptr) {
        if (std::optional<std::string> why = row->refuse(value)) return usageError(*why);
      }
    }
    if (mode) command.RunMode = *mode;
    if (row->apply != nullptr) row->apply(command, value);
    seen.insert(row->name);
  }
  for (const PairRule& rule : kPairRules)
    if (Broken(rule, seen, command.RunMode)) return usageError(std::string(rule.message));
  if (windowArgument != nullptr) {
    if (command.RunMode != Mode::Window) return usageError(extraArgument(*windowArgument));
    command.FirstArgument = *windowArgument;
  }
  return command;
}

}  // namespace meisaisho
