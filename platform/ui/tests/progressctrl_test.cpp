/*
 * Checks that a progress control keeps its position within its range when it is set, offset or
 * stepped and when the range shrinks.
 */
#include "platform/ui/progressctrl.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressCtrl, MovesWithinItsRange)
{
    CWnd bar;
    bar.Create("", "", WS_VISIBLE, CRect(0, 0, 200, 20), nullptr, 0);
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 16), &bar, 1));
    progress.SetRange32(0, 1024);
    EXPECT_EQ(0, progress.SetPos(512));
    // The old position is returned; 512 + 600 = 1112 is then cut to 1024.
    EXPECT_EQ(512, progress.OffsetPos(600));
    EXPECT_EQ(1024, progress.GetPos()) << "clamped";
    progress.SetPos(-5);
    EXPECT_EQ(0, progress.GetPos());
    int lower = -1, upper = -1;
    progress.GetRange(lower, upper);
    EXPECT_EQ(0, lower);
    EXPECT_EQ(1024, upper);

    progress.SetRange(0, 100);
    EXPECT_EQ(10, progress.SetStep(30));
    progress.SetPos(60);
    EXPECT_EQ(60, progress.StepIt());
    EXPECT_EQ(90, progress.GetPos());
    // Stepping wraps where offsetting clamps: 90 + 30 = 120 passes 100 by 20, so the position
    // becomes 20.
    EXPECT_EQ(90, progress.StepIt());
    EXPECT_EQ(20, progress.GetPos()) << "past the end it starts again";
    progress.SetPos(80);
    // The position 80 no longer fits and is pulled down to the new upper end.
    progress.SetRange(0, 50);
    EXPECT_EQ(50, progress.GetPos());
}

}  // namespace
