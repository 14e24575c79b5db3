#include "splashwnd.h"

#include "platform/ui/guifonts.h"
#include "pelorinapp.h"
#include "versioninfo.h"

#include "model/base/conf.h"
#include "platform/ui/app.h"
#include "platform/ui/bitmaptable.h"
#include "platform/ui/metrics.h"
#include "platform/ui/stringtable.h"

#include <algorithm>
#include <vector>

namespace {

// The version line starts no higher than this, whatever the font.
constexpr int LowestVersionTop = 288;
constexpr int TextMargin = 8;

}  // namespace

BEGIN_MESSAGE_MAP(CSplashWnd, CDialog)
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CSplashWnd::LoadSplashBitmap()
{
    const BitmapResource* resource = FindBitmap(m_bitmapId);
    if (!resource || !resource->pixels || resource->width < 1 || resource->height < 1)
        return FALSE;
    // Rows of blue, green, red and an unused byte.
    std::vector<BYTE> bits(size_t(resource->width) * size_t(resource->height) * 4);
    // A COLORREF holds red in its low byte, while the bitmap wants blue first: 0x00332211 is
    // stored as 33 22 11 00.
    for (size_t i = 0; i < size_t(resource->width) * size_t(resource->height); ++i) {
        const COLORREF c = resource->pixels[i];
        bits[4 * i] = GetBValue(c);
        bits[4 * i + 1] = GetGValue(c);
        bits[4 * i + 2] = GetRValue(c);
    }
    // Frees the picture of an earlier load before the member takes a new one.
    m_bitmap.DeleteObject();
    if (!m_bitmap.CreateBitmap(resource->width, resource->height, 1, 32, bits.data()))
        return FALSE;
    m_bitmapSize = CSize(resource->width, resource->height);
    return TRUE;
}

BOOL CSplashWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    switch (AfxGetApp()->GetProfileInt("Application", "SplashBitmap", 0)) {
    case 1:
        m_bitmapId = IDB_SPLASH_WIDE;
        break;
    case 2:
        m_bitmapId = IDB_SPLASH_LOW;
        break;
    default:
        m_bitmapId = IDB_SPLASH;
        break;
    }
    // Without a picture the window keeps its size and place, and OnPaint draws the text alone.
    if (!LoadSplashBitmap())
        return TRUE;
    // Centred over the main frame (the screen without one).
    CRect over(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd())
        parent->GetWindowRect(&over);
    // Over a frame at left 100 and 1000 wide, a picture 400 wide starts at 100 + 300 = 400. A
    // picture larger than the frame overhangs it equally on both sides.
    MoveWindow(over.left + (over.Width() - m_bitmapSize.cx) / 2, over.top + (over.Height() - m_bitmapSize.cy) / 2,
               m_bitmapSize.cx, m_bitmapSize.cy, FALSE);
    return TRUE;
}

void CSplashWnd::OnPaint()
{
    CDC* dc = GetDC();
    if (!dc)
        return;
    if (m_bitmap.GetSafeHandle()) {
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap* before = memory.SelectObject(&m_bitmap);
        dc->BitBlt(0, 0, m_bitmapSize.cx, m_bitmapSize.cy, &memory, 0, 0, SRCCOPY);
        // The bitmap must leave the memory context before that context is destroyed at the end of
        // the block.
        memory.SelectObject(before);
    }
    CFont regular, bold;
    CreateGuiFont(regular, GuiFontStyle::Regular);
    CreateGuiFont(bold, GuiFontStyle::Bold);
    CFont* before = dc->SelectObject(&regular);
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    const int h = metrics.tmHeight;
    CRect client;
    GetClientRect(&client);

    CString product, version, copyright;
    GetVersionInfo(product, version, copyright);
    const CString versionLine = FormatMessageText("Pelorin Version %1", version.GetString());
    // Ten text lines and 4 pixels above the bottom, but at least 288: with a text height of 16, a
    // client height of 500 gives 336, while 400 would give 236 and so uses 288.
    const int top = std::max(client.bottom - (10 * h + 4), LowestVersionTop);
    CRect line(client.left + TextMargin, top, client.right - TextMargin, top + h);
    dc->SelectObject(&bold);
    dc->DrawText(versionLine, &line, DT_SINGLELINE | DT_NOPREFIX);
    line.OffsetRect(0, h);
    dc->SelectObject(&regular);
    dc->DrawText(copyright, &line, DT_SINGLELINE | DT_NOPREFIX);
    // Puts the original font back before the two local fonts are destroyed on return.
    dc->SelectObject(before);
    ReleaseDC(dc);
}

void CSplashWnd::OnTimer(UINT_PTR)
{
    HideSplash();
}

void CSplashWnd::HideSplash()
{
    // The timer belongs to the window, so it is stopped while the window still exists.
    KillTimer(IDT_SPLASHCLOSE);
    DestroyWindow();
    // The check comes after the window is gone, so the splash does not cover anything it shows.
    if (theConf.Upwell.Automatic)
        if (auto* app = dynamic_cast<CPelorinApp*>(AfxGetApp()))
            app->CheckForUpdate(1);
}
