#pragma once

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

}  // namespace meisaisho
