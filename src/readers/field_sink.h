#pragma once

#include <string>

namespace meisaisho {

// The visit's text fields, in the order of the statement window's fields.
enum class Field {
  ChartNumber,    // カルテ番号
  PatientName,    // 氏名
  VisitDate,      // 診療日
  TotalPoints,    // 合計点数
  CopayRatio,     // 負担割合
  CopayAmount,    // 負担金額
  BilledAmount,   // 請求金額
  ClinicAddress,  // 診療所所在
  ClinicName,     // 診療所名
  ClinicPhone,    // 電話番号
  ClinicFax,      // ファックス番号
  WorkFolder,     // qorワークフォルダ
  ReceiptDate,    // 領収日
  Remarks,        // 備考
};

inline constexpr int kFieldCount = 14;

// Where the readers put what they show: the window's text fields. Texts are UTF-8, converted from
// the host's Shift-JIS by the reader that read them.
class FieldSink {
 public:
  virtual ~FieldSink() = default;
  virtual void SetFieldText(Field field, const std::string& text) = 0;
};

}  // namespace meisaisho
