#include "platform/qt_printer_system.h"

#include <QString>

#include "platform/cups_job.h"

namespace meisaisho {

QtPrinterSystem::QtPrinterSystem() {
  // Listed through libcups with a deadline: a print server that stops answering must not keep
  // the program waiting before anything is shown or printed.
  CupsPrinterList list = ListCupsPrinters(PrinterListTimeout());
  names_ = std::move(list.Names);
  defaultName_ = std::move(list.Default);
  serverSilent_ = list.TimedOut;
  serverUnreachable_ = list.Unreachable;
}

std::string QtPrinterSystem::NoDefaultPrinterDescription() const {
  if (serverSilent_) {
    return QStringLiteral(u"印刷サーバが %1 秒のうちに答えませんでした。プリンタを使えません")
        .arg(PrinterListTimeout().count() / 1000.0)
        .toStdString();
  }
  if (serverUnreachable_) {
    return "印刷サーバに接続できません。プリンタを使えません。"
           "印刷するときはPDFファイルに保存できます";
  }
  if (names_.empty()) {
    return "プリンタが1台も登録されていません。印刷するときはPDFファイルに保存できます";
  }
  return "通常使うプリンタが設定されていません";
}

}  // namespace meisaisho
