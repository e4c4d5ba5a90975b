#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "decoder/section_lists.h"
#include "readers/clinic_settings.h"
#include "readers/detail_record.h"
#include "readers/host_config.h"
#include "readers/patient_summary.h"
#include "visit/diagnostic.h"
#include "visit/printer_choice.h"
#include "visit/visit_document.h"

namespace meisaisho {

// The host files the load reads from the visit's folder, in this order.
inline constexpr const char* kHostConfigFile = "qor.ini";
inline constexpr const char* kPatientSummaryFile = "meisai.txt";
inline constexpr const char* kDetailRecordFile = "meistemp";

// The wait's clock and pause; tests step their own instead of waiting.
class WaitClock {
 public:
  virtual ~WaitClock() = default;
  virtual std::chrono::steady_clock::time_point Now() const = 0;
  virtual void Sleep(std::chrono::milliseconds pause) const = 0;
};

// The host's records as the load read them, which the document shows but does not keep: the
// configuration, the patient summary, the detail record and the code line's sections as the decoder
// scanned them.
struct LoadedRecords {
  HostConfig Host;
  PatientSummary Summary;
  DetailRecord Record;
  std::optional<SectionLists> Sections;  // made only when the record has a code line
  int CurrentRow = 0;                    // the first statement row the decoder left unwritten
};

// What the load found: whether it ran to its end, what it found to say, in the order found, and
// the records it read. The document keeps the same texts among its messages.
struct LoadResult {
  bool Complete = false;
  Diagnostics Found;
  LoadedRecords Records;
};

// Runs the load into the document: the printers, when given, listed (a missing default printer is
// said in the system's own words), the clinic settings and their fields, the printer the settings
// name chosen among the printers, the host configuration, the patient summary, the grid set up,
// the detail record and its statement, from the files in the folder. A missing settings file is
// said and the load goes on; a missing host file is said and ends the load; so does an error
// inside a step, said as an error. What was loaded before stays. Nothing is shown: the caller
// shows what the result says. The load never asks anything of the user.
//
// The host may still be writing its files when the program starts. Each host file must stand as
// it stood when it was opened, after it was read and again once the load is over; when one does
// not, the document is cleared and the load starts again from the beginning, up to kRereads times
// after a pause of kRereadPauseMilliseconds each. What a load found counts only once it has read
// files that stood still, so nothing is said twice; when the files never stand still the load ends
// with kStillWritingAdvice and nothing of the last load's. The document keeps the messages and
// whether the load ran to its end.
//
// The billing system writes its files and starts the program at once, so they are nearly always
// new: a new file that is whole (PatientSummaryIsWhole, DetailRecordIsWhole) is read at once.
// Before anything is read, when the patient summary or the detail record is not whole and changed
// less than pacing.RecentChangeMilliseconds ago, the load waits until both have stood still for
// pacing.StillForMilliseconds, at most pacing.LongestWaitMilliseconds. A patient summary or detail
// record whose last line has no line end is cut short (or still being written): the load shows what
// it read and names the file in the document's CutFiles().
struct LoadPacing {
  int RecentChangeMilliseconds = 500;
  int StillForMilliseconds = 200;
  int LongestWaitMilliseconds = 3000;
  // The wait's and the reread pauses' clock; null: the steady clock, and the thread sleeps.
  const WaitClock* Clock = nullptr;
  // For loads of files nobody writes any more, such as a fuzzer's.
  static constexpr LoadPacing NoWait() { return {0, 0, 0}; }
};
LoadResult RunLoadSequence(VisitDocument& document, const std::filesystem::path& folder,
                           const LoadPacing& pacing = {},
                           const std::optional<PrinterList>& printers = std::nullopt);

// The visit as the program opens it: the load run with the system's printers.
LoadResult LoadVisitAndPrinters(VisitDocument& document, const PrinterSystem& printers,
                                const std::filesystem::path& folder, const LoadPacing& pacing = {});

// The work folder's own file that the path names (the host's files and the clinic settings), by
// any spelling, a link included; nothing when it names none of them. Nothing may be written there.
const char* WorkFolderFileAt(const std::filesystem::path& file,
                             const std::filesystem::path& folder);

// "フォルダ: " and the folder by its whole path: "." tells the staff nothing.
std::string FolderLine(const std::filesystem::path& folder);

// "<name>がありません", the folder, and what to do.
std::string MissingFileMessage(const char* name, const std::filesystem::path& folder);
// "<name>を読めません: <why>" and the folder.
std::string UnreadableFileMessage(const char* name, const std::string& why,
                                  const std::filesystem::path& folder);
// "<name>が途中で切れています。" and what to do.
std::string CutFileMessage(const std::string& name);

// What to do when the visit's files are missing.
inline constexpr const char* kFinishAccountingAdvice =
    "請求システムで会計を終えてから、もう一度開いて下さい";
// What to do when the billing system's configuration is missing: the folder is not its work folder.
inline constexpr const char* kNotAWorkFolderAdvice =
    "請求システムの作業フォルダで起動するか、--dir でそのフォルダを指定して下さい";

// The summary's public-expense line; a summary with fewer lines has none, or was cut before it.
inline constexpr int kPublicExpenseLine = 5;
// How much older than the summary the detail record may be and still count as written after it.
inline constexpr int kSummaryBeforeRecordSlackMilliseconds = 2000;

// "meisai.txt の診療日 … と meistemp の診療日 … が違います。…" when the summary's visit date is
// not the date the record's code line carries; nothing when they agree or the code line carries
// none.
std::optional<std::string> VisitDatesApart(const PatientSummary& summary,
                                           const DetailRecord& record);

inline constexpr int kRereads = 3;
inline constexpr int kRereadPauseMilliseconds = 200;

// The largest host file read; no real one comes near a megabyte.
inline constexpr std::uint64_t kLargestHostFile = 64ull << 20;

// Said after the file's name when the summary or the record seems to be UTF-8; the load goes on.
inline constexpr const char* kSeemsUtf8Note =
    " は Shift-JIS ではなく UTF-8 で書かれているようです。"
    "名前などの文字が正しく表示されないことがあります";

// Said after "qor.ini" when it is not Shift-JIS; the load goes on.
inline constexpr const char* kHostConfigUtf8Notice =
    " は Shift-JIS ではなく UTF-8 で書かれています。単位の名前は UTF-8 として読みました。"
    "請求システムの設定を確かめて下さい";
inline constexpr const char* kHostConfigBytesNotice =
    " に Shift-JIS の文字でないバイトがあります。読めない単位の名前は表示しません。"
    "請求システムの設定を確かめて下さい";

// Said when "qor.ini" names no units; the load goes on.
inline constexpr const char* kNoUnitNamesMessage =
    "qor.ini に単位の名前 (\"unit=\" の行) がありません。薬などの単位は表示されません";

// What the user can do while the host is still writing the visit's files.
inline constexpr const char* kStillWritingAdvice =
    "請求システムの会計が終わってから、もう一度開いて下さい";

// What the user can do when a host file cannot be read to its end; follows the error's own text.
inline constexpr const char* kBrokenFileAdvice =
    "請求システムで会計をやり直してから、もう一度開いて下さい。"
    "それでも同じ表示が出るときは、このメッセージを請求システムの担当者に伝えて下さい";

// The message when there is no clinic settings file: two lines.
inline constexpr const char* kSettingsMissingMessage =
    "設定ファイルがないので通常使うプリンタで印刷します\n"
    "医院名、電話、プリンタ等を入力後設定ボタンを押し一度終了して下さい";

// The load has reached the statement: from now on the views show the grid's header and its wide
// item-name column.
void SetUpStatementGrid(VisitDocument& document);

}  // namespace meisaisho
