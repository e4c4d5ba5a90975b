#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "visit/yearly_summary.h"

namespace meisaisho {

class VisitDocument;

// How a command without a window ended; the program's exit status tells the ends apart.
enum class CommandEnd { Done, LoadEnded, NotWritten, NotPrinted, ArchiveUnreadable };

// A text of the program as one piece of standard error's UTF-8; a NUL byte of a host's file, or a
// byte of a folder's name that is no UTF-8, shows as U+FFFD.
std::string ErrorText(const std::string& text);

// Standard output, every byte of it checked: a full disk or /dev/full is no success.
CommandEnd WriteStandardOutput(const std::string& bytes);

// A load that ended early writes no output: its messages go to standard error, one after another.
CommandEnd LoadEndedEarly(const VisitDocument& document);

// A statement read from a host file cut short is not issued: why goes to standard error.
CommandEnd CutShort(const VisitDocument& document, const std::filesystem::path& folder);

// --print: prints the loaded statement straight to the printer the window would use (or the one
// named, which must be one the window lists), on JIS B5, through the same issuing path as the
// preview's print, and files what it printed in the archive. A statement the archive holds
// already carries the reissue mark. Counts as printed only once the print server has taken the
// job: its number goes to standard output.
CommandEnd PrintLoadedStatement(const VisitDocument& document, const std::filesystem::path& folder,
                                const std::string& namedPrinter);

// --pdf: writes the loaded statement to the PDF file. A PDF is no issue of the statement: it
// files nothing, but shows a reissue as the print would when the archive is to be checked.
CommandEnd WriteLoadedStatementPdf(const VisitDocument& document,
                                   const std::filesystem::path& folder, const std::string& pdfFile,
                                   bool checkArchive);

// --pdf --issue: issues the loaded statement as the PDF file, through the same issuing path as a
// print: numbered, with the reissue mark when the archive holds the visit already, and exactly
// the bytes written kept in the archive with a record that names the file. An archive that cannot
// be asked, or that another program holds, writes nothing (ArchiveUnreadable); the issue counts
// once the file is written whole, whatever becomes of its copy, which is only told.
CommandEnd IssueLoadedStatementPdf(const VisitDocument& document,
                                   const std::filesystem::path& folder, const std::string& pdfFile);

// --yearly: writes the year's payment statement of the loaded visit's patient from the archive's
// records (SummarizeYear: each visit of the chart number once, its latest issue, by 領収日 or by
// visit date), made on the day the clock names.
CommandEnd WriteLoadedYearlySummary(
    const VisitDocument& document, const std::filesystem::path& folder, const std::string& pdfFile,
    int year, YearBasis basis,
    const std::function<std::time_t()>& clock = [] { return std::time(nullptr); });

// --issued: lists the archive's statements of the visit in the folder (its chart number and visit
// date as the load gives them), or all of them, one line each, oldest first; or prints their
// records as one JSON array; or checks every PDF against its record.
struct IssuedOutput {
  bool Json = false;
  bool Verify = false;
};
CommandEnd ListIssued(const std::filesystem::path& folder, bool allIssued,
                      const IssuedOutput& output);

}  // namespace meisaisho
