// The peak-assignment diagram: loading with its scaling to 1000, merging and splitting blocks,
// moving observed peaks and the range markers with the mouse, the three modes, and the painting
// on a recording context and on the window's own image.
#include "powder/dialogs/assignpeakswnd.h"
#include "powder/dialogs/tests/assignpeaksdata.h"

#include "model/base/conf.h"
#include "resources/programresources.h"

#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/recordingdc.h"
#include "platform/ui/app.h"
#include "platform/ui/cursor.h"
#include "platform/ui/static.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace assigntest;

// What an entry holds: calculated and observed position, observed intensity.
struct Shown {
    // An obs written as a negative angle marks a block: calc is then its lower end and the
    // positive value of obs its upper end, so {19.5f, -21.5f, 800} is the block from 19.5 to 21.5
    // degrees. Unset in calc or obs says that this half of the pair is absent.
    float calc, obs, intensity;
};

// The parent dialog's stand-in: keeps every record the diagram sends.
class NotedParent : public CWnd {
public:
    // The window is created with the object, so its address can serve as the parent in the
    // fixture's Create call.
    NotedParent() { Create("", "", WS_VISIBLE, CRect(0, 0, 900, 500), nullptr, 0); }
    std::vector<NMASSIGNPEAKS> records;
    // Runs parallel to records, one code for each notification; a test that starts afresh has to
    // clear both.
    std::vector<UINT> codes;

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        // The cast is made without a look at the code, so only a child that sends NMASSIGNPEAKS
        // records may have this window as its parent.
        const auto* record = reinterpret_cast<const NMASSIGNPEAKS*>(lParam);
        codes.push_back(record->hdr.code);
        // Stored as a copy, because the sender lends its record only for the duration of the call.
        records.push_back(*record);
        *pResult = 0;
        return TRUE;
    }
};

// The tests share one diagram of 800 by 300 pixels, loaded from the three arrays and painted once,
// and check it from two sides: what its own members hold and what reached the parent. Tests with
// several cases load the data again for each case, since merging, splitting and dragging change
// the entries in place.
class AssignPeaksWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theConf.SetDefaults();
        resources::InstallProgramResources();
        m_app = std::make_unique<CWinApp>("Pelorin");
        Calculated(calculated);
        Observed(observed);
        Assignment(assignment);
        ASSERT_TRUE(window.Create("", WS_VISIBLE, CRect(10, 10, 810, 310), &parent, IDC_ASSIGN_DIAGRAM));
        // With both limits Unset the range comes from the data: the positions from 10 to 40 give a
        // window from 5 to 45 degrees, which the drag and zoom tests count on.
        window.SetData(assignment, &observed, &calculated, Unset, Unset);
        // Painting also lays out the handle rectangles and the plot, so the mouse tests can aim at
        // them only after a repaint that follows the last change of data or window.
        window.Repaint();
    }
    void TearDown() override
    {
        m_app.reset();
        // The configuration is global; putting the defaults back keeps one test's changes from
        // reaching the next.
        theConf.SetDefaults();
    }

    static std::vector<Shown> Entries(const CAssignPeaksWnd& w)
    {
        std::vector<Shown> shown;
        for (INT_PTR i = 0; i < w.entries.GetSize(); ++i)
            shown.push_back({w.entries[i].twoThetaCalc, w.entries[i].twoThetaObs, w.entries[i].intensityObs});
        return shown;
    }
    // Angles must agree to float precision, but intensities only to 0.01, because a merge and a
    // split divide and multiply them by factors such as 1.4. The size check ends this helper
    // alone, not the calling test, and keeps the loop from reading past the shorter list.
    static void ExpectEntries(const std::vector<Shown>& expected, const CAssignPeaksWnd& w)
    {
        const std::vector<Shown> actual = Entries(w);
        ASSERT_EQ(expected.size(), actual.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(expected[i].calc, actual[i].calc);
            EXPECT_FLOAT_EQ(expected[i].obs, actual[i].obs);
            EXPECT_NEAR(expected[i].intensity, actual[i].intensity, 0.01);
        }
    }
    // The loaded assignment, scaled to 1000.
    static std::vector<Shown> Original()
    {
        // Six calculated and five observed peaks: 14 and 30 have no observed partner and 40 has no
        // calculated one. The largest observed intensity was 500, so the intensities are doubled.
        // The order is by angle, which puts the free observed peak last.
        return {{10, 10.05f, 1000}, {12, 12.1f, 400},   {14, Unset, Unset}, {20, 20.2f, 200},
                {21, 20.9f, 600},   {30, Unset, Unset}, {Unset, 40, 100}};
    }

    // Takes the point in the coordinates of the diagram's own rectangles, such as plotRect or
    // pairRect, so their centres can be passed on unchanged.
    void Mouse(UINT message, UINT flags, CPoint at) { SendMouseMessage(&window, message, flags, at); }
    // Plays a whole gesture: hover, press, a stop half-way, the end and the release. The stop
    // makes the diagram handle a move that is not yet the final one. The release carries no
    // MK_LBUTTON, since the button is already up when that message arrives.
    void Drag(CPoint from, CPoint to)
    {
        Mouse(WM_MOUSEMOVE, 0, from);
        Mouse(WM_LBUTTONDOWN, MK_LBUTTON, from);
        Mouse(WM_MOUSEMOVE, MK_LBUTTON, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        Mouse(WM_MOUSEMOVE, MK_LBUTTON, to);
        Mouse(WM_LBUTTONUP, 0, to);
    }
    // The move that asks for the cursor is a real one: with MK_LBUTTON in the middle of a drag it
    // also carries the dragged item to that point. The result is 0 when no cursor is set.
    UINT CursorOver(CPoint at, UINT flags = 0)
    {
        Mouse(WM_MOUSEMOVE, flags, at);
        const HCURSOR cursor = GetCursor();
        return cursor ? cursor->id : 0;
    }
    int EntryAt(float calc) const
    {
        // Exact comparison is enough here, because the tests ask for the same literals that were
        // loaded. A block is found by its lower end. Callers use the result as an index, so they
        // must ask only for a position that exists.
        for (INT_PTR i = 0; i < window.entries.GetSize(); ++i)
            if (window.entries[i].twoThetaCalc == calc)
                return int(i);
        return -1;
    }
    // The window's image as it stands.
    std::vector<COLORREF> Pixels()
    {
        // Row by row from the top: the pixel at (x, y) stands at y * width + x. Two images can be
        // compared directly as long as the window keeps its size between them.
        CDC* dc = window.GetDC();
        std::vector<COLORREF> pixels;
        CRect client;
        window.GetClientRect(&client);
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x)
                pixels.push_back(dc->GetPixel(x, y));
        window.ReleaseDC(dc);
        return pixels;
    }

    std::unique_ptr<CWinApp> m_app;
    CArray<CPeak> calculated;
    CArray<CPeakObs> observed;
    CArray<CPeak> assignment;
    // Declared before window and so destroyed after it, which keeps the parent alive as long as
    // its child.
    NotedParent parent;
    CAssignPeaksWnd window;
};

TEST_F(AssignPeaksWndTest, SetDataRoundsTheRangeScalesObservedIntensitiesAndPlacesTheMarkers)
{
    // The observed peaks go to the diagram's scale with the entries; the caller's stay.
    ASSERT_EQ(observed.GetSize(), window.observedPeaks.GetSize());
    // The factor is 1000 / 500 = 2, and it applies to all observed peaks, so the weakest goes from
    // 50 to 100.
    EXPECT_FLOAT_EQ(1000, window.observedPeaks[0].intensity);
    EXPECT_FLOAT_EQ(100, window.observedPeaks[4].intensity);
    EXPECT_FLOAT_EQ(500, observed[0].intensity);
    struct Case {
        const char* what;
        std::vector<CPeak> records;
        // The marker positions handed to SetData. An Unset one falls back to that end of the full
        // range: Unset and 18 on data from 5 to 25 give markers at 5 and 18.
        float lo, hi;
        float fullMin, fullMax, selectedMin, selectedMax;
        std::vector<float> intensities;
    };
    // The range goes outwards to multiples of 5, and beyond a position that is one already: 10
    // gives 5 and 40 gives 45. The short range from 2.5 to 8.2 goes only to whole degrees, 2 and
    // 9. The block's -62.4 counts as 62.4 and gives 65, and its intensity of 2000 is halved.
    const Case cases[] = {
        {"largest 500: doubled",
         {Record(10, 10.1f, 500), Record(Unset, 40, 50)},
         Unset,
         Unset,
         5,
         45,
         5,
         45,
         {1000, 100}},
        {"largest within 999..1001: kept",
         {Record(10, 10.1f, 1000.5f), Record(62.4f, Unset)},
         12,
         50,
         5,
         65,
         12,
         50,
         {1000.5f, Unset}},
        {"all intensities 0: nothing to scale by",
         {Record(10, 10.1f, 0), Record(20, 20.1f, 0)},
         Unset,
         18,
         5,
         25,
         5,
         18,
         {0, 0}},
        {"a block counts with its upper end", {Record(7.3f, -62.4f, 2000)}, Unset, Unset, 5, 65, 5, 65, {1000}},
        {"no intensities", {Record(2.5f, Unset), Record(8.2f, Unset)}, Unset, Unset, 2, 9, 2, 9, {Unset, Unset}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CArray<CPeak> records;
        for (const CPeak& p : c.records)
            records.Add(p);
        // A diagram of its own for each case, without a window behind it: the ranges and the
        // scaling must come from SetData alone, with no painting in between.
        CAssignPeaksWnd w;
        w.SetData(records, &observed, &calculated, c.lo, c.hi);
        EXPECT_FLOAT_EQ(c.fullMin, w.fullMin);
        EXPECT_FLOAT_EQ(c.fullMax, w.fullMax);
        // Loading shows the full range whatever the markers are: the second case displays 5 to 65
        // although they stand at 12 and 50.
        EXPECT_FLOAT_EQ(c.fullMin, w.viewMin);
        EXPECT_FLOAT_EQ(c.fullMax, w.viewMax);
        EXPECT_FLOAT_EQ(c.selectedMin, w.selectedMin);
        EXPECT_FLOAT_EQ(c.selectedMax, w.selectedMax);
        ASSERT_EQ(c.intensities.size(), size_t(w.entries.GetSize()));
        for (size_t i = 0; i < c.intensities.size(); ++i)
            EXPECT_FLOAT_EQ(c.intensities[i], w.entries[INT_PTR(i)].intensityObs) << i;
    }
}

TEST_F(AssignPeaksWndTest, MergeRangeMakesOneBlockOfTheCalculatedPeaksInTheRange)
{
    struct Case {
        const char* what;
        float a, b;
        // The index of the new block, or a negative value if nothing was merged: -1 for a range
        // without width, -2 for a range that holds no calculated peak. In both of these the
        // entries must stay untouched.
        int result;
        std::vector<Shown> entries;
    };
    // A block gets the sum of the observed intensities inside it: 200 + 600 = 800 for the pairs at
    // 20 and 21. The pairs at 10 and 12 add up to 1400, so all intensities are divided by 1.4 and
    // the block ends at 1000. From 19.9 to 20.1 only the calculated half of the pair at 20 is
    // inside; the observed peak at 20.2 becomes an entry of its own and the block is left with 0.
    const Case cases[] = {
        {"an empty range", 20, 20, -1, Original()},
        {"only an observed peak", 39, 41, -2, Original()},
        {"two pairs",
         19.5f,
         21.5f,
         3,
         {{10, 10.05f, 1000},
          {12, 12.1f, 400},
          {14, Unset, Unset},
          {19.5f, -21.5f, 800},
          {30, Unset, Unset},
          {Unset, 40, 100}}},
        {"above 1000: everything scaled so that the block has 1000",
         9,
         12.5f,
         0,
         {{9, -12.5f, 1000},
          {14, Unset, Unset},
          {20, 20.2f, 200 / 1.4f},
          {21, 20.9f, 600 / 1.4f},
          {30, Unset, Unset},
          {Unset, 40, 100 / 1.4f}}},
        {"the ends in either order",
         25,
         13,
         2,
         {{10, 10.05f, 1000}, {12, 12.1f, 400}, {13, -25, 800}, {30, Unset, Unset}, {Unset, 40, 100}}},
        {"a pair whose calculated peak falls inside keeps its observed peak",
         19.9f,
         20.1f,
         3,
         {{10, 10.05f, 1000},
          {12, 12.1f, 400},
          {14, Unset, Unset},
          {19.9f, -20.1f, 0},
          {Unset, 20.2f, 200},
          {21, 20.9f, 600},
          {30, Unset, Unset},
          {Unset, 40, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded again because the previous merge may have replaced entries and changed the scale
        // of all the others.
        window.SetData(assignment, &observed, &calculated, Unset, Unset);
        EXPECT_EQ(c.result, window.MergeRange(c.a, c.b));
        ExpectEntries(c.entries, window);
    }
}

TEST_F(AssignPeaksWndTest, SplitBlockRestoresThePeaksOfTheBlockPairedAnew)
{
    struct Case {
        const char* what;
        // The block is made from mergeFrom to mergeTo and then split by the angle at, which stands
        // for the place of a click.
        float mergeFrom, mergeTo, at;
        // The index where the restored peaks begin, which is the place the block had: 3 for the
        // block over 20 and 21, as the peak at 20 is the fourth entry.
        int result;
    };
    // In the third case the block holds 1000 after the division by 1.4. To give back 1000 and 400
    // it has to be shared in the ratio 10 to 4, about 714.3 and 285.7, and all the intensities
    // multiplied by 1.4 again, which also returns the 142.9 at 20 to 200.
    const Case cases[] = {
        {"two pairs", 19.5f, 21.5f, 20.7f, 3},
        {"a block without observed peaks gives its calculated peaks back alone", 13, 15, 14, 2},
        {"the block's intensity shared and everything scaled back to 1000", 9, 12.5f, 9, 0},
        {"at the block's upper end", 19.5f, 21.5f, 21.5f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.SetData(assignment, &observed, &calculated, Unset, Unset);
        ASSERT_GE(window.MergeRange(c.mergeFrom, c.mergeTo), 0);
        // Neither angle lies in a block: 5 is below it and the other just 0.01 above its upper
        // end. The ends themselves belong to the block, as the cases that split at 9 and at 21.5
        // show. A miss must leave the block in place for the real split below.
        EXPECT_EQ(-1, window.SplitBlock(5));
        EXPECT_EQ(-1, window.SplitBlock(c.mergeTo + 0.01f));
        EXPECT_EQ(c.result, window.SplitBlock(c.at));
        ExpectEntries(Original(), window);
    }
}

TEST_F(AssignPeaksWndTest, ObservedPeaksMoveToFreeCalculatedPeaksButNeverAcrossACompletePair)
{
    struct Case {
        const char* what;
        float sourceCalc;  // Unset: the free observed peak
        float receiverCalc;
        // The notifications the drag should cause; empty where the move is refused.
        std::vector<UINT> codes;
        // The receiver's place after the move. With 40 dropped on 30 it stays 5, because the entry
        // that disappears stood behind it. The -1 of the refused cases is not compared, as they
        // leave no record.
        int index;
        std::vector<Shown> entries;
    };
    // A move may not pass over a complete pair, for that would put the observed peaks out of the
    // order of their calculated ones: 10 to 14 would cross the pair at 12, and 40 to 14 the pairs
    // at 21 and 20. From 40 to 30 nothing lies in between.
    const Case cases[] = {
        {"the pair at 12 to 14: 12 stays behind",
         12,
         14,
         {ASSIGN_MOVED},
         2,
         {{10, 10.05f, 1000},
          {12, Unset, Unset},
          {14, 12.1f, 400},
          {20, 20.2f, 200},
          {21, 20.9f, 600},
          {30, Unset, Unset},
          {Unset, 40, 100}}},
        {"the pair at 10 over the pair at 12 to 14: refused", 10, 14, {}, -1, Original()},
        {"the free peak at 40 to 30: its entry goes",
         Unset,
         30,
         {ASSIGN_MOVED},
         5,
         {{10, 10.05f, 1000}, {12, 12.1f, 400}, {14, Unset, Unset}, {20, 20.2f, 200}, {21, 20.9f, 600}, {30, 40, 100}}},
        {"the free peak at 40 over two pairs to 14: refused", Unset, 14, {}, -1, Original()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.SetData(assignment, &observed, &calculated, Unset, Unset);
        // The rectangles read below belong to the entries just loaded only once these have been
        // painted.
        window.Repaint();
        parent.codes.clear();
        parent.records.clear();
        // The free observed peak at 40 lies above the calculated positions and is therefore the
        // last entry.
        const int source = c.sourceCalc == Unset ? int(window.entries.GetSize()) - 1 : EntryAt(c.sourceCalc);
        // A pair is picked up by its connecting line's rectangle, a lone observed peak by its own
        // handle.
        const CRect from = c.sourceCalc == Unset ? window.entries[source].freeObsRect : window.entries[source].pairRect;
        const CRect to = window.entries[EntryAt(c.receiverCalc)].freeCalcRect;
        // An empty rectangle would still have a centre, and the drag would then miss without
        // saying why.
        ASSERT_FALSE(from.IsRectEmpty());
        ASSERT_FALSE(to.IsRectEmpty());
        EXPECT_EQ(c.sourceCalc == Unset ? IDC_ASSIGN_PICK_PEAK : IDC_ASSIGN_PICK_PAIR, CursorOver(from.CenterPoint()));
        Mouse(WM_LBUTTONDOWN, MK_LBUTTON, from.CenterPoint());
        EXPECT_EQ(source, window.dragSource);
        // The refused cases show the drop cursor over the receiver as well: the refusal takes
        // effect when the button is let go and shows in the missing notification.
        EXPECT_EQ(IDC_ASSIGN_DROP_PEAK, CursorOver(to.CenterPoint(), MK_LBUTTON));
        EXPECT_EQ(IDC_ASSIGN_DRAG_PEAK, CursorOver(CPoint(to.left - 30, to.top), MK_LBUTTON));
        // Back onto the receiver, since the last cursor check carried the peak 30 pixels to its
        // left.
        Mouse(WM_MOUSEMOVE, MK_LBUTTON, to.CenterPoint());
        Mouse(WM_LBUTTONUP, 0, to.CenterPoint());
        // -1 means that no peak is being dragged; a refused drop has to end the drag just as an
        // accepted one does.
        EXPECT_EQ(-1, window.dragSource);
        EXPECT_EQ(c.codes, parent.codes);
        // A refused move leaves no record, and back() must not be called on an empty vector.
        if (!parent.records.empty()) {
            EXPECT_EQ(c.index, parent.records.back().index);
        }
        ExpectEntries(c.entries, window);
    }
}

TEST_F(AssignPeaksWndTest, AClickOnABlockSplitsItAndABandBelowThePlotTopMergesIt)
{
    // A band over the observed area from 19.5 to 21.5 degrees.
    const int y = window.observedRect.top + 10;
    // Both points lie in the observed area, away from the handles of the assignment area, so the
    // drag opens a band instead of picking up a peak.
    Drag(CPoint(window.XOf(19.5), y), CPoint(window.XOf(21.5) + 1, window.observedRect.bottom - 5));
    ASSERT_EQ(std::vector<UINT>{ASSIGN_MERGED}, parent.codes);
    const int block = parent.records.back().index;
    ASSERT_EQ(3, block);
    // The ends of the band come from pixels. At 40 degrees over a plot 768 pixels wide one pixel
    // is about 0.052 degrees, so the tolerance of 0.1 is a little under two pixels.
    EXPECT_NEAR(19.5, window.entries[block].twoThetaCalc, 0.1);
    EXPECT_NEAR(-21.5, window.entries[block].twoThetaObs, 0.1);
    const CRect box = window.entries[block].blockRect;
    ASSERT_FALSE(box.IsRectEmpty());
    EXPECT_EQ(IDC_ASSIGN_SPLIT_BLOCK, CursorOver(box.CenterPoint()));
    // Press and release at the same point make the click that splits the block.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, box.CenterPoint());
    Mouse(WM_LBUTTONUP, 0, box.CenterPoint());
    EXPECT_EQ((std::vector<UINT>{ASSIGN_MERGED, ASSIGN_SPLIT}), parent.codes);
    EXPECT_EQ(3, parent.records.back().index);
    ExpectEntries(Original(), window);
    // A click into the assignment area off every handle does nothing.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(window.XOf(35), window.assignmentRect.CenterPoint().y));
    Mouse(WM_LBUTTONUP, 0, CPoint(window.XOf(35), window.assignmentRect.CenterPoint().y));
    // At 35 degrees the click falls between the calculated peak at 30 and the observed one at 40.
    // The count must stay at the two notifications of the merge and the split.
    EXPECT_EQ(-1, window.dragSource);
    EXPECT_EQ(2u, parent.codes.size());
}

TEST_F(AssignPeaksWndTest, TheMarkersAreDroppedWhereTheyAreLetGoAndNotReordered)
{
    window.SetData(assignment, &observed, &calculated, 8, 30);
    window.Repaint();
    ASSERT_FALSE(window.lowerHandle.IsRectEmpty());
    EXPECT_EQ(IDC_ASSIGN_MARKER, CursorOver(window.lowerHandle.CenterPoint()));
    // The lower marker past the upper one.
    const int y = window.lowerHandle.CenterPoint().y;
    // The lower marker goes from 8 to 40, beyond the upper one at 30. The two values are neither
    // exchanged nor limited by each other: selectedMin is then the larger.
    Drag(window.lowerHandle.CenterPoint(), CPoint(window.XOf(40), y));
    ASSERT_EQ(std::vector<UINT>{ASSIGN_LOWER_DROPPED}, parent.codes);
    EXPECT_NEAR(40, window.selectedMin, 0.1);
    EXPECT_FLOAT_EQ(window.selectedMin, parent.records.back().value);
    // A marker's notification carries its angle in value; index has no entry to name and stays 0.
    EXPECT_EQ(0, parent.records.back().index);
    EXPECT_FLOAT_EQ(30, window.selectedMax);
    // The upper marker beyond the plot stops at the data's end.
    Drag(window.upperHandle.CenterPoint(), CPoint(window.plotRect.right + 40, y));
    EXPECT_EQ(ASSIGN_UPPER_DROPPED, parent.codes.back());
    EXPECT_FLOAT_EQ(45, window.selectedMax);
    EXPECT_FLOAT_EQ(45, parent.records.back().value);
    EXPECT_EQ(0, window.lowerDrag + window.upperDrag);

    // Out of the displayed window a marker has no handle.
    window.viewMin = 20;
    window.viewMax = 35;
    window.Repaint();
    EXPECT_TRUE(window.lowerHandle.IsRectEmpty());
    EXPECT_TRUE(window.upperHandle.IsRectEmpty());
}

TEST_F(AssignPeaksWndTest, ZoomModeShowsTheBandsRangeAndTrackModeShiftsAndWidensTheWindow)
{
    window.editMode = CAssignPeaksWnd::ZoomMode;
    EXPECT_EQ(IDC_ASSIGN_ZOOM, CursorOver(window.plotRect.CenterPoint()));
    const int y = window.plotRect.top + 20;
    const int x0 = window.XOf(15), x1 = window.XOf(25);
    // The full window of 40 degrees spread over the plot's width gives the size of one pixel in
    // degrees, the measure for how exactly a band can be placed.
    const double perPixel = 40.0 / window.plotRect.Width();
    // Only the horizontal extent counts for the zoom; the 40 pixels downwards leave the angles
    // alone.
    Drag(CPoint(x0, y), CPoint(x1, y + 40));
    EXPECT_NEAR(15, window.viewMin, perPixel);
    EXPECT_NEAR(25, window.viewMax, 2 * perPixel);
    // Zooming is the diagram's own affair: the parent gets no notification.
    EXPECT_TRUE(parent.codes.empty());
    // With the right button held no band starts.
    const float before = window.viewMin;
    // Press and release are 150 pixels apart, enough for a band, so an unchanged window shows that
    // the press was ignored.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, CPoint(x0 + 50, y));
    Mouse(WM_LBUTTONUP, 0, CPoint(x0 + 200, y));
    EXPECT_FLOAT_EQ(before, window.viewMin);

    window.editMode = CAssignPeaksWnd::TrackMode;
    EXPECT_EQ(IDC_ASSIGN_TRACK, CursorOver(window.plotRect.CenterPoint()));
    const float width = window.viewMax - window.viewMin;
    const CPoint start = window.plotRect.CenterPoint();
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, start);
    // Read without a further mouse move: the press itself must have changed the cursor.
    EXPECT_EQ(IDC_ASSIGN_TRACKING, GetCursor()->id);
    // To the right: the content follows the pointer, so the window moves to lower angles.
    const double shift = 50.0 * width / window.plotRect.Width();
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, CPoint(start.x + 50, start.y));
    EXPECT_NEAR(window.viewMin, before - shift, 1e-3);
    EXPECT_NEAR(width, window.viewMax - window.viewMin, 1e-3);
    // Down by 10 pixels widens it by about a tenth.
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, CPoint(start.x + 50, start.y + 10));
    // Both offsets count from the point of the press, so this move still holds the 50 pixels to
    // the right and adds the widening.
    EXPECT_NEAR(width * 1.1, window.viewMax - window.viewMin, width * 0.01);
    // Far to the right the window stops at the data's lower end.
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, CPoint(start.x + 3000, start.y + 10));
    EXPECT_FLOAT_EQ(window.fullMin, window.viewMin);
    Mouse(WM_LBUTTONUP, 0, CPoint(start.x + 3000, start.y + 10));
    EXPECT_EQ(0, window.tracking);
    EXPECT_TRUE(parent.codes.empty());
}

// Paints into a device context that records the calls together with the pen, brush, font and text
// state they were made with. The tests filter that list by call name or by colour and compare it
// with the rectangles that the same Paint left in the window.
class PaintedDiagram : public AssignPeaksWndTest {
protected:
    // The context has the window's size of 800 by 300. Paint also renews plotRect and the entries'
    // handles, so a test must read these after this call and not before.
    std::vector<DCCall> Paint(float viewMin, float viewMax, int technology = DT_RASDISPLAY)
    {
        window.viewMin = viewMin;
        window.viewMax = viewMax;
        CRecordingDC dc(800, 300);
        dc.SetTechnology(technology);
        window.Paint(&dc);
        return dc.Calls();
    }
    // Keeps the order of drawing, so that index 0 is the first call of its kind.
    static std::vector<DCCall> Named(const std::vector<DCCall>& calls, const char* name)
    {
        std::vector<DCCall> named;
        for (const DCCall& c : calls)
            if (c.call == name)
                named.push_back(c);
        return named;
    }
    // The lines (MoveTo then LineTo) drawn with a pen of the colour.
    static std::vector<std::pair<CPoint, CPoint>> LinesOf(const std::vector<DCCall>& calls, COLORREF colour)
    {
        std::vector<std::pair<CPoint, CPoint>> lines;
        // Holds the last MoveTo and is not advanced by a LineTo, so the helper fits lines that are
        // drawn one by one with a MoveTo of their own. Lines with a null pen or another raster
        // operation than R2_COPYPEN are left out.
        CPoint from;
        for (const DCCall& c : calls) {
            if (c.call == "MoveTo")
                from = CPoint(c.args[0], c.args[1]);
            else if (c.call == "LineTo" && c.state.logPen.lopnColor == colour && c.state.logPen.lopnStyle != PS_NULL &&
                     c.state.rop2 == R2_COPYPEN)
                lines.emplace_back(from, CPoint(c.args[0], c.args[1]));
        }
        return lines;
    }
};

TEST_F(PaintedDiagram, TheDiagramIsFramedShadedAndDrawnInItsColoursInsideThePlot)
{
    window.selectedMin = 8;
    window.selectedMax = 30;
    // Replaces the pairs at 20 and 21 by one block, so that the picture contains a hatched box
    // besides the ordinary pairs.
    ASSERT_GE(window.MergeRange(19.5f, 21.5f), 0);
    const std::vector<DCCall> calls = Paint(5, 45);
    const CRect plot = window.plotRect;
    // The text's height of the 7.5-point font is 10 here: the plot lies inside its margins.
    EXPECT_EQ(CRect(26, 28, 794, 286), plot);

    // White ground, then the 3-D frame: dark above and left, light below and right.
    const std::vector<DCCall> fills = Named(calls, "FillSolidRect");
    // At least the ground and the four edges of the frame, which are read by index below.
    ASSERT_GE(fills.size(), 5u);
    // The arguments are left, top, width, height and colour: the bottom edge is {0, 299, 800, 1},
    // a row one pixel high.
    EXPECT_EQ((std::vector<LONG>{0, 0, 800, 300, LONG(RGB(255, 255, 255))}), fills[0].args);
    EXPECT_EQ((std::vector<LONG>{0, 0, 799, 1, LONG(RGB(64, 64, 64))}), fills[1].args);
    EXPECT_EQ((std::vector<LONG>{0, 299, 800, 1, LONG(RGB(224, 224, 224))}), fills[4].args);

    // Every text in 7.5-point Arial.
    const std::vector<DCCall> texts = Named(calls, "TextOut");
    ASSERT_FALSE(texts.empty());
    for (const DCCall& t : texts) {
        EXPECT_STREQ("Arial", t.state.logFont.lfFaceName);
        // 7.5 points at 96 dots per inch are 7.5 * 96 / 72 = 10 pixels; the negative sign asks for
        // the height of the characters, not of the cell.
        EXPECT_EQ(-10, t.state.logFont.lfHeight);
    }

    // Shading outside the range: grey in the band, lighter in the plot, yellow between.
    const auto filled = [&](COLORREF colour) {
        return std::count_if(fills.begin(), fills.end(), [&](const DCCall& c) { return c.args[4] == LONG(colour); });
    };
    // The range from 8 to 30 in a window from 5 to 45 leaves one strip on either side, hence two
    // fills of this colour and a single yellow one.
    EXPECT_EQ(2, filled(RGB(240, 240, 240)));
    EXPECT_EQ(1, filled(RGB(255, 255, 224)));

    // The block: hatched with blue diagonal crosses and no outline, its bars grey.
    const std::vector<DCCall> rectangles = Named(calls, "Rectangle");
    const auto hatched = std::find_if(rectangles.begin(), rectangles.end(), [](const DCCall& c) {
        return c.state.logBrush.lbStyle == BS_HATCHED && c.state.logBrush.lbHatch == HS_DIAGCROSS &&
               c.state.logBrush.lbColor == RGB(0, 0, 255);
    });
    // Must stop the test here, as the iterator is dereferenced below.
    ASSERT_NE(rectangles.end(), hatched);
    EXPECT_EQ(PS_NULL, int(hatched->state.logPen.lopnStyle));
    EXPECT_EQ(window.XOf(19.5), hatched->args[0]);
    EXPECT_EQ(window.assignmentRect.top + 1, hatched->args[1]);

    // Six green marks, a red stick for each observed peak, a blue line for each pair and two
    // for the block's sides.
    EXPECT_EQ(6u, LinesOf(calls, RGB(0, 128, 0)).size());
    // The two range markers share the red of the observed peaks, so seven lines are recorded for
    // five peaks.
    EXPECT_EQ(5u, LinesOf(calls, RGB(255, 0, 0)).size() - 2);  // less the two markers
    // The merge used up the pairs at 20 and 21; those at 10 and 12 remain, and the two sides of
    // the block come on top.
    EXPECT_EQ(2u + 2u, LinesOf(calls, RGB(0, 0, 255)).size());
}

TEST_F(PaintedDiagram, ADataLineNeverLeavesThePlot)
{
    // The pair at 10 crosses the left edge of a window from 10.03 to 12.5.
    const std::vector<DCCall> calls = Paint(10.03f, 12.5f);
    const CRect plot = window.plotRect;
    for (const COLORREF colour : {RGB(0, 128, 0), RGB(0, 0, 255)})
        for (const auto& [from, to] : LinesOf(calls, colour)) {
            for (const CPoint p : {from, to}) {
                EXPECT_GE(p.x, plot.left + 1);
                EXPECT_LT(p.x, plot.right);
                EXPECT_GE(p.y, plot.top);
                EXPECT_LE(p.y, plot.bottom);
            }
        }
    // Its line is cut where it leaves the plot; the pair at 12 stands whole.
    const auto blue = LinesOf(calls, RGB(0, 0, 255));
    ASSERT_EQ(2u, blue.size());
    // A pair's line runs from the observed position to the calculated one, so its first point at
    // 10.05 is inside the window and its second at 10 is the one cut off.
    EXPECT_EQ(window.XOf(10.05), blue[0].first.x);
    EXPECT_EQ(plot.left + 1, blue[0].second.x);
    // The edge at 10.03 is reached after 0.02 of the 0.05 degrees, about 40 percent of the way, so
    // the line has to end well above the bottom of the area.
    EXPECT_LT(blue[0].second.y, window.assignmentRect.bottom);
    EXPECT_EQ(window.XOf(12), blue[1].second.x);
    EXPECT_EQ(window.assignmentRect.bottom, blue[1].second.y);
    // Of the calculated peaks only 12 lies in the window.
    EXPECT_EQ(1u, LinesOf(calls, RGB(0, 128, 0)).size());
    // Peaks out of sight take no drop.
    EXPECT_TRUE(CRect(window.entries[EntryAt(14)].freeCalcRect).IsRectEmpty());
    // A metafile keeps its own ground.
    const std::vector<DCCall> recorded = Paint(5, 45, DT_METAFILE);
    // If white ground were laid here as on a screen, it would be the first fill.
    EXPECT_NE(LONG(RGB(255, 255, 255)), Named(recorded, "FillSolidRect")[0].args[4]);
}

TEST_F(PaintedDiagram, ANarrowWindowIsTickedInTenthsAndLabelledEveryDegree)
{
    struct Case {
        float viewMin, viewMax;
        std::vector<CString> labels;  // each below and above the plot
    };
    // A window of 40 degrees is labelled in steps of ten; one of 4.5 degrees has a label at each
    // whole degree, the last at 14, since 15 lies outside.
    const Case cases[] = {
        {5, 45, {"10", "20", "30", "40"}},
        {10, 14.5f, {"10", "11", "12", "13", "14"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewMax);
        const std::vector<DCCall> calls = Paint(c.viewMin, c.viewMax);
        std::vector<CString> labels;
        // The axis labels are told from the other texts by their alignment, centred and hanging
        // from the top.
        for (const DCCall& t : Named(calls, "TextOut"))
            if (t.state.textAlign == (TA_CENTER | TA_TOP))
                labels.push_back(CString(t.text.c_str()));
        EXPECT_EQ(c.labels, labels);
        // Three ticks a position: 9 tenths between the degrees of the narrow window.
        const auto black = LinesOf(calls, RGB(0, 0, 0));
        // Only vertical lines that start at the plot's lower edge are counted, which takes one of
        // the three ticks at each position.
        const size_t ticks = std::count_if(black.begin(), black.end(), [&](const auto& line) {
            return line.first.y == window.plotRect.bottom && line.first.x == line.second.x;
        });
        // From 10 to 14.5 there are 4.5 * 10 + 1 = 46 ticks, both ends included; from 5 to 45 one
        // for each whole degree, 41.
        const size_t expected =
            c.viewMax - c.viewMin <= 20 ? size_t(std::lround((c.viewMax - c.viewMin) * 10)) + 1 : 41;
        EXPECT_EQ(expected, ticks);
    }
}

TEST_F(AssignPeaksWndTest, TheMovingLineIsInvertedSoThatDrawingItAgainLeavesThePictureAsItWas)
{
    const std::vector<COLORREF> before = Pixels();
    const CRect pair = window.entries[EntryAt(20)].pairRect;
    // The press alone already draws the moving line, so the picture differs before the pointer has
    // moved.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, pair.CenterPoint());
    const std::vector<COLORREF> pressed = Pixels();
    EXPECT_NE(before, pressed);
    // Moved back to where it started: the line drawn to the same place again.
    const CPoint away(window.XOf(35), pair.CenterPoint().y);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, away);
    EXPECT_NE(pressed, Pixels());
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, pair.CenterPoint());
    // Equal only if the line at 35 was removed without a trace and the one at the start drawn
    // exactly as on the press.
    EXPECT_EQ(pressed, Pixels());
    // Let go over no peak: the picture is painted afresh as it was.
    Mouse(WM_LBUTTONUP, 0, away);
    EXPECT_EQ(before, Pixels());
    EXPECT_TRUE(parent.codes.empty());
}

}  // namespace
