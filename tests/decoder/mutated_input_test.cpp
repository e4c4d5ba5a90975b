// Damaged host files, made by mutating a well-formed visit many times over: every reader, the scan
// and the rendering either read them or raise a LoadError with a message; nothing else escapes.
// Under the sanitizers the same runs show that no read leaves its text.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "decoder/code_scan.h"
#include "decoder/sections.h"
#include "readers/detail_record.h"
#include "readers/host_config.h"
#include "readers/patient_summary.h"
#include "support/recorders.h"
#include "text/load_error.h"

namespace meisaisho {
namespace {

std::string FileBytes(const std::string& name) {
  std::ifstream in(std::string(MEISAISHO_EXAMPLE_DIR) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Bytes that mean something to the readers, so mutations hit the rules and not only the data.
constexpr char kMeaningful[] = "#?:;,*$%&!\r\n 0123456789abfrijkx()\x83\x81";

std::string Mutate(std::string bytes, std::mt19937& random) {
  std::uniform_int_distribution<int> edits(1, 8);
  for (int edit = edits(random); edit > 0 && !bytes.empty(); --edit) {
    std::uniform_int_distribution<std::size_t> at(0, bytes.size() - 1);
    const char meaningful = kMeaningful[random() % (sizeof kMeaningful - 1)];
    switch (random() % 5) {
      case 0: bytes[at(random)] = meaningful; break;
      case 1: bytes.insert(at(random), 1, meaningful); break;
      case 2: bytes.erase(at(random), 1 + random() % 8); break;
      case 3: bytes.resize(at(random)); break;                                // cut short
      case 4: bytes[at(random)] = static_cast<char>(random() & 0xFF); break;  // any byte
    }
  }
  return bytes;
}

// Runs a reader; it may fail only with a LoadError that says something.
template <typename Read>
void ExpectReadOrLoadError(Read read, const std::string& input) {
  try {
    read();
  } catch (const LoadError& error) {
    EXPECT_NE(std::string(error.what()), "") << input;
  } catch (const std::exception& error) {
    ADD_FAILURE() << "unexpected " << error.what() << " for input of " << input.size() << " bytes";
  }
}

TEST(MutatedInput, ReadersAndTheScanNeverFailOtherThanWithALoadError) {
  const std::string hostConfig = FileBytes("qor.ini");
  const std::string summary = FileBytes("meisai.txt");
  const std::string record = FileBytes("meistemp");
  ASSERT_FALSE(record.empty());

  const UnitTable units = ReadHostConfig(Cp932View(hostConfig)).Units;

  std::mt19937 random(20261215);
  for (int round = 0; round < 3000; ++round) {
    const std::string host = Mutate(hostConfig, random);
    ExpectReadOrLoadError([&] { ReadHostConfig(Cp932View(host)); }, host);
    const std::string patient = Mutate(summary, random);
    ExpectReadOrLoadError([&] { ReadPatientSummary(Cp932View(patient)).RaiseFailure(); }, patient);

    const std::string detail = Mutate(record, random);
    ExpectReadOrLoadError(
        [&] {
          const ReadResult<DetailRecord> result = ReadDetailRecord(Cp932View(detail));
          result.RaiseFailure();
          const DetailRecord& read = result.Value;
          if (!read.CodeLine) return;
          testing::RecordedGrid grid;
          StatementWriter writer(grid);
          SectionLists lists = ScanCodeLine(*read.CodeLine, read.BasicFeesSuppressed, writer);
          // No sub-code writes more than two rows, so the rows stay within twice the line.
          EXPECT_LE(writer.CurrentRow(), 2 * static_cast<int>(read.CodeLine->Size()));
          RenderSections(ItemSource{read, units}, lists, writer);
        },
        detail);
  }
}

}  // namespace
}  // namespace meisaisho
