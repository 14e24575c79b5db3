/*
 * Checks a CSliderCtrl by calling its setters or sending it key and mouse messages, then reading
 * back its position and ticks. Its parent is a RecordingParent, whose `scrolls` list holds the
 * notifications that reached it, so a test can compare what the slider did with what it told the
 * dialog. The last test goes the other way and sends scroll messages straight to the parent.
 */
#include "platform/ui/slider.h"
#include "recordingparent.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT IDC_BALANCE = 1172;

TEST(Slider, KeepsRangePositionAndTicks)
{
    RecordingParent dialog;
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | TBS_AUTOTICKS, CRect(0, 0, 101, 24), &dialog, IDC_BALANCE));
    slider.SetRange(0, 100);
    slider.SetTicFreq(10);
    EXPECT_EQ(11u, slider.GetNumTics()) << "nine inside and the two ends";
    // GetTic indexes the inner ticks only, in ascending order: 10 is index 0, 90 is index 8, and
    // index 9 gives -1 although GetNumTics says 11.
    EXPECT_EQ(10, slider.GetTic(0));
    EXPECT_EQ(90, slider.GetTic(8));
    EXPECT_EQ(-1, slider.GetTic(9));
    EXPECT_TRUE(slider.SetTic(55));
    // The end of the range already has its tick, so 100 is refused and the count rises only from
    // 11 to 12.
    EXPECT_FALSE(slider.SetTic(100));
    EXPECT_EQ(12u, slider.GetNumTics());
    // The added tick is sorted in: 55 follows 50, which is index 4.
    EXPECT_EQ(55, slider.GetTic(5));

    slider.SetPos(73);
    EXPECT_EQ(73, slider.GetPos());
    slider.SetPos(-4);
    EXPECT_EQ(0, slider.GetPos());
    slider.SetPos(80);
    slider.SetRange(1, 10);
    EXPECT_EQ(10, slider.GetPos()) << "a new range pulls the position in";
    int low = 0, high = 0;
    slider.GetRange(low, high);
    EXPECT_EQ(1, low);
    EXPECT_EQ(10, high);
    // Both setters return the value they replace, here sizes this test never set.
    EXPECT_EQ(1, slider.SetLineSize(2));
    EXPECT_EQ(20, slider.SetPageSize(3));

    CSliderCtrl plain;
    plain.Create(WS_CHILD | TBS_NOTICKS, CRect(0, 0, 50, 20), &dialog, 1500);
    plain.SetTic(50);
    EXPECT_EQ(0u, plain.GetNumTics());
}

TEST(Slider, KeysMoveByLinesPagesAndToTheEnds)
{
    RecordingParent dialog;
    CSliderCtrl slider;
    slider.Create(WS_CHILD, CRect(0, 0, 101, 24), &dialog, IDC_BALANCE);
    slider.SetRange(0, 100);
    slider.SetPageSize(25);
    slider.SetPos(50);
    struct Case {
        WPARAM key;
        UINT code;
        int pos;
    };
    // The cases form one chain, each starting where the last one stopped: 50, 51, 50, 75, 100,
    // 100, 75, 0, 100. VK_DOWN at 100 moves nothing but is still reported.
    const Case cases[] = {
        {VK_RIGHT, TB_LINEDOWN, 51}, {VK_UP, TB_LINEUP, 50},    {VK_NEXT, TB_PAGEDOWN, 75}, {VK_NEXT, TB_PAGEDOWN, 100},
        {VK_DOWN, TB_LINEDOWN, 100}, {VK_PRIOR, TB_PAGEUP, 75}, {VK_HOME, TB_TOP, 0},       {VK_END, TB_BOTTOM, 100},
    };
    for (const Case& c : cases) {
        dialog.scrolls.clear();
        slider.SendMessage(WM_KEYDOWN, c.key);
        slider.SendMessage(WM_KEYUP, c.key);
        EXPECT_EQ(c.pos, slider.GetPos()) << c.key;
        ASSERT_EQ(2u, dialog.scrolls.size());
        EXPECT_EQ(WM_HSCROLL, dialog.scrolls[0].message);
        EXPECT_EQ(c.code, dialog.scrolls[0].code);
        EXPECT_EQ(TB_ENDTRACK, dialog.scrolls[1].code);
        EXPECT_EQ(&slider, dialog.scrolls[0].control);
    }
}

TEST(Slider, DraggingTheThumbTracksAndEnds)
{
    RecordingParent dialog;
    CSliderCtrl slider;
    slider.Create(WS_CHILD | TBS_VERT, CRect(0, 0, 24, 11), &dialog, 1171);
    slider.SetRange(1, 10);
    // Eleven pixels cover 1 to 10, so the position is 1 + y * 9 / 10, rounded: y 3 gives 3.7,
    // hence 4, and y 6 gives 6.4, hence 6.
    slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 3));
    slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 6));
    // A move without MK_LBUTTON adds no entry, yet the drag goes on until the button is released.
    slider.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 9));
    slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 40));
    ASSERT_EQ(4u, dialog.scrolls.size());
    EXPECT_EQ(WM_VSCROLL, dialog.scrolls[0].message);
    EXPECT_EQ(TB_THUMBTRACK, dialog.scrolls[0].code);
    EXPECT_EQ(4, dialog.scrolls[0].pos);
    EXPECT_EQ(6, dialog.scrolls[1].pos);
    EXPECT_EQ(TB_THUMBPOSITION, dialog.scrolls[2].code);
    EXPECT_EQ(10, dialog.scrolls[2].pos) << "beyond the end is the end";
    EXPECT_EQ(TB_ENDTRACK, dialog.scrolls[3].code);
    EXPECT_EQ(10, slider.GetPos());
    slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 0));
    EXPECT_EQ(4u, dialog.scrolls.size()) << "no drag to end";
}

TEST(Slider, ScrollHandlersGetOnlyScrollingControls)
{
    RecordingParent dialog;
    CWnd other;
    other.Create("", "", WS_CHILD, CRect(0, 0, 10, 10), &dialog, 1511);
    int notAWindow = 0;
    // The control's address arrives as a bare number, so the parent must get null unless it
    // belongs to a scrolling control; a plain window, an int and zero all fail that.
    for (LPARAM control : {reinterpret_cast<LPARAM>(&other), reinterpret_cast<LPARAM>(&notAWindow), LPARAM(0)})
        dialog.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), control);
    ASSERT_EQ(3u, dialog.scrolls.size());
    for (const RecordingParent::Scroll& scroll : dialog.scrolls)
        EXPECT_EQ(nullptr, scroll.control);
}

}  // namespace
