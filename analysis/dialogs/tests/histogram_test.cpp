// The distance histogram: its axis and bins, what it paints, and the range markers dragged with
// the mouse, with the statistics of a pair read from a file the test writes.
#include "analysis/dialogs/histogram.h"

#include "analysis/diststatistics.h"
#include "analysis/tests/diststatisticsfile.h"

#include "model/base/conf.h"
#include "platform/core/tests/tempfolder.h"
#include "platform/gdi/dc.h"
#include "platform/ui/cursor.h"
#include "platform/ui/messages.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The dialog's part: notes the histogram's notifications.
class CNotedDialog : public CWnd {
public:
    std::vector<std::pair<UINT_PTR, UINT>> notes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // Copied at once, because the header belongs to the sender and need not outlive the
            // message.
            notes.emplace_back(header->idFrom, header->code);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class HistogramTest : public testing::Test {
protected:
    void SetUp() override
    {
        // theConf is shared by the tests and CHistogram reads it while being constructed, so the
        // defaults are set before a test makes one.
        theConf.SetDefaults();
        InstallCursorResources({IDC_HISTOGRAM_DRAG});
        ASSERT_TRUE(m_dialog.Create(nullptr, "dialog", 0, CRect(0, 0, 700, 300), nullptr, 0));
    }
    void TearDown() override
    {
        // Keeps a mouse capture from passing to the next test should a test end before its button
        // is released.
        ReleaseCapture();
        if (IsWindow(&m_dialog))
            m_dialog.DestroyWindow();
        theConf.SetDefaults();
    }
    // A histogram of 600 x 200 pixels in the dialog.
    void Make(CHistogram& h)
    {
        // This size puts the plot's left edge at (600 - 500) / 2 = 50 and its bottom at 200 - 12 =
        // 188, which the pixel checks count on.
        ASSERT_TRUE(h.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 200), &m_dialog, IDC_HISTOGRAM));
    }
    static COLORREF Pixel(CHistogram& h, int x, int y)
    {
        CDC* dc = h.GetDC();
        const COLORREF pixel = dc->GetPixel(x, y);
        h.ReleaseDC(dc);
        return pixel;
    }
    // Whether anything but the background stands in the rectangle.
    static bool Drawn(CHistogram& h, const CRect& r)
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (Pixel(h, x, y) != RGB(255, 255, 255))
                    return true;
        return false;
    }

    CNotedDialog m_dialog;
};

TEST_F(HistogramTest, TheAxisFollowsTheLargestDistanceShown)
{
    struct Case {
        float maxDistance;
        int axis;
        float scale;
    };
    // 5.0 is the limit case: only a larger value brings the 10 Å axis.
    for (const Case& c : {Case{6.0f, 10, 50.0f}, Case{5.0f, 5, 100.0f}, Case{3.5f, 5, 100.0f}}) {
        theConf.Display.HistoMaxDist = c.maxDistance;
        CHistogram h;
        EXPECT_EQ(c.axis, h.m_axisRange);
        EXPECT_EQ(c.scale, h.m_scale);
        EXPECT_EQ(500, h.m_plotWidth);
        EXPECT_EQ(-1, h.m_highestCalculated[0]);
        EXPECT_EQ(-999.0f, h.m_range[0]);
    }
}

TEST_F(HistogramTest, DistancesFallIntoBinsOfTwoHundredthsOfAnAngstrom)
{
    CHistogram h;
    CArray<float> distances;
    // Times 50 and rounded down, 0.02 falls into bin 1, 0.019 (0.95) into bin 0, 9.99 (499.5) into
    // bin 499, and 3.0 and 3.01 both into bin 150. 10 and -1 are left out, so 6 of the 8 count.
    for (float d : {0.02f, 0.0f, 0.019f, 9.99f, 10.0f, -1.0f, 3.0f, 3.01f})
        distances.Add(d);
    h.m_statistics[110] = 4;
    h.m_statistics[120] = 4;
    const float range[2] = {1.0f, 2.5f};
    h.SetDistances(&distances, range);
    EXPECT_EQ(1, h.m_calculated[1]) << "0.02 Å is the second bin's";
    EXPECT_EQ(2, h.m_calculated[0]);
    EXPECT_EQ(2, h.m_calculated[150]);
    EXPECT_EQ(1, h.m_calculated[499]);
    EXPECT_EQ(6, h.CalculatedTotal()) << "10 Å and below 0 are not counted";
    // Bins 0 and 150 both hold 2 and the first wins, as bin 110 does over bin 120 below.
    EXPECT_EQ(0, h.m_highestCalculated[0]);
    EXPECT_EQ(2, h.m_highestCalculated[1]);
    EXPECT_EQ(110, h.m_highestStatistics[0]);
    EXPECT_EQ(4, h.m_highestStatistics[1]);
    // 1.0 Å is offset 100, extended by 2 to the left and 4 to the right; 2.5 Å begins at 250 - 2.
    EXPECT_EQ(98, h.m_markers[0][0]);
    EXPECT_EQ(104, h.m_markers[0][1]);
    EXPECT_EQ(248, h.m_markers[1][0]);

    h.SetDistances(nullptr, nullptr);
    EXPECT_EQ(-999.0f, h.m_range[1]);
    EXPECT_EQ(0, h.CalculatedTotal());
    EXPECT_EQ(-1, h.m_highestCalculated[0]);
}

TEST_F(HistogramTest, PaintsBothHistogramsTheMarkersOrWhyThereIsNothing)
{
    // The statistics of Si-O come from a file, as the dialogs read them.
    TempFolder temp;
    DistanceStatisticsFile file;
    // Bins 80 and 81, with counts 6 and 3, are looked for below at offsets 160 and 162, two pixels
    // to a bin.
    file.AddPair("O", "Si", {{1, 33, {{80, 6}, {81, 3}}}});
    const std::string path = (temp.Path() / "stats.dst").string();
    ASSERT_TRUE(DistanceStatisticsFile::Write(path, file.Bytes()));
    SHORT statistics[DistanceStatisticsBins] = {};
    ASSERT_EQ(1, ReadDistanceStatistics(path.c_str(), "Si", 4, "O", -2, statistics));

    CHistogram h;
    Make(h);
    h.SendMessage(WM_PAINT);
    EXPECT_TRUE(Drawn(h, CRect(10, 8, 120, 24))) << "the text without distances";
    // A plot's frame would run through this rectangle at x 50.
    EXPECT_FALSE(Drawn(h, CRect(50, 100, 60, 110))) << "no plot";

    CArray<float> none;
    // An empty array is not a null pointer, so the other message appears, provided the statistics'
    // bins are still empty too.
    h.SetDistances(&none, nullptr);
    h.SendMessage(WM_PAINT);
    EXPECT_TRUE(Drawn(h, CRect(10, 8, 120, 24))) << "the text without any distance found";

    // Filled before SetDistances, which finds the highest count that scales the statistics'
    // columns.
    for (int k = 0; k < DistanceStatisticsBins; ++k)
        h.m_statistics[k] = WORD(statistics[k]);
    CArray<float> distances;
    distances.Add(3.0f);
    // 3.005 × 50 = 150.25, so both distances share bin 150 and one column at offsets 300 and 301.
    distances.Add(3.005f);
    const float range[2] = {1.0f, 4.0f};
    h.SetDistances(&distances, range);
    h.SendMessage(WM_PAINT);
    const int left = h.PlotLeft(), bottom = 200 - 12;
    EXPECT_EQ(50, left);
    // The left axis has its ticks at y 98 and 8, so y 100 shows the frame itself.
    EXPECT_EQ(RGB(192, 192, 192), Pixel(h, left, 100)) << "the frame";
    EXPECT_EQ(RGB(0, 0, 0), Pixel(h, left + 300, bottom - 5)) << "3.0 Å, two pixels wide";
    EXPECT_EQ(RGB(0, 0, 0), Pixel(h, left + 301, bottom - 5));
    EXPECT_EQ(RGB(192, 192, 192), Pixel(h, left + 160, bottom - 5)) << "1.60 Å from the statistics";
    EXPECT_EQ(RGB(192, 192, 192), Pixel(h, left + 160, 10)) << "the highest count fills the plot";
    // 3 of 6 takes 90 of the 180 pixels, so the column ends near y 98: drawn at 110, blank at 60.
    EXPECT_EQ(RGB(192, 192, 192), Pixel(h, left + 162, 110));
    EXPECT_EQ(RGB(255, 255, 255), Pixel(h, left + 162, 60)) << "half of it, half as high";
    EXPECT_EQ(RGB(255, 255, 255), Pixel(h, left + 320, bottom - 5));
    // Both markers lie on dotted lines of the axis, so they are compared with each other at the
    // same height and not with a fixed colour.
    const COLORREF marker = Pixel(h, left + 100, 100);
    EXPECT_NE(RGB(255, 255, 255), marker) << "the minimum's marker";
    EXPECT_EQ(marker, Pixel(h, left + 400, 100)) << "the maximum's";
    EXPECT_TRUE(Drawn(h, CRect(left + 5, 8, left + 90, 60))) << "the totals";
}

TEST_F(HistogramTest, MarkersAreDraggedWithinThePlotAndTellTheDialog)
{
    CHistogram h;
    Make(h);
    CArray<float> distances;
    distances.Add(2.0f);
    const float range[2] = {1.0f, 3.0f};
    h.SetDistances(&distances, range);
    h.SendMessage(WM_PAINT);
    const int left = h.PlotLeft();

    // Over the maximum's marker the drag cursor shows; the drag stops at the plot's end.
    SendMouseMessage(&h, WM_MOUSEMOVE, 0, CPoint(left + 301, 100));
    // OnMouseMove does nothing without a drag, so the mode has to come from OnSetCursor. The
    // marker at 3.0 Å covers offsets 298 to 304.
    EXPECT_EQ(2, h.m_dragMode);
    EXPECT_EQ(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_HISTOGRAM_DRAG)), GetCursor());
    SendMouseMessage(&h, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(left + 301, 100));
    SendMouseMessage(&h, WM_MOUSEMOVE, MK_LBUTTON, CPoint(left + 700, 100));
    // Offset 700 is past the plot and becomes 498, which at 100 pixels per Å is 4.98.
    EXPECT_FLOAT_EQ(4.98f, h.m_range[1]);
    EXPECT_NE(RGB(255, 255, 255), Pixel(h, left + 498, 100)) << "the marker moved along";
    // The dotted 3 Å line runs here too; white is expected because y 100 lies in one of its gaps.
    EXPECT_EQ(RGB(255, 255, 255), Pixel(h, left + 300, 100)) << "and left its place";
    EXPECT_TRUE(m_dialog.notes.empty());
    SendMouseMessage(&h, WM_LBUTTONUP, 0, CPoint(left + 700, 100));
    ASSERT_EQ(1u, m_dialog.notes.size());
    EXPECT_EQ(IDC_HISTOGRAM, m_dialog.notes[0].first);
    EXPECT_EQ(HISTOGRAM_MAXIMUM_CHANGED, m_dialog.notes[0].second);
    EXPECT_EQ(0, h.m_dragMode);

    // The minimum's marker dragged left of the plot stops at 0.
    SendMouseMessage(&h, WM_MOUSEMOVE, 0, CPoint(left + 100, 100));
    EXPECT_EQ(1, h.m_dragMode);
    SendMouseMessage(&h, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(left + 100, 100));
    SendMouseMessage(&h, WM_MOUSEMOVE, MK_LBUTTON, CPoint(left - 40, 100));
    SendMouseMessage(&h, WM_LBUTTONUP, 0, CPoint(left - 40, 100));
    // Offset -40 is raised to 0. That is a set minimum, unlike -999, so the double click that
    // follows is refused.
    EXPECT_EQ(0.0f, h.m_range[0]);
    ASSERT_EQ(2u, m_dialog.notes.size());
    EXPECT_EQ(HISTOGRAM_MINIMUM_CHANGED, m_dialog.notes[1].second);

    // A double click sets a minimum only where none is set.
    SendMouseMessage(&h, WM_LBUTTONDBLCLK, 0, CPoint(left + 150, 100));
    EXPECT_EQ(2u, m_dialog.notes.size());
    // A null range unsets both bounds, which lets the next double click set the minimum: 150 / 100
    // = 1.5 Å.
    h.SetDistances(&distances, nullptr);
    SendMouseMessage(&h, WM_LBUTTONDBLCLK, 0, CPoint(left + 150, 100));
    EXPECT_FLOAT_EQ(1.5f, h.m_range[0]);
    EXPECT_EQ(-999.0f, h.m_range[1]);
    ASSERT_EQ(3u, m_dialog.notes.size());
    EXPECT_EQ(HISTOGRAM_MINIMUM_CHANGED, m_dialog.notes[2].second);
}

}  // namespace
