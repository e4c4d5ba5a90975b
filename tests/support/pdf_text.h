#pragma once

// The Qt tests' view of a PDF read back with pdftotext: the reading of pdf_reading.h, its texts
// as QStrings.
#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>

#include "support/pdf_reading.h"

namespace meisaisho::testing {

inline QString PdfText(const QString& pdf) {
  return QString::fromStdString(PdfText(std::filesystem::path(pdf.toStdString())));
}

inline QString PdfTextOf(const QByteArray& pdf) {
  return QString::fromStdString(PdfTextOf(std::string_view(pdf.constData(), pdf.size())));
}

// A word on a page, its box in millimetres from the paper's corner.
struct PageWord {
  int Page = 0;
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  QString Text;
};

// The words of every page, in the pages' order.
inline QList<PageWord> WordsOf(const QString& pdf) {
  QList<PageWord> words;
  for (const Page& page : ReadPages(pdf.toStdString())) {
    for (const Word& word : page.Words) {
      words.append({word.Page, word.Left, word.Top, word.Right, word.Bottom,
                    QString::fromStdString(word.Text)});
    }
  }
  return words;
}

inline int PageCount(const QList<PageWord>& words) {
  int pages = 0;
  for (const PageWord& word : words)
    pages = std::max(pages, word.Page + 1);
  return pages;
}

inline const PageWord* Find(const QList<PageWord>& words, const QString& text) {
  for (const PageWord& word : words) {
    if (word.Text == text) return &word;
  }
  return nullptr;
}

}  // namespace meisaisho::testing
