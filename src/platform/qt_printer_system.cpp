#include "platform/qt_printer_system.h"

#include <QPrinterInfo>

#include "platform/qt_text.h"

namespace meisaisho {

QtPrinterSystem::QtPrinterSystem()
    : names_(QPrinterInfo::availablePrinterNames()),
      defaultName_(QPrinterInfo::defaultPrinterName()) {}

std::string QtPrinterSystem::DefaultPrinterEntry() const {
  // Name, driver and port, as the entry is known to the clinic's staff; CUPS has no port.
  if (defaultName_.isEmpty()) return {};
  return ToShiftJis(defaultName_) + ",CUPS,";
}

std::string QtPrinterSystem::NoDefaultPrinterDescription() const {
  if (names_.isEmpty()) {
    return ToShiftJis(QStringLiteral(
        u"プリンタが1台も登録されていません。印刷するときはPDFファイルに保存できます"));
  }
  return ToShiftJis(QStringLiteral(u"通常使うプリンタが設定されていません"));
}

std::vector<std::string> QtPrinterSystem::PrinterEntries() const {
  std::vector<std::string> entries;
  entries.reserve(static_cast<std::size_t>(names_.size()));
  for (const QString& name : names_)
    entries.push_back(ToShiftJis(name));
  return entries;
}

bool QtPrinterSystem::SelectPrinter(int position) {
  if (position == -1) {
    selected_ = defaultName_;
  } else if (position >= 0 && position < names_.size()) {
    selected_ = names_[position];
  } else {
    selected_.clear();
  }
  return !selected_.isEmpty();
}

std::string QtPrinterSystem::SelectedDeviceName() const {
  return ToShiftJis(selected_);
}

bool QtPrinterSystem::ForceJisB5Paper() {
  // Every print sets JIS B5 itself (statement_printing.cpp); here the printer only has to exist.
  return !selected_.isEmpty() && !QPrinterInfo::printerInfo(selected_).isNull();
}

}  // namespace meisaisho
