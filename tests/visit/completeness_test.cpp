#include "visit/completeness.h"

#include <gtest/gtest.h>

#include <string>

namespace meisaisho {
namespace {

// The clinic's data on the receipt: an empty name or address is said from the fields as they stand
// (blanks alone are empty), after what the settings' reading said, and no longer once typed.
TEST(SettingsWarning, SaysWhileTheClinicsNameOrAddressIsEmpty) {
  const std::string empty = kClinicDataEmptyWarning;
  const struct {
    const char* what;
    std::string name, address, notice;
    std::string warning;
  } cases[] = {
      {"both filled", "さくら内科クリニック", "東京都世田谷区桜町1-2-3", "", ""},
      {"no name", "", "東京都世田谷区桜町1-2-3", "", empty},
      {"no address", "さくら内科クリニック", "", "", empty},
      {"neither", "", "", "", empty},
      {"blanks alone", " 　\t", "東京都世田谷区桜町1-2-3", "", empty},
      {"after the file's notice", "", "x", "dorvex.ini は途中で切れています",
       "dorvex.ini は途中で切れています\n" + empty},
      {"the file's notice alone", "a", "b", "dorvex.ini は途中で切れています",
       "dorvex.ini は途中で切れています"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VisitDocument document;
    document.SetFieldText(Field::ClinicName, c.name);
    document.SetFieldText(Field::ClinicAddress, c.address);
    document.Visit().SettingsNotice = c.notice;
    EXPECT_EQ(SettingsWarning(document), c.warning);
  }
  // After the archive's notice too.
  VisitDocument archived;
  archived.Visit().ArchiveNotice = "meisaisho.ini の archive= が使えません";
  EXPECT_EQ(SettingsWarning(archived), "meisaisho.ini の archive= が使えません\n" + empty);
  VisitDocument typed;
  EXPECT_EQ(SettingsWarning(typed), empty);
  typed.SetFieldText(Field::ClinicName, "さくら内科クリニック");
  typed.SetFieldText(Field::ClinicAddress, "東京都");
  EXPECT_EQ(SettingsWarning(typed), "");
}

}  // namespace
}  // namespace meisaisho
