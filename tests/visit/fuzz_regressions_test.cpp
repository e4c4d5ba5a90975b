// Every input that once made a fuzz target fail, loaded as a visit by the ordinary tests: the load
// ends, any error is one of the load's own, and the grid's header shows as the set-up left it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_printer_system.h"
#include "support/files.h"
#include "support/visit_folder.h"
#include "visit/dump_json.h"
#include "visit/load_sequence.h"
#include "visit/printer_choice.h"

namespace meisaisho {
namespace {

namespace fs = std::filesystem;
using testing::FileText;
using testing::VisitFolder;

const fs::path kRegressions = fs::path(MEISAISHO_SOURCE_DIR) / "fuzz" / "regressions";
const fs::path kExample = fs::path(MEISAISHO_SOURCE_DIR) / "examples" / "visit";

// Loads the folder and checks what holds for any input.
void ExpectASoundLoad(const fs::path& folder, const fs::path& input) {
  VisitDocument window;
  testing::FakePrinterSystem printers({"PrinterA"}, "PrinterA");
  LoadVisitAndPrinters(window, printers, folder);
  for (const std::string& message : window.Messages()) {
    EXPECT_EQ(message.find("予期しない"), std::string::npos) << input << ": " << message;
  }
  // Statement rows come only once the grid is set up; the header is the views' own, shown above
  // the rows whatever they hold.
  if (window.UsedRowCount() > 0) {
    EXPECT_TRUE(window.StatementGridSetUp()) << input;
  }
  if (window.StatementGridSetUp()) {
    EXPECT_NE(DumpJson(window, std::nullopt)
                  .find("\"grid\": [\n    [\"部\", \"項目名\", \"点数\", \"回数,日数\"]"),
              std::string::npos)
        << input;
  }
}

std::vector<fs::path> Inputs(const char* target) {
  std::vector<fs::path> inputs;
  if (fs::is_directory(kRegressions / target)) {
    for (const auto& entry : fs::directory_iterator(kRegressions / target)) {
      inputs.push_back(entry.path());
    }
  }
  return inputs;
}

TEST(FuzzRegressions, DetailRecordsLoadSoundly) {
  const std::vector<fs::path> inputs = Inputs("fuzz_detail_record");
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    VisitFolder folder;
    folder.Write(kHostConfigFile, FileText(kExample / kHostConfigFile));
    folder.Write(kPatientSummaryFile, FileText(kExample / kPatientSummaryFile));
    folder.Write(kDetailRecordFile, FileText(input));
    ExpectASoundLoad(folder.Path(), input);
  }
}

// The whole-load inputs: a control byte, then qor.ini, meisai.txt, meistemp and dorvex.ini
// separated by FF FE FD FC; a file whose piece is missing is absent.
TEST(FuzzRegressions, WholeLoadsLoadSoundly) {
  const std::vector<fs::path> inputs = Inputs("fuzz_load");
  ASSERT_FALSE(inputs.empty());
  const std::string separator = "\xFF\xFE\xFD\xFC";
  const char* const files[] = {kHostConfigFile, kPatientSummaryFile, kDetailRecordFile,
                               "dorvex.ini"};
  for (const fs::path& input : inputs) {
    const std::string bytes = FileText(input);
    std::string_view rest = std::string_view(bytes).substr(bytes.empty() ? 0 : 1);
    VisitFolder folder;
    for (const char* file : files) {
      if (rest.data() == nullptr) break;
      const std::size_t end = rest.find(separator);
      folder.Write(file, rest.substr(0, end));
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + separator.size());
    }
    ExpectASoundLoad(folder.Path(), input);
  }
}

}  // namespace
}  // namespace meisaisho
