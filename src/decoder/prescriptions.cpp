#include "decoder/prescriptions.h"

#include "text/cp932_text.h"
#include "text/load_error.h"
#include "text/sjis_text.h"

namespace meisaisho {
namespace {

// The fee row that a code byte of a "b" (in-house) or "B" (prescription form) entry names.
const char* FeeRowName(char letter, char code) {
  const bool form = letter == 'B';
  switch (code) {
    case '0': return form ? "処方せん料" : "処方料";
    case '2': return "特定疾患処方管理加算";
    case '3': return form ? "処方せん料(多剤)" : "処方料(多剤)";
    case '4': return form ? "処方せん料" : nullptr;
    case '6': return "長期投与処方管理加算";
    case '7': return form ? nullptr : "長期投与処方管理加算";
    case '8': return form ? "一般名処方加算2" : nullptr;
    case '9': return form ? "一般名処方加算1" : nullptr;
    default: return nullptr;
  }
}

// One row per code byte that names a fee; the points after the ':' stand on the last of them.
// An entry that names no fee writes nothing, its points included: the row above is another item's.
void RenderFeeEntry(const ItemSource& source, Cp932View entry, StatementWriter& writer) {
  const std::string_view bytes = entry.Bytes();
  const std::size_t colon = bytes.find(':', 1);
  const int firstRow = writer.CurrentRow();
  for (std::size_t k = 1; k < bytes.size() && k != colon; ++k) {
    if (const char* name = FeeRowName(bytes[0], bytes[k])) writer.AddNameRow(name);
  }
  if (colon == std::string::npos) {
    throw LoadError(CodeEntryError(source, entry, "点数の前の ':' がありません"));
  }
  if (writer.CurrentRow() != firstRow) {
    writer.SetPointsAndCount(entry.Substr(colon + 1), "1");
  }
}

// What a drug entry sets: its dispensing fee, internal or external.
struct DispensingFees {
  Cp932Bytes Internal;
  Cp932Bytes External;
};

// A dose line ends in a unit code, which is shown as the unit's name. A line whose last byte
// names no unit, or is the second byte of a double-byte character, is shown whole.
Cp932Bytes DoseLine(Cp932View line, const UnitTable& units) {
  const std::string_view bytes = line.Bytes();
  const int unit = bytes.find(' ') != std::string_view::npos && EndsWithSingleByteCharacter(bytes)
                       ? FindUnitIndex(units, bytes.back())
                       : -1;
  if (unit < 0) return Cp932Bytes(line);
  return Cp932Bytes(line.Substr(0, bytes.size() - 1)) + units.Names[static_cast<std::size_t>(unit)];
}

constexpr ItemLineRules kDrugRules = {
    "薬剤の行が空です",
    "薬剤の名前の行がなく、金額の行から始まっています",
    false,
    nullptr,
};

// A drug's name lines with their dose, then its points and days, and the dispensing fee it names.
void RenderDrugEntry(const ItemSource& source, Cp932View entry, StatementWriter& writer,
                     DispensingFees& fees) {
  const ItemLinesEnd end =
      WalkItemLines(source, static_cast<std::size_t>(ItemStartOf(source, entry)), kDrugRules,
                    [&](Cp932View line) {
                      Cp932Bytes shown = DoseLine(line, source.Units);
                      writer.AddNameRow(shown);
                      return shown;
                    });
  if (!end.AtAmount) return;

  const Cp932Bytes& amountLine = end.LastLine;
  writer.SetCell(kPointsColumn, writer.LastRow(),
                 amountLine.Substr(1, amountLine.Bytes().find('b') - 1));

  // The entry reads: number, '*', days or count, ';', ..., ':', dispensing fee. Positions are
  // byte offsets from 0; a missing mark stands at the entry's end.
  const std::string_view bytes = entry.Bytes();
  const std::size_t size = bytes.size();
  const std::size_t star = std::min(bytes.substr(0, size - 1).find('*'), size - 1);
  const std::size_t semicolon = std::min(bytes.substr(0, size - 1).find(';', star), size - 1);
  const std::size_t colon = std::min(bytes.find(':', semicolon), size - 1);
  if (bytes[colon] == ':' && colon + 1 >= size) {
    throw LoadError(CodeEntryError(source, entry, "':' の後に調剤料がありません"));
  }
  if (bytes[colon] == ':' && bytes[colon + 1] != '0') {
    if (bytes[0] == 'c') {
      fees.External = Cp932Bytes(entry.Substr(colon + 1, 1));
    } else {
      fees.Internal = Cp932Bytes(entry.Substr(colon + 1, 2));
    }
  }
  writer.SetCell(kCountColumn, writer.LastRow(),
                 semicolon > star ? entry.Substr(star + 1, semicolon - star - 1) : Cp932View());
}

}  // namespace

void RenderPrescriptions(const ItemSource& source, const FragmentList& prescriptions,
                         StatementWriter& writer) {
  DispensingFees fees;
  for (const std::string_view fragment : prescriptions) {
    const Cp932View entry(fragment);  // the code line's own bytes
    switch (fragment[0]) {
      case 'b':
      case 'B': RenderFeeEntry(source, entry, writer); break;
      case 'w':
        writer.AddFeeRow("調剤・処方料（麻・向・覚・毒）加算",
                         entry.Substr(std::min<std::size_t>(2, entry.Size()), 1));
        break;
      default: RenderDrugEntry(source, entry, writer, fees); break;
    }
  }
  if (!fees.Internal.Empty()) writer.AddFeeRow("調剤料（内服）", fees.Internal);
  if (!fees.External.Empty()) writer.AddFeeRow("調剤料（外用）", fees.External);
}

}  // namespace meisaisho
