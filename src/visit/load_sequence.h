#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "readers/clinic_settings.h"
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

// Runs the load into the document: the clinic settings and their fields, the host configuration,
// the patient summary, the grid set up, the detail record and its statement, from the files in
// the folder, with its messages shown in the prompts. A missing settings file is said and the load
// goes on; a missing host file is shown with its message and ends the load; so does an error
// inside a step, shown in the error box. What was shown before stays. Returns whether the load ran
// to its end. The printers are no part of it (printer_choice.h).
//
// The host may still be writing its files when the program starts. Each host file must stand as
// it stood when it was opened, after it was read and again once the load is over; when one does
// not, the document is cleared and the load starts again from the beginning, up to kRereads times
// after a pause of kRereadPauseMilliseconds each. Messages are held back until a load has read
// files that stood still, so none is shown twice; when the files never stand still the load ends
// with kStillWritingAdvice and none of the last load's messages. The document keeps the messages
// shown and whether the load ran to its end.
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
// afterSettings, when given, is the caller's step once the clinic settings are read and before the
// host's files (the printer choice): it says what it says through the prompts it is given, which
// hold it and show it in the load's order, once, and keep it among the document's messages.
using SettingsStep = std::function<void(VisitDocument& document, LoadPrompts& prompts)>;
bool RunLoadSequence(VisitDocument& document, LoadPrompts& prompts,
                     const std::filesystem::path& folder, const LoadPacing& pacing = {},
                     const SettingsStep& afterSettings = {});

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

inline constexpr int kRereads = 3;
inline constexpr int kRereadPauseMilliseconds = 200;

// The largest host file read; no real one comes near a megabyte.
inline constexpr std::uint64_t kLargestHostFile = 64ull << 20;

// Said after the file's name when the summary or the record seems to be UTF-8; the load goes on.
inline constexpr const char* kSeemsUtf8Note =
    " は Shift-JIS ではなく UTF-8 で書かれているようです。"
    "名前などの文字が正しく表示されないことがあります";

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
