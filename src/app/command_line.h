#pragma once

#include <string>
#include <vector>

namespace meisaisho {

// What the command line asks for.
struct CommandLine {
  enum class Mode { Window, Dump, Pdf, Print, Issued, Yearly, Help, Version, UsageError };
  Mode RunMode = Mode::Window;
  std::string Folder = ".";   // where the host's files are; --dir, else the current folder
  std::string PdfFile;        // where --pdf writes the printed statement, or --yearly its summary
  int Year = 0;               // --yearly: the year summed up
  bool ByVisitDate = false;   // --yearly --by visit: by visit date instead of 領収日
  std::string FirstArgument;  // the window's first argument; exactly "auto" prints at once
  bool ChooseFolder = false;  // the window asks for its folder first (a start from the menu)
  bool CheckArchive = true;   // --pdf: the reissue mark when the archive holds the visit
  bool IssuePdf = false;      // --pdf --issue: the PDF is an issue, kept in the archive
  bool AllIssued = false;     // --issued: every statement of the archive, not the visit's alone
  std::string Printer;        // --print: the queue to print on instead of the window's printer
  bool IssuedJson = false;    // --issued --json: the records as one JSON array
  bool VerifyIssued = false;  // --issued --verify: every PDF against its record
  std::string Error;          // why, in one line of Japanese (UTF-8), for a usage error
};

// "meisaisho --dump [--dir DIR]" loads without a window and prints the result; "meisaisho --pdf
// FILE [--dir DIR]" loads the same way and writes the printed statement to FILE; "meisaisho
// --print [--printer NAME] [--dir DIR]" loads the same way and prints the statement on the
// window's printer, or on the queue NAME;
// "--no-archive-check" after --pdf leaves the reissue mark off, "--issue" with --pdf (alone)
// issues the PDF and keeps it in the archive; "meisaisho --issued [--dir DIR]
// [--all] [--json | --verify]" lists the archive's statements of the visit, or all, or prints
// their records, or checks their PDFs against their records; "meisaisho --yearly YEAR --pdf FILE
// [--by receipt|visit] [--dir DIR]" writes the year's payment statement of the visit's patient to
// FILE, its visits by 領収日 or by visit date; "meisaisho --dir DIR
// [auto]" is the window on DIR; "--choose-folder", "--help" and "--version" stand alone. The
// window takes one word, exactly "auto", which prints at once. Any other word, and any argument
// that starts with a dash of any kind ("-", "—", "－"...) and is no option, a lone "-" included,
// is a usage error, which names the option or word probably meant; an option's value is never
// taken for either.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace meisaisho
