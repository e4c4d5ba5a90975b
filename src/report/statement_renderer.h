#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "report/report_content.h"

class QPainter;

namespace meisaisho {

// Where the bands of one page stand, in millimetres from the paper's top edge.
struct PlannedPage {
  bool HasTitle = false;
  bool HasRunningHead = false;
  double RunningHeadTopMm = 0;
  double HeaderTopMm = 0;
  double DetailTopMm = 0;
  double DetailHeightMm = 0;
  int FirstLine = 0;  // the memo lines this page shows
  int LineCount = 0;
  bool HasSummary = false;
  double SummaryTopMm = 0;
  bool HasFoot = false;
  double FootTopMm = 0;
};

// Lays the statement's memo lines out on pages. A statement whose lines fit the page with the
// summary is the single page of the layout, as the form draws it. A longer one continues on
// further pages, each with the column header and the table rules again; the title stands on the
// first page, the running head naming the patient on each later one, the page's number at the
// foot of every one, and the summary follows the last line, so no row is ever lost.
std::vector<PlannedPage> PlanPages(int lineCount, double lineHeightMm);

// Paints the statement on the painter's device, whose origin must be the paper's top-left corner
// (a printer set to full page, a PDF writer without margins). newPage starts the next page and
// returns false when it cannot. Returns false when a page could not be started.
bool PaintStatement(QPainter& painter, const ReportContent& content,
                    const std::function<bool()>& newPage);

}  // namespace meisaisho
