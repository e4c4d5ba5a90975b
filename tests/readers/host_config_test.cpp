#include "readers/host_config.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/shift_jis.h"

namespace meisaisho {
namespace {

struct UnitCase {
  std::string file;
  std::string codes;               // Codes[0] to Codes[Count - 1]
  std::vector<std::string> names;  // Names[0] on, up to the last name that is set
};

std::vector<std::string> SetNames(const UnitTable& units) {
  std::vector<std::string> names;
  for (const Cp932Bytes& name : units.Names)
    names.push_back(testing::BytesOf(name));
  while (!names.empty() && names.back().empty())
    names.pop_back();
  return names;
}

TEST(ReadHostConfig, UnitTable) {
  const UnitCase cases[] = {
      {"unit=a,b;錠,包\n", "ab", {"錠", "包"}},
      {"unit=ab;錠,包\n", "ab", {"錠", "包"}},
      {"unit=;x\n", "", {"x"}},
      {"unit=abc;\n", "abc", {}},
      {"unit=a b;錠,,包\n", "a b", {"錠", "", "包"}},  // a space is a code; a name may be empty
      {"unit=T\rC;錠\r,カプセル\r\n", "T\rC", {"錠", "カプセル"}},  // CRs leave the names only
      {"[qor]\nunit=TC;錠,カプセル\nother=1\n", "TC", {"錠", "カプセル"}},
      {"unit=TC;錠,カプセル",
       "TC",
       {"錠", "カプセル"}},              // the last line counts without its line feed
      {"  unit=ab;x\n", "t=ab", {"x"}},  // read as if "unit=" were the line's first five bytes
      {"unit=ab\n", "ab", {}},           // no ';': codes to the end of the line, no names
      {"unit=ab;x,y,z\nunit=c;w\n", "c", {"w", "y", "z"}},  // a later line writes from position 0
      {"no units here\n", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const HostConfig host = ReadHostConfig(Cp932View(c.file));
    EXPECT_EQ(std::string(host.Units.Codes.data(), static_cast<std::size_t>(host.Units.Count)),
              c.codes)
        << c.file;
    EXPECT_EQ(SetNames(host.Units), c.names) << c.file;
  }
}

TEST(ReadHostConfig, KeepsTheFirst24CodesAndNames) {
  std::string codes(30, 'x');
  std::string names;
  for (int i = 0; i < 30; ++i) {
    if (i > 0) names += ",";
    names += std::to_string(i);
  }
  const HostConfig host = ReadHostConfig(Cp932View("unit=" + codes + ";" + names + "\n"));
  EXPECT_EQ(host.Units.Count, 24);
  EXPECT_EQ(testing::BytesOf(host.Units.Names[0]), "0");
  EXPECT_EQ(testing::BytesOf(host.Units.Names[23]), "23");
}

TEST(ReadHostConfig, ReadsTheWorkFolder) {
  const std::pair<std::string, std::string> cases[] = {
      {"wpath=C:\\QOR\\WORK\r\n", "C:\\QOR\\WORK"},
      {"wpath=D:\\qor,backup\n", "D:\\qor"},        // cut before the first ','
      {"wpath=C:\\old\nwpath=C:\\new", "C:\\new"},  // the later line wins, last line too
      {"unit=a;錠 wpath=x\n", "a;錠 wpath=x"},      // the text after the line's first '='
      {"wpath=\rC:\\Q\rOR\n", "C:\\QOR"},
      {"wpath=" + std::string(700, 'p') + "\n", std::string(700, 'p')},  // a long line is whole
  };
  for (const auto& [file, folder] : cases) {
    SCOPED_TRACE(file);
    const HostConfig host = ReadHostConfig(Cp932View(testing::ShiftJis(file)));
    EXPECT_EQ(host.WorkFolder, folder) << file;  // in UTF-8, as the window shows it
  }
}

TEST(ReadHostConfig, BothKeysOnOneLineFillBoth) {
  const HostConfig host = ReadHostConfig(Cp932View(testing::ShiftJis("unit=a;錠 wpath=x\n")));
  EXPECT_EQ(host.Units.Count, 1);
  EXPECT_EQ(testing::BytesOf(host.Units.Names[0]), testing::ShiftJis("錠 wpath=x"));
  EXPECT_EQ(host.WorkFolder, "a;錠 wpath=x");
}

TEST(ReadHostConfig, WithoutAWorkFolderLineThereIsNone) {
  const HostConfig host = ReadHostConfig(Cp932View("unit=T;錠\n"));
  EXPECT_FALSE(host.WorkFolder.has_value());
}

}  // namespace
}  // namespace meisaisho
