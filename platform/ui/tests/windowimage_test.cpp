#include "platform/gdi/bitmap.h"
#include "platform/ui/wnd.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF White = RGB(255, 255, 255);

TEST(WindowImage, KeepsWhatTheWindowLastShowedForCopiesAndFollowsItsSize)
{
    CWnd window;
    ASSERT_TRUE(window.Create("", "View", WS_VISIBLE, CRect(0, 0, 60, 40), nullptr, 0));
    CDC* paint = window.GetDC();
    EXPECT_EQ(White, paint->GetPixel(5, 5));
    paint->FillSolidRect(10, 10, 5, 5, RGB(0, 128, 0));
    window.ReleaseDC(paint);

    // A later context of the window copies from what was drawn before.
    CDC* dc = window.GetDC();
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap snapshot;
    snapshot.CreateCompatibleBitmap(dc, 60, 40);
    memory.SelectObject(&snapshot);
    ASSERT_TRUE(memory.BitBlt(0, 0, 60, 40, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(RGB(0, 128, 0), memory.GetPixel(12, 12));
    EXPECT_EQ(White, memory.GetPixel(20, 12));
    window.ReleaseDC(dc);

    // Larger: the picture stays where it was, the new part is white.
    window.MoveWindow(0, 0, 80, 50);
    dc = window.GetDC();
    EXPECT_EQ(80, dc->GetDeviceCaps(HORZRES));
    EXPECT_EQ(RGB(0, 128, 0), dc->GetPixel(14, 14));
    EXPECT_EQ(White, dc->GetPixel(70, 45));
    window.ReleaseDC(dc);
}

}  // namespace
