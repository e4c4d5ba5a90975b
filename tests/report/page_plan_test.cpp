// The statement's page breaking, without painting: how many memo lines each page holds, where its
// bands stand, and which page carries the title, the running head, the summary and the foot.
#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "report/report_layout.h"
#include "report/statement_renderer.h"

namespace meisaisho {
namespace {

// The layout's heights, as the expected values below were worked out from them.
constexpr double kTitleMm = 16.93;
constexpr double kColumnHeaderMm = 8.47;
constexpr double kDetailMm = 162.75;
constexpr double kSummaryMm = 45.80;
constexpr double kRunningHeadMm = 5.82;
constexpr double kPageFootMm = 5.29;
constexpr double kUsableBottomMm = 257.0 - 14.0;

struct PlanCase {
  const char* Name;
  int Lines;
  std::vector<int> LinesPerPage;
};

// The row's name, as the test list shows it.
void PrintTo(const PlanCase& row, std::ostream* out) {
  *out << row.Name;
}

// At the form's pitch of 11 pt (3.88 mm), with the item-name memo's paddings of 0.53 mm above and
// 10.85 mm below its lines:
// - one page: the detail band from 34.40 mm down to the summary, which must end by 243 mm,
//   holds 39 lines;
// - the first of several pages ends at the foot (237.71 mm): 203.31 mm hold 49 lines;
// - a later page starts below the running head, at 23.29 mm: 214.42 mm hold 52 lines, or 40 with
//   the summary below them;
// - a page that is not the last keeps at least one line back for the last page, where the
//   summary follows the last line.
const PlanCase kPlans[] = {
    {"NoLines", 0, {0}},
    {"OneLine", 1, {1}},
    {"AsManyAsOnePageHolds", 39, {39}},
    {"OneMoreKeepsALineWithTheReceipt", 40, {39, 1}},
    {"FortyOne", 41, {40, 1}},
    {"AFullFirstPageAndOneLine", 50, {49, 1}},
    {"FiftySix", 56, {49, 7}},
    {"TheReceiptJustAboveTheFoot", 89, {49, 40}},
    {"OneLineMoreGoesOnAThirdPage", 90, {49, 40, 1}},
    {"AFullPageBetween", 120, {49, 52, 19}},
    {"TwoFullPagesAndAFullLast", 141, {49, 52, 40}},
    {"FourPages", 142, {49, 52, 40, 1}},
};

class PagePlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PagePlan, HoldsTheLinesPerPageTheFormHasRoomFor) {
  const std::vector<PlannedPage> pages = PlanPages(GetParam().Lines, kDetailLinePitchMm);
  std::vector<int> linesPerPage;
  for (const PlannedPage& page : pages)
    linesPerPage.push_back(page.LineCount);
  EXPECT_EQ(linesPerPage, GetParam().LinesPerPage);
}

TEST_P(PagePlan, ShowsEveryLineOnceInOrder) {
  const std::vector<PlannedPage> pages = PlanPages(GetParam().Lines, kDetailLinePitchMm);
  int next = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(pages[i].FirstLine, next) << "page " << i + 1;
    next += pages[i].LineCount;
  }
  EXPECT_EQ(next, GetParam().Lines);
}

// The title on the first page only; with more than one page the running head on every later one
// and the foot with the page's number on each, its lines ending above the foot; the summary after
// the last line of the last page, within the usable page.
TEST_P(PagePlan, PutsEachBandOnItsPages) {
  const std::vector<PlannedPage> pages = PlanPages(GetParam().Lines, kDetailLinePitchMm);
  const bool several = pages.size() > 1;
  const double linesEndMm = several ? kUsableBottomMm - kPageFootMm : kUsableBottomMm;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "page " << i + 1);
    const PlannedPage& page = pages[i];
    const bool first = i == 0;
    const bool last = i + 1 == pages.size();
    EXPECT_EQ(page.HasTitle, first);
    EXPECT_EQ(page.HasRunningHead, several && !first);
    EXPECT_EQ(page.HasFoot, several);
    EXPECT_EQ(page.HasSummary, last);
    if (page.HasRunningHead) {
      EXPECT_DOUBLE_EQ(page.RunningHeadTopMm, kMarginTopMm);
    }
    if (page.HasFoot) {
      EXPECT_NEAR(page.FootTopMm, kUsableBottomMm - kPageFootMm, 1e-9);
    }
    const double headerTop =
        kMarginTopMm + (first ? kTitleMm : kRunningHeadMm);  // a single page has no running head
    EXPECT_NEAR(page.HeaderTopMm, headerTop, 1e-9);
    EXPECT_NEAR(page.DetailTopMm, headerTop + kColumnHeaderMm, 1e-9);
    if (last) {
      // The detail band is the form's at least, grown with its lines.
      EXPECT_GE(page.DetailHeightMm, kDetailMm - 1e-9);
      EXPECT_NEAR(page.SummaryTopMm, page.DetailTopMm + page.DetailHeightMm, 1e-9);
      EXPECT_LE(page.SummaryTopMm + kSummaryMm, linesEndMm + 1e-9);
    } else {
      // A page the statement goes on from runs its table down to the foot.
      EXPECT_NEAR(page.DetailTopMm + page.DetailHeightMm, linesEndMm, 1e-9);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Statements, PagePlan, ::testing::ValuesIn(kPlans),
                         [](const ::testing::TestParamInfo<PlanCase>& info) {
                           return std::string(info.param.Name);
                         });

// A single page stands as the form draws it: the detail band of the form's height however few the
// lines, the summary right below it.
TEST(PagePlanLayout, OnePageIsTheFormsOwnLayout) {
  for (int lines : {0, 10, 39}) {
    SCOPED_TRACE(lines);
    const std::vector<PlannedPage> pages = PlanPages(lines, kDetailLinePitchMm);
    EXPECT_EQ(pages.size(), 1u);
    if (pages.size() != 1) continue;
    EXPECT_NEAR(pages[0].DetailHeightMm, kDetailMm, 1e-9);
    EXPECT_NEAR(pages[0].SummaryTopMm, kMarginTopMm + kTitleMm + kColumnHeaderMm + kDetailMm, 1e-9);
  }
}

// The layout's tables still hold the heights the expected values were worked out from.
TEST(PagePlanLayout, WorksFromTheLayoutsBandHeights) {
  const struct {
    Band Of;
    double HeightMm;
  } bands[] = {{Band::Title, kTitleMm},
               {Band::ColumnHeader, kColumnHeaderMm},
               {Band::Detail, kDetailMm},
               {Band::Summary, kSummaryMm},
               {Band::RunningHead, kRunningHeadMm},
               {Band::PageFoot, kPageFootMm}};
  for (const auto& band : bands)
    EXPECT_DOUBLE_EQ(BandOf(band.Of).HeightMm, band.HeightMm) << static_cast<int>(band.Of);
  EXPECT_DOUBLE_EQ(kPageHeightMm - kMarginBottomMm, kUsableBottomMm);
}

}  // namespace
}  // namespace meisaisho
