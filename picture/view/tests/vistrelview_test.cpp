#include "viewfixture.h"

#include "platform/gdi/memdc.h"
#include "platform/ui/bitmaptable.h"
#include "platform/ui/printinfo.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <tuple>

using namespace viewtest;

// Mesa keeps a framebuffer for each kind of buffer a context was made current on, and fontconfig
// its configuration, until the process ends; the leak checker of sanitized builds is told so (this
// definition takes the place of the drawing layer's, which names fontconfig alone).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libOSMesa.so\nleak:libfontconfig.so\n";
}

TEST(PaintRoad, TheRoadFollowsPageViewBufferingRenderingAndColourDepth)
{
    struct Case {
        int pageView, doubleBuffering, rendered, bits;
        PaintRoad road;
    };
    for (const Case& c : {Case{1, 1, 1, 24, PaintRoad::PageView}, Case{1, 0, 0, 8, PaintRoad::PageView},
                          Case{0, 0, 0, 24, PaintRoad::Straight}, Case{0, 0, 1, 24, PaintRoad::Straight},
                          Case{0, 1, 1, 8, PaintRoad::Straight}, Case{0, 1, 0, 8, PaintRoad::BufferedGdi},
                          Case{0, 1, 0, 24, PaintRoad::BufferedGdi}, Case{0, 1, 1, 24, PaintRoad::RenderedBuffered},
                          Case{0, 1, 1, 32, PaintRoad::RenderedBuffered}})
        EXPECT_EQ(c.road, ChoosePaintRoad(c.pageView, c.doubleBuffering, c.rendered, c.bits))
            << c.pageView << c.doubleBuffering << c.rendered << " " << c.bits;
}

TEST(PrintBandsAndPaper, BandsStayWithinTheLimitAndPapersTurnWithTheOrientation)
{
    // The preview's reduction: a quarter of a printer's resolution, none at the screen's.
    for (const auto& [page, screen, reduction] : {std::tuple{600, 96, 4}, std::tuple{1200, 96, 4},
                                                  std::tuple{300, 96, 3}, std::tuple{96, 96, 1}, std::tuple{72, 96, 1}})
        EXPECT_EQ(reduction, PreviewReduction(page, screen)) << page;

    const PrintBands big = ComputePrintBands(4000, 6000, 24, 8192);
    EXPECT_EQ(9, big.count);
    EXPECT_EQ(667, big.bandHeight);
    EXPECT_EQ(1, ComputePrintBands(4000, 6000, 24, 0).count);
    // At least 1 MB per band, whatever the limit says.
    EXPECT_EQ(3, ComputePrintBands(1000, 1000, 24, 1).count);
    EXPECT_EQ(1, ComputePrintBands(100, 100, 24, 1).count);

    struct Case {
        int paper, orientation, width, height;
    };
    for (const Case& c : {Case{1, 2, 2794, 2159}, Case{1, 1, 2159, 2794}, Case{5, 0, 2159, 3556},
                          Case{26, 2, 11176, 8636}, Case{9, 1, 2100, 2970}, Case{9, 2, 2970, 2100}}) {
        int w = 0, h = 0;
        PaperSizeTenthsMm(c.paper, c.orientation, w, h);
        EXPECT_EQ(c.width, w) << c.paper;
        EXPECT_EQ(c.height, h) << c.paper;
    }
}

TEST_F(ViewTest, TheRenderedRoadFillsItsDibWithTheSodiumColourAndReusesIt)
{
    theConf.Display.DoubleBuffering = 1;
    doc->m_structure.displayData.rendered = 1;
    CDC* dc = Paint();
    EXPECT_EQ(PaintRoad::RenderedBuffered, view->LastRoad());
    ASSERT_NE(nullptr, view->DibSection());
    EXPECT_EQ(320, view->DibHeader().biWidth);
    EXPECT_EQ(240, view->DibHeader().biHeight);
    const POINT front = FrontSodium();
    EXPECT_EQ(Sodium, dc->GetPixel(front.x, front.y));
    EXPECT_EQ(Background, dc->GetPixel(2, 2));
    // The DIB's own bits: bottom-up rows.
    const BITMAPINFOHEADER& h = view->DibHeader();
    const int bytes = h.biBitCount / 8;
    const BYTE* p =
        view->DibBits() + (h.biHeight - 1 - front.y) * DibRowBytes(h.biWidth, h.biBitCount) + front.x * bytes;
    EXPECT_EQ(Sodium, RGB(p[2], p[1], p[0]));

    // A paint without change only copies the cached picture: a change nobody was told of
    // does not show, a hint makes the picture dirty and it shows.
    const HBITMAP first = view->DibSection();
    doc->m_structure.displayData.backgroundColour = RGB(200, 0, 0);
    Paint();
    EXPECT_EQ(first, view->DibSection());
    EXPECT_EQ(Background, dc->GetPixel(2, 2));
    view->OnUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(1, view->m_pictureDirty);
    Paint();
    EXPECT_EQ(RGB(200, 0, 0), dc->GetPixel(2, 2));
    // Hints of selection frames leave the picture alone.
    view->OnUpdate(nullptr, 4, nullptr);
    EXPECT_EQ(0, view->m_pictureDirty);
    view->ReleaseDC(dc);
}

TEST_F(ViewTest, TheBufferedRoadDrawsItsCacheOnceAndCopiesItAfterwards)
{
    theConf.Display.DoubleBuffering = 1;
    doc->m_structure.displayData.rendered = 0;
    CDC* dc = Paint();
    EXPECT_EQ(PaintRoad::BufferedGdi, view->LastRoad());
    const POINT front = FrontSodium();
    EXPECT_EQ(Sodium, dc->GetPixel(front.x, front.y));
    EXPECT_EQ(Background, dc->GetPixel(2, 2));
    doc->m_structure.displayData.backgroundColour = RGB(200, 0, 0);
    Paint();
    EXPECT_EQ(Background, dc->GetPixel(2, 2));
    view->OnUpdate(nullptr, 0x100005, nullptr);
    Paint();
    EXPECT_EQ(RGB(200, 0, 0), dc->GetPixel(2, 2));
    view->ReleaseDC(dc);
}

TEST_F(ViewTest, AutomaticAdjustmentKeepsTheStoredFitAndAFailedFitIsReported)
{
    CDisplayData& d = doc->m_structure.displayData;
    theConf.Display.AutoAdjust = 1;
    for (int paint = 0; paint < 3; ++paint)
        view->ReleaseDC(Paint());
    EXPECT_FLOAT_EQ(0.5f, d.enlargement);
    EXPECT_FLOAT_EQ(0.0f, d.shift[0]);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());

    theConf.Display.AutoAdjust = 0;
    view->m_adjustOnce = 1;
    view->ReleaseDC(Paint());
    EXPECT_EQ(0, view->m_adjustOnce);
    EXPECT_NE(0.5f, d.enlargement);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());

    // Hide every atom: nothing is left to fit.
    view->m_options.hideAtoms = 1;
    for (INT_PTR i = FirstRealAtom; i < doc->m_structure.atoms.atoms.GetSize(); ++i)
        doc->m_structure.atoms.atoms[i].flags |= AtomHidden;
    view->m_adjustOnce = 1;
    view->ReleaseDC(Paint());
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ("Cannot adjust structure!\r(Not enough atoms.)", HeadlessPrompt().Messages()[0].text);
    view->ReleaseDC(Paint());
    EXPECT_EQ(1u, HeadlessPrompt().Messages().size());
}

TEST_F(ViewTest, StatusIconsStandLeftToRightForWhatApplies)
{
    CRect client;
    view->GetClientRect(&client);
    CDC* dc = view->GetDC();
    view->m_options.hideUserTexts = 0;
    EXPECT_EQ(0, view->DrawStatusIcons(dc));
    view->m_options.hideBonds = 1;
    view->m_pictureIncomplete = 1;
    EXPECT_EQ(2, view->DrawStatusIcons(dc));
    EXPECT_TRUE(view->m_iconRects[0].IsRectEmpty());
    EXPECT_TRUE(view->m_iconRects[1].IsRectEmpty());
    EXPECT_EQ(CRect(4, client.bottom - 28, 36, client.bottom - 4), view->m_iconRects[2]);
    EXPECT_EQ(CRect(40, client.bottom - 28, 72, client.bottom - 4), view->m_iconRects[3]);
    view->ReleaseDC(dc);
}

TEST_F(ViewTest, TheStatusIconsArePicturesOfTheResources)
{
    resources::InstallPictureTables();
    view->m_options.hideBonds = 1;
    view->m_pictureIncomplete = 1;
    CDC* dc = view->GetDC();
    ASSERT_EQ(2, view->DrawStatusIcons(dc));
    for (const int i : {2, 3}) {
        const BitmapResource* icon = FindBitmap(IDB_STATUS_FILTER + UINT(i));
        ASSERT_NE(nullptr, icon);
        ASSERT_EQ(32, icon->width);
        ASSERT_EQ(24, icon->height);
        const CRect& r = view->m_iconRects[i];
        int mismatches = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
                mismatches += dc->GetPixel(r.left + x, r.top + y) != icon->pixels[y * 32 + x];
        EXPECT_EQ(0, mismatches) << i;
    }
    // The warning triangle is yellow with a black mark; the struck-through eye has a blue pupil
    // and a red stroke.
    const CRect& warning = view->m_iconRects[2];
    EXPECT_EQ(RGB(255, 208, 0), dc->GetPixel(warning.left + 10, warning.top + 15));
    EXPECT_EQ(RGB(0, 0, 0), dc->GetPixel(warning.left + 16, warning.top + 10));
    const CRect& hidden = view->m_iconRects[3];
    EXPECT_EQ(RGB(0, 64, 192), dc->GetPixel(hidden.left + 12, hidden.top + 9));
    EXPECT_EQ(RGB(208, 0, 0), dc->GetPixel(hidden.left + 17, hidden.top + 9));
    view->ReleaseDC(dc);
    // The four pictures differ from one another.
    for (UINT a = IDB_STATUS_FILTER; a <= IDB_STATUS_HIDDEN; ++a)
        for (UINT b = a + 1; b <= IDB_STATUS_HIDDEN; ++b)
            EXPECT_FALSE(std::equal(FindBitmap(a)->pixels, FindBitmap(a)->pixels + 32 * 24, FindBitmap(b)->pixels))
                << a << " " << b;
    InstallBitmapTable({});
}

TEST_F(ViewTest, PageViewDrawsThePrintersPageOnTheWorkspace)
{
    int w = 0, h = 0;
    ASSERT_TRUE(view->GetPrinterPageSize(w, h));
    EXPECT_EQ(2100, w);
    EXPECT_EQ(2970, h);
    view->m_pageView = 1;
    doc->m_structure.displayData.rendered = 1;
    CDC* dc = Paint();
    EXPECT_EQ(PaintRoad::PageView, view->LastRoad());
    // An A4 page fitted into 320 x 240 less 8: 164 x 232, centred.
    const CRect& page = view->m_pictureRect;
    EXPECT_EQ(232, page.Height());
    EXPECT_EQ(164, page.Width());
    EXPECT_EQ((320 - page.Width()) / 2, page.left);
    EXPECT_EQ(RGB(128, 128, 128), dc->GetPixel(2, 2));
    EXPECT_NE(RGB(128, 128, 128), dc->GetPixel(160, 120));
    EXPECT_FLOAT_EQ(96 / 2.54f * 232.0f / 1123.0f, view->m_scale[1]);
    view->ReleaseDC(dc);
}

TEST_F(ViewTest, TheViewsCommandsChangeItsSwitchesAndAskForARedraw)
{
    m_app->m_pMainWnd = m_frame;
    view->m_pictureDirty = 0;
    view->SendMessage(WM_COMMAND, ID_REDRAW_PICTURE);
    EXPECT_EQ(0, view->m_pictureDirty);  // drawn again at once
    const int grid = view->m_options.gridShown;
    view->SendMessage(WM_COMMAND, ID_VIEW_GRID);
    EXPECT_EQ(!grid, view->m_options.gridShown);
    EXPECT_EQ(view->m_options.gridShown, theConf.Display.Grid.On);
    view->m_options.hideBonds = 1;
    view->SendMessage(WM_COMMAND, ID_VIEW_SHOW_ALL);
    EXPECT_EQ(0, view->m_options.hideBonds);
    EXPECT_EQ(!grid, view->m_options.gridShown);
    EXPECT_TRUE(view->CanAdjust());
    view->SendMessage(WM_COMMAND, ID_VIEW_ADJUST);
    EXPECT_EQ(1, view->m_adjustOnce);
    EXPECT_TRUE(doc->IsModified());
    MSG msg;
    int redraws = 0;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        redraws += msg.message == WM_COMMAND && msg.wParam == ID_REDRAW_PICTURE;
    EXPECT_EQ(2, redraws);
    // Without atoms to fit there is nothing to adjust.
    for (INT_PTR i = FirstRealAtom; i < doc->m_structure.atoms.atoms.GetSize(); ++i)
        doc->m_structure.atoms.atoms[i].flags |= AtomHidden;
    view->m_options.hideCellEdges = 1;
    EXPECT_FALSE(view->CanAdjust());
}

TEST_F(ViewTest, AdjustingTakesAnUndoStepAndTheParameterEditorStartsOnTheSelectedAtomsSite)
{
    CDisplayData& d = doc->m_structure.displayData;
    for (const UINT command : {ID_VIEW_ADJUST, ID_VIEW_CENTER_ADJUST}) {
        d.rotationCentre[0] = 1.5f;
        d.enlargement = 0.25f;
        const int steps = doc->GetUndoCount();
        view->SendMessage(WM_COMMAND, command);
        EXPECT_EQ(steps + 1, doc->GetUndoCount()) << command;
        d.enlargement = 2;  // as a fit would leave it
        view->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        EXPECT_FLOAT_EQ(0.25f, d.enlargement) << command;
        EXPECT_FLOAT_EQ(1.5f, d.rotationCentre[0]) << command;
    }
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }

    CStructure& s = doc->m_structure;
    int chlorine = -1;
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize() && chlorine < 0; ++i)
        if (s.atoms.atoms[i].code.parmIndex == 1)
            chlorine = int(i);
    ASSERT_GE(chlorine, 0);
    // Two atoms selected: the row stays.
    s.SelectObject(CObjectInfo(ObjectAtom, chlorine), 1);
    s.SelectObject(CObjectInfo(ObjectAtom, FirstRealAtom), 1);
    view->SendMessage(WM_COMMAND, ID_EDIT_ATOM_PARAMETERS);
    EXPECT_EQ(-1, doc->m_currentParameter);
    s.ClearSelection();
    s.SelectObject(CObjectInfo(ObjectAtom, chlorine), 1);
    view->SendMessage(WM_COMMAND, ID_EDIT_ATOM_PARAMETERS);
    EXPECT_EQ(1, doc->m_currentParameter);
    int editors = 0;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        editors += msg.message == WM_COMMAND && msg.wParam == ID_ATOMIC_PARAMETERS;
    EXPECT_EQ(2, editors);
}

// The view keeps one rendering context for the window and one for the bitmaps it renders into,
// and deletes both when it closes.
TEST_F(ViewTest, TheViewLeavesNoRenderingContextBehind)
{
    const int before = CountRenderingContexts();
    doc->m_structure.displayData.rendered = 1;
    for (const int buffering : {0, 1}) {
        theConf.Display.DoubleBuffering = buffering;
        view->m_pictureDirty = 1;
        view->ReleaseDC(Paint());
    }
    const HGLRC bitmaps = view->BitmapGlContext();
    EXPECT_NE(nullptr, bitmaps);
    view->m_pageView = 1;
    view->ReleaseDC(Paint());
    // The window's own and the one of the bitmaps, which the page view rendered with again.
    EXPECT_EQ(before + 2, CountRenderingContexts());
    EXPECT_EQ(bitmaps, view->BitmapGlContext());
    m_app->CloseAllDocuments(TRUE);
    EXPECT_EQ(before, CountRenderingContexts());
}

// The preview draws its pages at the screen's resolution: the rendered picture is not made
// coarser still, lest the texts of its legend shrink to nothing.
TEST_F(ViewTest, ThePreviewOfAScreenResolutionPageShowsTheLegendsNames)
{
    CStructure& s = doc->m_structure;
    s.displayData.legendShown = 1;
    s.legend.thickness = 0;  // no frame: the names are the only black on the page
    view->m_options.hideAtoms = view->m_options.hideBonds = view->m_options.hideCellEdges = 1;
    constexpr int Width = 794, Height = 1123;  // A4 at 96 dots per inch
    for (const int rendered : {0, 1}) {
        s.displayData.rendered = rendered;
        CBitmapDC page(Width, Height, 96);
        CBitmap image;
        ASSERT_TRUE(image.CreateBitmap(Width, Height, 1, 32, nullptr));
        CBitmap* before = page.SelectObject(&image);
        page.FillSolidRect(0, 0, Width, Height, RGB(255, 255, 255));
        CPrintInfo info;
        info.m_bPreview = TRUE;
        info.m_rectDraw.SetRect(0, 0, Width, Height);
        view->OnPrint(&page, &info);
        int black = 0;
        for (int y = Height * 3 / 4; y < Height; ++y)
            for (int x = Width * 3 / 4; x < Width; ++x) {
                const COLORREF c = page.GetPixel(x, y);
                black += GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80;
            }
        // Two names of about 15 pixels' height.
        EXPECT_GT(black, 40) << "rendered " << rendered;
        page.SelectObject(before);
    }
}
