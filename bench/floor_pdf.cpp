// The fair floor for the PDF command: a bare Qt program that draws one JIS B5 page the size of a
// statement, 40 lines of Japanese text in the statement's mincho face with a rule under each line
// and a frame round them, into the PDF file named by its argument.
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <cstdio>
#include <iterator>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.pdf\n", argv[0]);
    return 2;
  }
  const char16_t* const items[] = {
      u"再診料",           u"外来管理加算",          u"特定疾患療養管理料（診療所）",
      u"処方料",           u"調剤料（内服）",        u"ロキソプロフェンＮａ錠６０ｍｇ",
      u"静脈内注射",       u"消炎鎮痛等処置",        u"創傷処理（長径５センチメートル未満）",
      u"末梢血液一般検査", u"胸部単純撮影 デジタル", u"療養費同意書交付料",
  };
  QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::JisB5), QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  QPainter painter;
  if (!painter.begin(&writer)) return 1;
  const double mm = writer.resolution() / 25.4;
  painter.setFont(QFont(QStringLiteral("IPAPMincho"), 10));
  const double left = 15 * mm, right = 167 * mm, top = 20 * mm, pitch = 5.5 * mm;
  for (int line = 0; line < 40; ++line) {
    const double baseline = top + (line + 1) * pitch;
    painter.drawText(QPointF(left + 2 * mm, baseline - 1.2 * mm),
                     QStringLiteral(u"%1 %2 点 %3 回")
                         .arg(QString::fromUtf16(items[line % std::size(items)]))
                         .arg(17 * line + 5)
                         .arg(line % 3 + 1));
    painter.drawLine(QPointF(left, baseline), QPointF(right, baseline));
  }
  painter.drawRect(QRectF(QPointF(left, top), QPointF(right, top + 40 * pitch)));
  return painter.end() ? 0 : 1;
}
