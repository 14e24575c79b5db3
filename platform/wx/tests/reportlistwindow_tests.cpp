#include "platform/wx/reportlistwindow.h"

#include <gtest/gtest.h>

namespace {

struct SidewaysCase {
    bool sameHeadings;
    int start;  // steps of 15 pixels
    int columnsWidth;
    int shownWidth;
    int expected;
};

TEST(ReportListWindowTest, ChangedColumnsStartInsideThemAndOtherHeadingsAtTheFirst)
{
    const SidewaysCase cases[] = {
        // Other headings: another list, at its first column whatever its width.
        {false, 13, 735, 542, 0},
        {false, 2, 1140, 623, 0},
        {false, 0, 0, 542, 0},
        // New widths, the position within reach: kept.
        {true, 2, 735, 542, 2},
        {true, 13, 735, 542, 13},
        // Narrower columns: back to where their end comes in sight, the last step cut at most.
        {true, 13, 570, 542, 2},
        {true, 13, 586, 542, 3},
        // Columns that fit, or none: the first column.
        {true, 13, 542, 542, 0},
        {true, 13, 300, 542, 0},
        {true, 13, 0, 542, 0},
    };
    for (const SidewaysCase& c : cases)
        EXPECT_EQ(c.expected,
                  ReportListWindow::SidewaysStart(c.sameHeadings, c.start, c.columnsWidth, c.shownWidth, 15))
            << c.sameHeadings << ' ' << c.start << ' ' << c.columnsWidth << ' ' << c.shownWidth;
}

}  // namespace
