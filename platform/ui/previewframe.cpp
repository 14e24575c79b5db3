/*
 * Runs the print preview of a view from opening to closing. Open lets the view prepare the run,
 * makes a bitmap context the size of the paper and shows the first page; the commands then go
 * through ShowPage. GetPageImage has the view draw a page once and keeps the bitmap in m_pages,
 * from which OnPaint takes it at each repaint. m_info is shared with the view throughout: its
 * m_nCurPage is the page shown, and for the time of a drawing the page being drawn. OnDestroy ends
 * the run and cuts the links between view and frame.
 */
#include "previewframe.h"

#include "accel.h"
#include "cmdui.h"
#include "document.h"
#include "placement.h"
#include "thread.h"
#include "view.h"
#include "platform/gdi/printerdc.h"

#include <algorithm>
#include <cstdint>
#include <vector>

BEGIN_MESSAGE_MAP(CPreviewFrame, CFrameWnd)
ON_COMMAND(AFX_ID_PREVIEW_NEXT, &CPreviewFrame::OnNextPage)
ON_COMMAND(AFX_ID_PREVIEW_PREV, &CPreviewFrame::OnPrevPage)
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CPreviewFrame::OnPreviewClose)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, &CPreviewFrame::OnUpdateNextPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, &CPreviewFrame::OnUpdatePrevPage)
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The screen's resolution, at which pages are previewed.
constexpr int ScreenDotsPerInch = 96;
// The grey around the page and the margin it leaves.
constexpr COLORREF Surround = RGB(128, 128, 128);
constexpr int Margin = 8;

// Where each of count parts of a length begins, count not above the length (so that no part is
// empty); the last entry is the length.
std::vector<int> Parts(int length, int count)
{
    std::vector<int> starts(size_t(count) + 1);
    // For a length of 10 in 4 parts the starts are 0, 2, 5, 7 and 10, so the parts are 2, 3, 2 and
    // 3 long. The product is taken in 64 bits so that it cannot overflow before the division.
    for (int i = 0; i <= count; ++i)
        starts[size_t(i)] = int(static_cast<long long>(i) * length / count);
    return starts;
}

// The page shrunk to width x height, neither larger than the page's: each pixel the average of
// the page's pixels under it, so that a line thinner than the step between two shown rows or
// columns turns grey instead of falling between them. Words 0x00RRGGBB, top row first.
std::vector<std::uint32_t> ShrinkPage(const BitmapData& page, int width, int height)
{
    const std::vector<int> columns = Parts(page.width, width);
    const std::vector<int> rows = Parts(page.height, height);
    std::vector<std::uint32_t> shrunk(size_t(width) * size_t(height));
    std::vector<std::uint32_t> line(size_t(page.width));
    // Three colour totals for each pixel of one shown row. A total reaches at most 255 times the
    // pixels in a block, which fits 32 bits up to about 16.8 million pixels a block.
    std::vector<std::uint32_t> sums(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        // The totals are reused for each shown row, so they must start from zero or the rows above
        // would be added in.
        std::fill(sums.begin(), sums.end(), 0u);
        for (int row = rows[size_t(y)]; row < rows[size_t(y) + 1]; ++row) {
            page.ReadRow(row, 0, page.width, line.data());
            for (int x = 0; x < width; ++x)
                for (int column = columns[size_t(x)]; column < columns[size_t(x) + 1]; ++column)
                    for (int c = 0; c < 3; ++c)
                        sums[size_t(x) * 3 + size_t(c)] += (line[size_t(column)] >> (8 * c)) & 0xFFu;
        }
        for (int x = 0; x < width; ++x) {
            // Parts leaves no part empty while the shrunk size does not exceed the page's, so the
            // area is at least 1 and the division is defined. A block of 3 x 3 with six white
            // pixels and three black ones gives 1530 / 9 = 170 in each colour.
            const auto area =
                std::uint32_t((rows[size_t(y) + 1] - rows[size_t(y)]) * (columns[size_t(x) + 1] - columns[size_t(x)]));
            std::uint32_t pixel = 0;
            for (int c = 0; c < 3; ++c)
                pixel |= (sums[size_t(x) * 3 + size_t(c)] / area) << (8 * c);
            shrunk[size_t(y) * size_t(width) + size_t(x)] = pixel;
        }
    }
    return shrunk;
}

// The page drawn into the target rectangle: shrunk by averaging, enlarged pixel for pixel.
void PaintPage(CDC* dc, CBitmap* page, const CRect& target)
{
    const BitmapData* pixels = BitmapOf(HBITMAP(*page));
    // Both sides must be smaller for the averaging; a page at its own size or larger takes the
    // StretchBlt path below.
    if (pixels && target.Width() < pixels->width && target.Height() < pixels->height) {
        const std::vector<std::uint32_t> shrunk = ShrinkPage(*pixels, target.Width(), target.Height());
        BITMAPINFO info{};
        info.bmiHeader.biWidth = target.Width();
        // A negative height means that the rows run from the top down, the order in which
        // ShrinkPage returns them.
        info.bmiHeader.biHeight = -target.Height();
        info.bmiHeader.biBitCount = 32;
        dc->StretchDIBits(target.left, target.top, target.Width(), target.Height(), 0, 0, target.Width(),
                          target.Height(), shrunk.data(), &info, DIB_RGB_COLORS, SRCCOPY);
        return;
    }
    BITMAP size{};
    page->GetBitmap(&size);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* before = memory.SelectObject(page);
    dc->StretchBlt(target.left, target.top, target.Width(), target.Height(), &memory, 0, 0, size.bmWidth, size.bmHeight,
                   SRCCOPY);
    // The page is taken out of the context before the context goes, since a bitmap can be selected
    // into just one context at a time.
    memory.SelectObject(before);
}

}  // namespace

CPreviewFrame* CPreviewFrame::Open(CView* view)
{
    if (view->m_pPreview) {
        view->m_pPreview->ActivateFrame();
        return view->m_pPreview;
    }
    // The view prepares a local info first, so that a refusal leaves no frame behind. After the
    // copy into the frame, the view is given the frame's own m_info.
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!view->OnPreparePrinting(&info))
        return nullptr;
    auto* frame = new CPreviewFrame(view);
    frame->m_info = info;
    // The paper as the printer has it, in dots of the screen.
    PrintSetup setup = info.m_setup;
    setup.dotsPerInch = ScreenDotsPerInch;
    // This context serves to be asked for the paper's size; the pages are drawn into the frame's
    // m_dc.
    const CPrinterDC paper(setup, CString());
    frame->m_dc =
        std::make_unique<CBitmapDC>(paper.GetDeviceCaps(HORZRES), paper.GetDeviceCaps(VERTRES), ScreenDotsPerInch);
    const CDocument* document = view->GetDocument();
    const CString title = document ? document->GetTitle() + " - Print Preview" : CString("Print Preview");
    // A frame that cannot be made deletes itself.
    if (!frame->Create(nullptr, title, WS_OVERLAPPEDWINDOW, rectDefault, nullptr))
        return nullptr;
    // Set once the window exists, so a failed Create leaves the view without a preview.
    view->m_pPreview = frame;
    frame->TakeMainWindowKeys();
    frame->m_bar.Create(frame);
    frame->RecalcLayout();
    view->OnBeginPrinting(frame->m_dc.get(), &frame->m_info);
    // ShowPage does nothing for the page that is already current. The info starts at page 1, which
    // is usually the first page too, so without the 0 that page would not be drawn.
    frame->m_info.m_nCurPage = 0;
    frame->ShowPage(frame->m_info.GetMinPage());
    // Over the main window, not in the screen's corner over its menu bar.
    CentreWindowOver(*frame);
    frame->ShowWindow(SW_SHOW);
    return frame;
}

void CPreviewFrame::TakeMainWindowKeys()
{
    // Without a main frame or its table, the preview keeps the accelerator table it has. The main
    // window's table is read, not changed.
    const auto* main = dynamic_cast<const CFrameWnd*>(AfxGetMainWnd());
    if (!main || !main->m_hAccelTable)
        return;
    std::vector<ACCEL> keys;
    for (const ACCEL& entry : main->m_hAccelTable->entries)
        if (entry.cmd == AFX_ID_PREVIEW_NEXT || entry.cmd == AFX_ID_PREVIEW_PREV || entry.cmd == AFX_ID_PREVIEW_CLOSE)
            keys.push_back(entry);
    DestroyAcceleratorTable(m_hAccelTable);
    m_hAccelTable = CreateAcceleratorTable(keys.data(), int(keys.size()));
}

CBitmap* CPreviewFrame::GetPageImage(UINT page)
{
    if (const auto found = m_pages.find(page); found != m_pages.end())
        return found->second.get();
    // Once the view has declined a page, that page and all after it are refused without asking
    // again: if it declined page 4, a request for page 6 ends here.
    if (!m_view || page < m_info.GetMinPage() || page > m_info.GetMaxPage() ||
        (m_pastLastPage && page >= m_pastLastPage))
        return nullptr;
    // The view reads the page to draw from m_nCurPage, so the number is lent to it and put back on
    // both ways out. The shown page changes in ShowPage alone.
    const UINT current = m_info.m_nCurPage;
    m_info.m_nCurPage = page;
    m_view->OnPrepareDC(m_dc.get(), &m_info);
    // The view has cleared the flag in OnPrepareDC to say that there is no such page. The flag is
    // set again because the same info serves the next request, which would otherwise be declined
    // as well.
    if (!m_info.m_bContinuePrinting) {
        m_pastLastPage = page;
        m_info.m_nCurPage = current;
        m_info.m_bContinuePrinting = TRUE;
        return nullptr;
    }
    auto image = std::make_unique<CBitmap>();
    const int width = m_dc->GetDeviceCaps(HORZRES);
    const int height = m_dc->GetDeviceCaps(VERTRES);
    image->CreateBitmap(width, height, 1, 32, nullptr);
    CBitmap* before = m_dc->SelectObject(image.get());
    // The first selection yields the bitmap the context was made with. It is selected again after
    // each drawing, which leaves the page free to be selected by PaintPage.
    if (!m_paperBitmap)
        m_paperBitmap = before;
    // A bitmap created without initial bits has undefined contents, so the paper is painted before
    // the view draws.
    m_dc->FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    m_info.m_rectDraw.SetRect(0, 0, width, height);
    // The conversion uses the mapping OnPrepareDC has set up, so it has to come after that call.
    m_dc->DPtoLP(&m_info.m_rectDraw);
    m_view->OnPrint(m_dc.get(), &m_info);
    m_dc->SelectObject(m_paperBitmap);
    m_info.m_nCurPage = current;
    // The map owns the image. Adding further pages does not move it, so the pointer stays good as
    // long as the entry does.
    return m_pages.emplace(page, std::move(image)).first->second.get();
}

void CPreviewFrame::ShowPage(UINT page)
{
    // The page is drawn here, before it becomes current; if the view does not have it, the page
    // shown stays as it is.
    if (page == m_info.m_nCurPage || !GetPageImage(page))
        return;
    m_info.m_nCurPage = page;
    m_bar.OnUpdateCmdUI(this, TRUE);
    Invalidate(TRUE);
}

void CPreviewFrame::OnNextPage()
{
    // No upper limit is tested here, since GetPageImage refuses a page past the end.
    ShowPage(m_info.m_nCurPage + 1);
}

void CPreviewFrame::OnPrevPage()
{
    // Page numbers are unsigned, so the test comes before the subtraction, which would wrap round
    // from 0.
    if (m_info.m_nCurPage > m_info.GetMinPage())
        ShowPage(m_info.m_nCurPage - 1);
}

void CPreviewFrame::OnPreviewClose()
{
    DestroyWindow();
}

void CPreviewFrame::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    const UINT next = m_info.m_nCurPage + 1;
    // While the view has declined no page, the command stays enabled up to the maximum. After it
    // has declined page 4, page 2 still has a next page and page 3 has none.
    pCmdUI->Enable(next <= m_info.GetMaxPage() && (!m_pastLastPage || next < m_pastLastPage));
}

void CPreviewFrame::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_info.m_nCurPage > m_info.GetMinPage());
}

void CPreviewFrame::OnPaint()
{
    CDC* dc = GetDC();
    if (!dc)
        return;
    CRect client;
    GetClientRect(&client);
    client.top += CPreviewBar::Height;
    dc->FillSolidRect(&client, Surround);
    CBitmap* page = GetPageImage(m_info.m_nCurPage);
    BITMAP size{};
    // The client area must exceed both margins, or the scale would be zero or negative.
    if (page && page->GetBitmap(&size) && client.Width() > 2 * Margin && client.Height() > 2 * Margin) {
        // The whole page, as large as fits, in the middle.
        const double scale = std::min(double(client.Width() - 2 * Margin) / size.bmWidth,
                                      double(client.Height() - 2 * Margin) / size.bmHeight);
        // With 816 x 616 below the bar and a page of 800 x 1200, the scale is min(1, 0.5), so the
        // page is shown at 400 x 600, starting 208 from the left. At least one pixel is kept each
        // way, however small the window.
        const int width = std::max(1, int(size.bmWidth * scale));
        const int height = std::max(1, int(size.bmHeight * scale));
        PaintPage(dc, page,
                  CRect(CPoint(client.left + (client.Width() - width) / 2, client.top + (client.Height() - height) / 2),
                        CSize(width, height)));
    }
    ReleaseDC(dc);
}

void CPreviewFrame::OnDestroy()
{
    if (m_view) {
        // The view ends its run while the context still exists. Clearing m_pPreview lets the next
        // Open build a new frame, and clearing m_view keeps GetPageImage from calling the view
        // again.
        m_view->OnEndPrinting(m_dc.get(), &m_info);
        m_view->m_pPreview = nullptr;
        m_view = nullptr;
    }
    CFrameWnd::OnDestroy();
}
