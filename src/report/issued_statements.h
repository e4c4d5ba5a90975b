#pragma once

#include <QByteArray>
#include <QString>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace meisaisho {

class VisitDocument;

// Whether the archive of the work folder holds a statement of the visit's chart number and visit
// date, as the document shows them now: the next one is a reissue. A load that ended early names
// no visit. An archive that cannot be found or read cannot tell: Error says why, and a statement
// is then printed only when the user agreed to print it without the mark.
struct ReissueCheck {
  bool Reissue = false;
  QString Error;
  int Issue = 1;  // the number the next issue of the visit takes: 1 for its first
};
ReissueCheck CheckReissue(const VisitDocument& document, const std::filesystem::path& workFolder);

// Asked after CheckReissue's error, before a statement goes out without the mark.
const QString& UncheckedReissueQuestion();

// What became of filing a printed statement: its file, or the message saying why there is none.
struct FilingResult {
  std::filesystem::path File;
  QString Error;  // empty when the statement was filed
  // The record beside it, when one was filed: also when its PDF could not be, so that the
  // statement keeps its issue number.
  std::filesystem::path Record;
};

// Files the PDF document exactly as it was printed (reissued or not) in the archive of the work
// folder, under the time `issued`, with its record (IssuedRecordJson) when one is given. A
// failure never undoes the print: it is only told, and a record that could be filed stays.
FilingResult FileIssuedStatement(const VisitDocument& document, bool reissue,
                                 const QByteArray& printedPdf,
                                 const std::filesystem::path& workFolder,
                                 std::time_t issued = std::time(nullptr),
                                 std::string_view record = {});

// The SHA-256 of the bytes in lower-case hex, as records name PDFs and one another.
std::string Sha256Hex(std::string_view bytes);

}  // namespace meisaisho
