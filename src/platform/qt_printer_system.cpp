#include "platform/qt_printer_system.h"

#include <QPrinterInfo>

#include "platform/cups_job.h"

namespace meisaisho {

QtPrinterSystem::QtPrinterSystem() {
  // Listed through libcups with a deadline: a print server that stops answering must not keep
  // the program waiting before anything is shown or printed.
  const CupsPrinterList list = ListCupsPrinters(PrintServerTimeout());
  for (const std::string& name : list.Names)
    names_ << QString::fromStdString(name);
  defaultName_ = QString::fromStdString(list.Default);
  serverSilent_ = list.TimedOut;
}

std::string QtPrinterSystem::DefaultPrinterEntry() const {
  // Name, driver and port, as the entry is known to the clinic's staff; CUPS has no port.
  if (defaultName_.isEmpty()) return {};
  return defaultName_.toStdString() + ",CUPS,";
}

std::string QtPrinterSystem::NoDefaultPrinterDescription() const {
  if (serverSilent_) {
    return QStringLiteral(u"印刷サーバが %1 秒のうちに答えませんでした。プリンタを使えません")
        .arg(PrintServerTimeout().count() / 1000.0)
        .toStdString();
  }
  if (names_.isEmpty()) {
    return "プリンタが1台も登録されていません。印刷するときはPDFファイルに保存できます";
  }
  return "通常使うプリンタが設定されていません";
}

std::vector<std::string> QtPrinterSystem::PrinterEntries() const {
  std::vector<std::string> entries;
  entries.reserve(static_cast<std::size_t>(names_.size()));
  for (const QString& name : names_)
    entries.push_back(name.toStdString());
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
  return selected_.toStdString();
}

bool QtPrinterSystem::ForceJisB5Paper() {
  // Every print sets JIS B5 itself (statement_printing.cpp); here the printer only has to exist.
  return !selected_.isEmpty() && !QPrinterInfo::printerInfo(selected_).isNull();
}

}  // namespace meisaisho
