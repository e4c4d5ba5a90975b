#pragma once

#include <string>

namespace meisaisho {

// The text fields of the statement window, by their window names.
enum class Field {
  Edit1,      // カルテ番号
  Edit2,      // 氏名
  Edit3,      // 診療日
  Edit4,      // 合計点数
  Edit5,      // 負担割合
  Edit6,      // 負担金額
  Edit7,      // 請求金額
  Edit8,      // 診療所所在
  Edit9,      // 診療所名
  Edit10,     // 電話番号
  Edit11,     // ファックス番号
  Edit12,     // qorワークフォルダ
  Edit13,     // 領収日
  ComboBox1,  // 備考
};

inline constexpr int kFieldCount = 14;

// Where the readers put what they show: the window's text fields. Texts are Shift-JIS.
class FieldSink {
 public:
  virtual ~FieldSink() = default;
  virtual void SetFieldText(Field field, const std::string& text) = 0;
};

}  // namespace meisaisho
