#include "visit/clinic_settings_file.h"

#include <array>
#include <string>

#include "readers/clinic_settings.h"
#include "storage/atomic_file.h"
#include "text/cp932.h"
#include "text/sjis_text.h"

namespace meisaisho {
namespace {

struct SavedField {
  Field Source;
  const char* Label;  // the caption beside the field, for messages
};

constexpr std::array<SavedField, 4> kSavedFields = {{
    {Field::ClinicName, "診療所名"},
    {Field::ClinicAddress, "診療所所在"},
    {Field::ClinicPhone, "電話番号"},
    {Field::ClinicFax, "ファックス番号"},
}};

}  // namespace

SettingsEncoding SettingsFileEncoding(std::string_view fileBytes) {
  return SeemsUtf8(fileBytes) ? SettingsEncoding::Utf8 : SettingsEncoding::ShiftJis;
}

std::string SettingsFileNotice(std::string_view fileBytes) {
  constexpr const char* kWhatToDo =
      "医療機関の名称・所在地・電話・FAX を確かめて「設定保存」を押して下さい";
  std::string notice;
  if (SettingsFileEncoding(fileBytes) == SettingsEncoding::Utf8) {
    notice = std::string(kClinicSettingsFile) + " は Shift-JIS ではなく UTF-8 で書かれています。";
  } else if (!IsCp932Text(fileBytes)) {
    notice = std::string(kClinicSettingsFile) + " に Shift-JIS の文字でないバイトがあります。";
  }
  // The program writes every line with its line end: a file without one was cut short.
  if (!fileBytes.empty() && fileBytes.back() != '\n') {
    notice += std::string(kClinicSettingsFile) + " の最後の行に改行がなく、途中で切れています。";
  }
  return notice.empty() ? notice : notice + kWhatToDo;
}

bool IsSavedInSettingsFile(Field field) {
  for (const SavedField& saved : kSavedFields) {
    if (saved.Source == field) return true;
  }
  return false;
}

bool FitsSettingsFile(std::string_view text) {
  return ToCp932(text).has_value();
}

SettingsWrite WriteClinicSettings(const VisitDocument& document,
                                  const std::filesystem::path& file) {
  for (const SavedField& field : kSavedFields) {
    if (!FitsSettingsFile(document.FieldText(field.Source))) {
      return {false, std::string("「") + field.Label +
                         "」に設定ファイルに書けない文字（絵文字など）があるので保存しません。"
                         "その文字を消してから、もう一度「設定保存」を押して下さい"};
    }
  }

  ClinicSettings settings;
  const int checked = document.FirstCheckedPrinterEntry();
  settings.Prindex = std::to_string(checked);
  if (checked >= 0) settings.Prname = document.PrinterEntry(checked);
  // Without a printer list (a print server that did not answer, or none there) nobody chose
  // anything: the printer saved before stays saved.
  if (document.PrinterEntryCount() == 0 && document.Visit().Settings) {
    settings.Prindex = document.Visit().Settings->Prindex;
    settings.Prname = document.Visit().Settings->Prname;
  }
  settings.Clinic = document.FieldText(Field::ClinicName);
  settings.Adr = document.FieldText(Field::ClinicAddress);
  settings.Tel = document.FieldText(Field::ClinicPhone);
  settings.Fax = document.FieldText(Field::ClinicFax);

  // A read-only folder may still hold a settings file the user may write: then it is rewritten
  // in place.
  AtomicWriteOptions options;
  options.InPlaceWhenFolderIsClosed = true;
  if (!WriteFileAtomically(file, FormatClinicSettings(settings).Bytes(), options)) {
    return {false, kSettingsNotWritableMessage};
  }
  return {true, {}};
}

}  // namespace meisaisho
