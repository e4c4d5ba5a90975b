#include "decoder/sections.h"

#include <algorithm>
#include <array>
#include <optional>

#include "decoder/prescriptions.h"
#include "text/cp932_text.h"
#include "text/load_error.h"
#include "text/numbers.h"
#include "text/sjis_text.h"

namespace meisaisho {
namespace {

constexpr std::size_t kMergingEntries = 8;
constexpr int32_t kFirstFeeCode = 41;
constexpr int32_t kLastFeeCode = 48;

// The judgement and collection fees of the test section, by code 41 to 48.
const char* TestFeeName(int32_t code) {
  static constexpr std::array<const char*, 8> kNames = {
      "採血料",        "尿判断料",   "血液判断料",   "生化学1判断料",
      "生化学2判断料", "免疫判断料", "微生物判断料", "病理判断料",
  };
  return kNames[static_cast<std::size_t>(code - kFirstFeeCode)];
}

void RenderItem(const ItemSource& source, Cp932View entry, StatementWriter& writer, char letter) {
  RenderItemLines(source, ItemStartOf(source, entry), writer, letter, 0);
}

// The drug line of a "q" injection: the line after the item's first line that begins with a
// blank, cut before its first blank after the first byte.
Cp932View InjectionDrugLine(const ItemSource& source, Cp932View entry, int start) {
  const Cp932Lines& texts = source.Record.ItemTextList;
  for (std::size_t position = static_cast<std::size_t>(start); position < texts.size();
       ++position) {
    const std::string_view line = texts[position].Bytes();
    if (line.empty()) throw LoadError(ItemTextError(source, position, "注射の行が空です"));
    if (line[0] != ' ') continue;
    if (position + 1 >= texts.size()) {
      throw LoadError(ItemTextError(source, position, "注射の金額の行の後に薬剤の行がありません"));
    }
    const Cp932View drug = texts[position + 1];
    const std::size_t blank = drug.Bytes().find(' ');
    return blank != std::string_view::npos && blank >= 1 ? drug.Substr(0, blank) : drug;
  }
  throw LoadError(CodeEntryError(source, entry, "注射の金額の行がありません"));
}

// An injection's item rows, then one row for the drug of a "q" entry or for the injection
// technique, with the points after the entry's first ':'.
void RenderInjection(const ItemSource& source, Cp932View entry, StatementWriter& writer) {
  const int start = ItemStartOf(source, entry);
  const char letter = entry.Bytes()[0];
  RenderItemLines(source, start, writer, letter, 0);
  const std::optional<Cp932View> drug =
      letter == 'q' ? std::optional(InjectionDrugLine(source, entry, start)) : std::nullopt;
  const std::size_t colon = entry.Bytes().find(':');
  const Cp932View points = colon == std::string_view::npos ? entry : entry.Substr(colon + 1);
  if (drug) {
    writer.AddFeeRow(*drug, points);
  } else {
    writer.AddFeeRow("注射手技料", points);
  }
}

// A test entry's code: from its second byte up to its first ':', or its first ';' without one.
int32_t TestCode(const ItemSource& source, Cp932View entry, std::size_t& separator) {
  separator = entry.Bytes().find(':');
  if (separator == std::string_view::npos) separator = entry.Bytes().find(';');
  if (separator == std::string_view::npos) {
    throw LoadError(CodeEntryError(source, entry, "検査の番号の後に ':' も ';' もありません"));
  }
  return ParseInt32(separator >= 1 ? entry.Substr(1, separator - 1) : Cp932View());
}

void RenderTest(const ItemSource& source, Cp932View entry, StatementWriter& writer) {
  const int count = TestCount(source, entry);
  std::size_t separator = 0;
  const int32_t code = TestCode(source, entry, separator);
  if (code >= kFirstFeeCode && code <= kLastFeeCode) {
    writer.AddFeeRow(TestFeeName(code), entry.Substr(separator + 1));
  } else {
    RenderItemLines(source, ItemStartOf(source, entry), writer, 'i', count);
  }
}

}  // namespace

int TestCount(const ItemSource& source, Cp932View entry) {
  const std::size_t x = entry.Bytes().find('X');
  if (x == std::string_view::npos) return 0;
  const std::string_view after = entry.Bytes().substr(x + 1);
  if (after.empty()) throw LoadError(CodeEntryError(source, entry, "'X' の後に回数がありません"));
  if (std::all_of(after.begin(), after.end(), IsDigit)) return ParseInt32(Cp932View(after));
  if (after.size() == 1) {
    throw LoadError(CodeEntryError(source, entry, "'X' の後の回数が数字ではありません"));
  }
  return 0;
}

void MergeTestEntries(FragmentList& tests) {
  // The first entry of a key among the first eight absorbs every later entry of that key, any of
  // the first eight included; an entry whose key none of the first eight has stays. So one pass
  // counts each group, and a second writes each absorber with its group's size where it stood.
  struct Group {
    std::string Key;
    bool Seen = false;  // its absorber has been written
    std::size_t Size = 0;
  };
  auto key = [](std::string_view entry) { return entry.substr(0, 3); };
  std::array<Group, kMergingEntries> groups;
  std::size_t groupCount = 0;
  auto groupOf = [&](std::string_view entryKey) {
    std::size_t g = 0;
    while (g < groupCount && groups[g].Key != entryKey)
      ++g;
    return g;
  };
  std::size_t first = 0;
  for (std::string_view entry : tests) {
    if (first++ == kMergingEntries) break;
    if (groupOf(key(entry)) == groupCount) groups[groupCount++].Key = key(entry);
  }
  for (std::string_view entry : tests) {
    if (const std::size_t g = groupOf(key(entry)); g < groupCount) ++groups[g].Size;
  }

  FragmentList merged;
  for (std::string_view entry : tests) {
    const std::size_t g = groupOf(key(entry));
    if (g == groupCount) {
      merged.push_back(entry);
      continue;
    }
    Group& group = groups[g];
    if (group.Seen) continue;  // absorbed
    group.Seen = true;
    merged.push_back(group.Size > 1 ? std::string(entry) + "X" + std::to_string(group.Size)
                                    : std::string(entry));
  }
  tests = std::move(merged);
}

void RenderSections(const ItemSource& source, SectionLists& lists, StatementWriter& writer) {
  for (std::size_t i = 0; i < kSectionCount; ++i) {
    const Section section = static_cast<Section>(i);
    if (section == Section::Tests) MergeTestEntries(lists[section]);
    const FragmentList& entries = lists[section];
    if (entries.empty()) continue;
    writer.SetTitle(std::string(SectionTitle(section)));
    if (section == Section::Prescriptions) {
      RenderPrescriptions(source, entries, writer);
      continue;
    }
    for (const std::string_view fragment : entries) {
      const Cp932View entry(fragment);  // the code line's own bytes
      switch (section) {
        case Section::Guidance: RenderItem(source, entry, writer, 'a'); break;
        case Section::HomeCare: RenderItem(source, entry, writer, 'h'); break;
        case Section::Injections: RenderInjection(source, entry, writer); break;
        case Section::Treatment: RenderItem(source, entry, writer, 't'); break;
        case Section::Surgery: RenderItem(source, entry, writer, 'o'); break;
        case Section::Tests: RenderTest(source, entry, writer); break;
        case Section::Imaging: RenderItem(source, entry, writer, 'x'); break;
        case Section::Other: RenderItem(source, entry, writer, 'e'); break;
        case Section::Prescriptions: break;
      }
    }
  }
}

}  // namespace meisaisho
