// The floor for the PDF command: a bare Qt program that writes one JIS B5 page without margins
// holding one short line of Japanese text in the mincho face, to the file named by its argument.
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.pdf\n", argv[0]);
    return 2;
  }
  QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::JisB5), QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  QPainter painter;
  if (!painter.begin(&writer)) return 1;
  painter.setFont(QFont(QStringLiteral("IPAPMincho"), 12));
  painter.drawText(QPointF(writer.resolution(), writer.resolution()),
                   QStringLiteral(u"診療明細書兼領収書"));
  return painter.end() ? 0 : 1;
}
