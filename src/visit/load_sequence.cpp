#include "visit/load_sequence.h"

#include <time.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "decoder/code_scan.h"
#include "decoder/sections.h"
#include "decoder/statement_writer.h"
#include "readers/detail_record.h"
#include "readers/patient_summary.h"
#include "storage/file_bytes.h"
#include "text/cp932.h"
#include "text/load_error.h"
#include "text/sjis_text.h"
#include "visit/clinic_settings_file.h"
#include "visit/field_presenter.h"
#include "visit/issued_archive.h"

namespace meisaisho {
namespace {

// Raised when a host file changed while it was read: the load is over, and is started again.
struct HostFileChanging {};

// What one load found, held until the load is known to have read files that stood still, and the
// file it is reading, which an error that ends a step is about.
struct Findings {
  Diagnostics Found;
  std::string Reading;

  void Say(const std::string& file, std::string text) {
    Found.push_back({Diagnostic::Kind::Message, file, std::move(text)});
  }
  void Fail(std::string text) {
    Found.push_back({Diagnostic::Kind::Error, Reading, std::move(text)});
  }
};

// The host files one load opened, with how each stood when it was opened.
class HostFiles {
 public:
  explicit HostFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Reads one of the host's files; when it is not there, says "<name>がありません" with the
  // folder and what to do, and when it cannot be read, why.
  std::optional<std::string> Read(Findings& findings, const char* name) {
    findings.Reading = name;
    HostFileRead read = ReadHostFile(folder_ / name, kLargestHostFile);
    switch (read.Result) {
      case HostFileRead::Outcome::Missing:
        findings.Say(name, MissingFileMessage(name, folder_));
        return std::nullopt;
      case HostFileRead::Outcome::Unreadable:
        findings.Say(name, UnreadableFileMessage(name, read.Why, folder_));
        return std::nullopt;
      case HostFileRead::Outcome::TooLarge:
        throw LoadError(std::string(name) + " は " + std::to_string(read.Stamp.Size) +
                        " バイトあり、大きすぎるので読みません (読むのは " +
                        std::to_string(kLargestHostFile) + " バイトまでです)");
      case HostFileRead::Outcome::ChangedWhileRead:
        changed_.push_back(name);
        throw HostFileChanging{};
      case HostFileRead::Outcome::Read: break;
    }
    opened_.emplace_back(name, read.Stamp);
    return std::move(read.Bytes);
  }

  // A file the host writes line by line is whole only when its last line has its line end.
  void CheckWhole(const char* name, const std::string& bytes) {
    if (bytes.empty() || bytes.back() != '\n') cut_.push_back(name);
  }
  void MarkCut(const char* name) {
    if (std::find(cut_.begin(), cut_.end(), name) == cut_.end()) cut_.push_back(name);
  }
  const std::vector<std::string>& Cut() const { return cut_; }

  // How the file stood when it was opened; nothing when it was not read.
  std::optional<FileStamp> StampWhenRead(std::string_view name) const {
    for (const auto& [opened, stamp] : opened_) {
      if (opened == name) return stamp;
    }
    return std::nullopt;
  }

  // Every file read, as it stood then, for the check before an issue.
  std::vector<ReadFileStamp> Read() const {
    std::vector<ReadFileStamp> read;
    for (const auto& [name, stamp] : opened_)
      read.push_back({name, folder_ / name, stamp});
    return read;
  }

  // The files that no longer stand as they stood when they were opened.
  std::vector<std::string> Changed() const {
    std::vector<std::string> changed = changed_;
    for (const auto& [name, stamp] : opened_) {
      if (StampOf(folder_ / name) != stamp) changed.push_back(name);
    }
    return changed;
  }

 private:
  std::filesystem::path folder_;
  std::vector<std::pair<std::string, FileStamp>> opened_;
  std::vector<std::string> changed_;
  std::vector<std::string> cut_;
};

void Pause(const LoadPacing& pacing, std::chrono::milliseconds pause) {
  if (pacing.Clock) {
    pacing.Clock->Sleep(pause);
  } else {
    std::this_thread::sleep_for(pause);
  }
}

std::int64_t NanosecondsOf(const FileStamp& stamp) {
  return stamp.ModifiedSeconds * 1000000000 + stamp.ModifiedNanoseconds;
}

bool ChangedAMomentAgo(const FileStamp& stamp, const LoadPacing& pacing) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t nowNs = std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
  return nowNs - NanosecondsOf(stamp) < std::int64_t{pacing.RecentChangeMilliseconds} * 1000000;
}

// Whether the summary is known to hold all its lines. Its public-expense line is line 5, and a
// summary cut after line 3 or 4 reads as one without it: the amounts would lack the public share.
// The host writes the summary before the detail record, so a summary of fewer lines counts as
// whole when the record was written after it (within kSummaryBeforeRecordSlackMilliseconds, for
// copies of a visit's folder that put the files down in any order). One written after the record
// may have been cut on its way.
bool SummaryVouchedFor(std::string_view summary, const std::optional<FileStamp>& summaryStamp,
                       const std::optional<FileStamp>& recordStamp) {
  if (std::count(summary.begin(), summary.end(), '\n') >= kPublicExpenseLine) return true;
  if (!summaryStamp || !recordStamp) return true;  // a missing file is said by the load
  return NanosecondsOf(*recordStamp) >=
         NanosecondsOf(*summaryStamp) -
             std::int64_t{kSummaryBeforeRecordSlackMilliseconds} * 1000000;
}

std::string SummaryWithoutPublicLineMessage(std::string_view summary) {
  return std::string(kPatientSummaryFile) + " は " +
         std::to_string(std::count(summary.begin(), summary.end(), '\n')) +
         " 行で終わっていて、公費分の行 (5 行目) がありません。" + kDetailRecordFile +
         " より後に書かれているので、書き込みの途中で切れたのかもしれません。" +
         kStillWritingAdvice;
}

// Whether the host may still be writing the file: it changed a moment ago and is not yet whole.
// A file that is whole is read at once however new it is; one that is not, but has long stood
// still, is read as it stands and shown as cut.
bool MayStillBeWriting(const std::filesystem::path& file,
                       const std::function<bool(std::string_view, const FileStamp&)>& isWhole,
                       const LoadPacing& pacing) {
  const std::optional<FileStamp> stamp = StampOf(file);
  if (!stamp) return false;  // missing: the load says so
  if (!ChangedAMomentAgo(*stamp, pacing)) return false;
  HostFileRead read = ReadHostFile(file, kLargestHostFile);
  if (read.Result == HostFileRead::Outcome::ChangedWhileRead) return true;
  if (read.Result != HostFileRead::Outcome::Read) return false;  // the load says why
  return !isWhole(read.Bytes, read.Stamp);
}

// The host writes the patient summary and the detail record last. When either is not yet whole
// and changed a moment ago the host may still be at it: wait until both have stood still a while,
// or give up.
void WaitForTheHostToFinish(const std::filesystem::path& folder, const LoadPacing& pacing) {
  using Clock = std::chrono::steady_clock;
  const auto now = [&pacing] { return pacing.Clock ? pacing.Clock->Now() : Clock::now(); };
  const std::filesystem::path files[] = {folder / kPatientSummaryFile, folder / kDetailRecordFile};
  // A summary without its public-expense line is whole only when the record came after it.
  const auto summaryIsWhole = [&files](std::string_view bytes, const FileStamp& stamp) {
    return PatientSummaryIsWhole(bytes) && SummaryVouchedFor(bytes, stamp, StampOf(files[1]));
  };
  const auto recordIsWhole = [](std::string_view bytes, const FileStamp&) {
    return DetailRecordIsWhole(bytes);
  };
  if (!MayStillBeWriting(files[0], summaryIsWhole, pacing) &&
      !MayStillBeWriting(files[1], recordIsWhole, pacing)) {
    return;
  }
  auto stamps = [&] { return std::pair(StampOf(files[0]), StampOf(files[1])); };
  const Clock::time_point giveUp =
      now() + std::chrono::milliseconds(pacing.LongestWaitMilliseconds);
  auto last = stamps();
  Clock::time_point stillSince = now();
  while (now() < giveUp) {
    Pause(pacing, std::chrono::milliseconds(20));
    const auto current = stamps();
    if (current != last) {
      last = current;
      stillSince = now();
    } else if (now() - stillSince >= std::chrono::milliseconds(pacing.StillForMilliseconds)) {
      return;
    }
  }
}

// A host file in UTF-8 decodes into garbled names; the load goes on, but says why.
void WarnOfUtf8(Findings& findings, const char* name, const std::string& bytes) {
  if (SeemsUtf8(bytes)) findings.Say(name, std::string(name) + kSeemsUtf8Note);
}

// The host's configuration as Shift-JIS, and what to say when it was not: one saved in UTF-8 is
// read as the UTF-8 it is, so that its units come out right; one with bytes that are no Shift-JIS
// is read as it stands.
struct HostConfigText {
  std::string Bytes;
  std::string Notice;
};

HostConfigText HostConfigAsShiftJis(const std::string& bytes) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (SeemsUtf8(bytes)) {
    std::string_view utf8 = bytes;
    if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark)
      utf8.remove_prefix(kByteOrderMark.size());
    return {std::string(ToCp932Lossy(utf8).Bytes()),
            std::string(kHostConfigFile) + kHostConfigUtf8Notice};
  }
  if (!IsCp932Text(bytes)) return {bytes, std::string(kHostConfigFile) + kHostConfigBytesNotice};
  return {bytes, {}};
}

// A unit name with a byte that starts no Shift-JIS character would print as a garbled sign: the
// unit is shown without its name instead.
void ForgetUnreadableUnitNames(UnitTable& units) {
  for (Cp932Bytes& name : units.Names) {
    if (!IsCp932Text(name.Bytes())) name = Cp932Bytes();
  }
}

bool HasUnitNames(const UnitTable& units) {
  for (const Cp932Bytes& name : units.Names) {
    if (!name.Empty()) return true;
  }
  return false;
}

void LoadClinicSettings(VisitDocument& document, Findings& findings,
                        const std::filesystem::path& folder) {
  VisitState& visit = document.Visit();
  findings.Reading = kClinicSettingsFile;
  const SettingsFileRead settings = ReadSettingsFile(folder / kClinicSettingsFile);
  if (settings.Bytes) {
    visit.Settings = ReadClinicSettings(*settings.Bytes, SettingsFileEncoding(*settings.Bytes));
    visit.SettingsNotice = SettingsFileNotice(*settings.Bytes);
    if (!visit.SettingsNotice.empty()) findings.Say(kClinicSettingsFile, visit.SettingsNotice);
  } else {
    findings.Say(kClinicSettingsFile,
                 settings.Error.empty() ? std::string(kSettingsMissingMessage) : settings.Error);
  }

  ShowClinicSettings(visit.Settings.value_or(ClinicSettings{}), document);

  // A meisaisho.ini the clinic wrote that names no usable archive is said at the start, not only
  // when the first print cannot be filed.
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(folder / kOwnSettingsFile, error))) {
    const ArchiveLocation archive = FindArchive(folder);
    if (!archive.Error.empty()) {
      findings.Say(kOwnSettingsFile, archive.Error);
      visit.ArchiveNotice = archive.Error;
    }
  }
}

bool LoadSteps(VisitDocument& document, LoadedRecords& visit, Findings& findings,
               const std::filesystem::path& folder, HostFiles& files, bool choosePrinter) {
  LoadClinicSettings(document, findings, folder);
  // The printer follows the clinic's settings at once, before any of the host's files is read,
  // so that what the choice says comes right after what the settings say.
  if (choosePrinter) {
    for (Diagnostic& said : TickSavedPrinter(document))
      findings.Found.push_back(std::move(said));
  }

  const std::optional<std::string> hostConfig = files.Read(findings, kHostConfigFile);
  if (!hostConfig) return false;
  // Its last line counts only with its line end: a cut file can drop a unit's name or change it.
  files.CheckWhole(kHostConfigFile, *hostConfig);
  const HostConfigText config = HostConfigAsShiftJis(*hostConfig);
  visit.Host = ReadHostConfig(Cp932View(config.Bytes));
  if (!config.Notice.empty()) {
    ForgetUnreadableUnitNames(visit.Host.Units);
    document.Visit().HostConfigNotice = config.Notice;
    findings.Say(kHostConfigFile, config.Notice);
  }
  ShowHostConfig(visit.Host, document);
  if (!HasUnitNames(visit.Host.Units)) findings.Say(kHostConfigFile, kNoUnitNamesMessage);

  const std::optional<std::string> summary = files.Read(findings, kPatientSummaryFile);
  if (!summary) return false;
  files.CheckWhole(kPatientSummaryFile, *summary);
  WarnOfUtf8(findings, kPatientSummaryFile, *summary);
  ReadResult<PatientSummary> patient = ReadPatientSummary(Cp932View(*summary));
  visit.Summary = std::move(patient.Value);
  ShowPatientSummary(visit.Summary, document);
  patient.RaiseFailure();

  SetUpStatementGrid(document);

  const std::optional<std::string> detail = files.Read(findings, kDetailRecordFile);
  if (!detail) return false;
  files.CheckWhole(kDetailRecordFile, *detail);
  WarnOfUtf8(findings, kDetailRecordFile, *detail);
  ReadResult<DetailRecord> record = ReadDetailRecord(Cp932View(*detail));
  visit.Record = std::move(record.Value);
  ShowDetailRecord(visit.Record, document);
  record.RaiseFailure();
  if (visit.Record.CodeLine) {  // without a code line there are no statement rows
    StatementWriter writer(document);
    visit.Sections = ScanCodeLine(*visit.Record.CodeLine, visit.Record.BasicFeesSuppressed, writer);
    RenderSections(ItemSource{visit.Record, visit.Host.Units}, *visit.Sections, writer);
    visit.CurrentRow = writer.CurrentRow();
  }

  // Both files must be this visit's: the next visit's summary beside this one's record would put
  // one patient's name over another's rows.
  if (const std::optional<std::string> apart = VisitDatesApart(visit.Summary, visit.Record)) {
    findings.Reading = kPatientSummaryFile;
    findings.Fail(*apart);
    return false;
  }
  if (!SummaryVouchedFor(*summary, files.StampWhenRead(kPatientSummaryFile),
                         files.StampWhenRead(kDetailRecordFile))) {
    files.MarkCut(kPatientSummaryFile);
    findings.Say(kPatientSummaryFile, SummaryWithoutPublicLineMessage(*summary));
  }
  return true;
}

std::string VisitDateMismatchMessage(const std::string& summaryDate, const CivilDate& recordDate) {
  return std::string(kPatientSummaryFile) + " の診療日 " + summaryDate + " と " +
         kDetailRecordFile + " の診療日 " + ShownDate(recordDate) +
         " が違います。請求システムのファイルを確かめて下さい";
}

}  // namespace

std::optional<std::string> VisitDatesApart(const PatientSummary& summary,
                                           const DetailRecord& record) {
  if (!summary.VisitDate || !record.CodeLine) return std::nullopt;
  const std::optional<CivilDate> recordDate = CodeLineDate(*record.CodeLine);
  const std::optional<CivilDate> summaryDate = ReadCivilDate(*summary.VisitDate);
  // A record whose head carries no date (zeros) has nothing to hold against.
  if (!recordDate) return std::nullopt;
  if (summaryDate && *summaryDate == *recordDate) return std::nullopt;
  return VisitDateMismatchMessage(*summary.VisitDate, *recordDate);
}

namespace {

// One load from the beginning; an error that ends it is said as an error about the file it read.
bool LoadOnce(VisitDocument& document, LoadedRecords& records, Findings& findings,
              const std::filesystem::path& folder, HostFiles& files, bool choosePrinter) {
  try {
    return LoadSteps(document, records, findings, folder, files, choosePrinter);
  } catch (const HostFileChanging&) {
  } catch (const ConversionError& error) {
    findings.Fail(error.Text());
  } catch (const LoadError& error) {
    findings.Fail(error.Text() + "\n" + kBrokenFileAdvice);
  } catch (const std::exception& error) {
    findings.Fail(std::string("読み込み中に予期しないエラーが起きました: ") + error.what());
  }
  return false;
}

std::string StillWritingMessage(const std::vector<std::string>& changed) {
  std::string names;
  for (const std::string& name : changed) {
    if (names.find(name) != std::string::npos) continue;
    names += (names.empty() ? "" : "、") + name;
  }
  return "請求システムがまだ " + names + " を書いています。" + kStillWritingAdvice;
}

}  // namespace

void SetUpStatementGrid(VisitDocument& document) {
  document.MarkStatementGridSetUp();
}

std::string FolderLine(const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(folder, error).lexically_normal();
  std::string shown = (error ? folder : whole).string();
  if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  return "フォルダ: " + shown;
}

const char* WorkFolderFileAt(const std::filesystem::path& file,
                             const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  // Where a path leads, its links followed as far as they exist.
  auto resolved = [](const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) return path.lexically_normal();
    fs::path canonical = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : canonical;
  };
  const fs::path target = resolved(file);
  for (const char* name :
       {kHostConfigFile, kPatientSummaryFile, kDetailRecordFile, kClinicSettingsFile}) {
    const fs::path own = folder / name;
    std::error_code error;
    if (fs::equivalent(file, own, error) || target == resolved(own)) return name;
  }
  return nullptr;
}

std::string MissingFileMessage(const char* name, const std::filesystem::path& folder) {
  // The billing system writes the visit's files when its accounting ends; its configuration is
  // always there, so without it the folder is not the billing system's at all.
  const bool visitFile =
      std::string_view(name) == kPatientSummaryFile || std::string_view(name) == kDetailRecordFile;
  return std::string(name) + "がありません\n" + FolderLine(folder) + "\n" +
         (visitFile ? kFinishAccountingAdvice : kNotAWorkFolderAdvice);
}

std::string UnreadableFileMessage(const char* name, const std::string& why,
                                  const std::filesystem::path& folder) {
  return std::string(name) + "を読めません: " + why + "\n" + FolderLine(folder);
}

std::string CutFileMessage(const std::string& name) {
  return name + "が途中で切れています。" + kStillWritingAdvice;
}

LoadResult RunLoadSequence(VisitDocument& document, const std::filesystem::path& folder,
                           const LoadPacing& pacing, const std::optional<PrinterList>& printers) {
  LoadResult result;
  // The printers are listed once, before the files are waited for; a reread keeps them.
  if (printers) result.Found = ListPrinters(document, *printers);
  WaitForTheHostToFinish(folder, pacing);
  for (int reread = 0;; ++reread) {
    if (reread > 0) {
      Pause(pacing, std::chrono::milliseconds(kRereadPauseMilliseconds));
      document.ClearLoadedState();
    }
    Findings findings;
    HostFiles files(folder);
    LoadedRecords records;
    const bool complete =
        LoadOnce(document, records, findings, folder, files, printers.has_value());
    const std::vector<std::string> changed = files.Changed();
    if (changed.empty()) {
      document.FinishLoad(complete);
      document.SetCutFiles(files.Cut());
      document.Visit().ReadFrom = files.Read();
      for (Diagnostic& found : findings.Found) {
        document.AddMessage(found.Text);
        result.Found.push_back(std::move(found));
      }
      result.Complete = complete;
      result.Records = std::move(records);
      return result;
    }
    if (reread == kRereads) {
      const std::string text = StillWritingMessage(changed);
      document.FinishLoad(false);
      document.AddMessage(text);
      result.Found.push_back({Diagnostic::Kind::Error, changed.front(), text});
      return result;
    }
  }
}

LoadResult LoadVisitAndPrinters(VisitDocument& document, const PrinterSystem& printers,
                                const std::filesystem::path& folder, const LoadPacing& pacing) {
  return RunLoadSequence(document, folder, pacing, ListedPrinters(printers));
}

}  // namespace meisaisho
