#pragma once

// What the Qt tests read back from a PDF with poppler's pdftotext: its text, and its words with
// their boxes on each page.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>

namespace meisaisho::testing {

inline constexpr double kQtPdfMmPerPt = 25.4 / 72.0;

// The PDF's text laid out as on the page.
inline QString PdfText(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), path, QStringLiteral("-")});
  process.waitForFinished();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of a PDF held in memory, as PdfText reads a file.
inline QString PdfTextOf(const QByteArray& pdf) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("page.pdf")));
  if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return {};
  file.close();
  return PdfText(file.fileName());
}

// A word on a page, its box in millimetres from the paper's corner.
struct Word {
  int Page = 0;
  double Left = 0, Top = 0, Right = 0, Bottom = 0;  // millimetres from the paper's corner
  QString Text;
};

inline QList<Word> WordsOf(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  process.waitForFinished();
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  static const QRegularExpression word(QStringLiteral(
      R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  QList<Word> words;
  int page = -1;
  for (auto match = word.globalMatch(html); match.hasNext();) {
    const QRegularExpressionMatch found = match.next();
    if (found.captured(0).startsWith(QStringLiteral("<page"))) {
      ++page;
      continue;
    }
    words.append({page, found.captured(1).toDouble() * kQtPdfMmPerPt,
                  found.captured(2).toDouble() * kQtPdfMmPerPt,
                  found.captured(3).toDouble() * kQtPdfMmPerPt,
                  found.captured(4).toDouble() * kQtPdfMmPerPt, found.captured(5)});
  }
  return words;
}

inline int PageCount(const QList<Word>& words) {
  int pages = 0;
  for (const Word& word : words)
    pages = std::max(pages, word.Page + 1);
  return pages;
}

inline const Word* Find(const QList<Word>& words, const QString& text) {
  for (const Word& word : words) {
    if (word.Text == text) return &word;
  }
  return nullptr;
}

}  // namespace meisaisho::testing
