/*
 * Prints the picture and its preview, and supplies the paper size and the page setup. A rendered
 * picture goes through a memory bitmap: in horizontal bands for the printer, to bound the memory
 * used, or as one reduced bitmap stretched over the page for the preview. Other pictures are
 * painted directly onto the target device context. OnPrint overwrites m_pictureRect with the
 * page's drawing rectangle, so the print and preview commands call Redraw afterwards.
 */
#include "vistrelview.h"

#include "picture/draw/picturepainter.h"
#include "picture/draw/picturerenderer.h"

#include "model/base/conf.h"
#include "model/structure.h"

#include "platform/gdi/memdc.h"
#include "platform/ui/app.h"
#include "platform/ui/frame.h"
#include "platform/ui/printdialog.h"
#include "platform/ui/progress.h"

#include <algorithm>

// A paper code outside the table keeps the default of 2100 by 2970. The sides are swapped only if
// they contradict the orientation: code 1 in landscape turns 2159 by 2794 into 2794 by 2159.
void PaperSizeTenthsMm(int paper, int orientation, int& width, int& height)
{
    struct Paper {
        int code, width, height;
    };
    static constexpr Paper papers[] = {{1, 2159, 2794},  {5, 2159, 3556},  {19, 984, 2254},  {20, 1047, 2413},
                                       {21, 1143, 2635}, {22, 1206, 2794}, {23, 1270, 2921}, {24, 4318, 5588},
                                       {25, 5588, 8636}, {26, 8636, 11176}};
    width = 2100;
    height = 2970;
    for (const Paper& p : papers)
        if (p.code == paper) {
            width = p.width;
            height = p.height;
        }
    if ((orientation == DMORIENT_PORTRAIT && width > height) || (orientation == DMORIENT_LANDSCAPE && width < height))
        std::swap(width, height);
}

// Splits the picture so that a band stays near the memory limit, which is never taken below 1 MB;
// a limit of 0 means one band. With rows of 14400 bytes, a height of 6600 and 32768 KB, the
// 95040000 bytes need 3 bands of 2200 rows. The band height is rounded up, so the bands together
// can exceed the picture but not fall short of it.
PrintBands ComputePrintBands(int width, int height, int bitsPerPixel, int maxKilobytes)
{
    const long long row = DibRowBytes(width, bitsPerPixel);
    int count = 1;
    if (maxKilobytes != 0)
        count = int((row * height - 1) / std::max(static_cast<long long>(maxKilobytes) * 1024, 1048576LL) + 1);
    count = std::max(count, 1);
    return {count, (height + count - 1) / count};
}

// Whole-number reduction between 1 and 4: 300 dots against 96 gives 3, 600 against 96 would give 6
// and is held at 4. The inner max prevents a division by zero.
int PreviewReduction(int pageDotsPerInch, int screenDotsPerInch)
{
    return std::clamp(pageDotsPerInch / std::max(screenDotsPerInch, 1), 1, 4);
}

BOOL CVistrelView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

BOOL CVistrelView::GetPrinterPageSize(int& width, int& height)
{
    CPrintInfo info;
    // As a preview, the preparation takes the default printer without showing the print dialog. On
    // failure, width and height stay untouched.
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return FALSE;
    PaperSizeTenthsMm(info.m_setup.paperSize, info.m_setup.orientation, width, height);
    return TRUE;
}

void CVistrelView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CStructure* s = Structure();
    if (!s)
        return;
    CDisplayData& display = s->displayData;
    m_pictureRect = pInfo->m_rectDraw;
    const int adjust = m_adjustOnce || theConf.Display.AutoAdjust;
    // Device dots per centimetre; a device reporting less than 1 in either direction falls back to
    // 1 for both.
    float scale[2] = {pDC->GetDeviceCaps(LOGPIXELSX) / 2.54f, pDC->GetDeviceCaps(LOGPIXELSY) / 2.54f};
    if (scale[0] < 1 || scale[1] < 1)
        scale[0] = scale[1] = 1.0f;
    AfxGetApp()->BeginWaitCursor();
    const int white = display.blackOnWhite || theConf.Display.PrinterBlackOnWhite;
    const bool preview = pInfo->m_bPreview != FALSE;
    int result = 1;
    int fitResult = 1;
    if (display.rendered) {
        CDC memory;
        memory.CreateCompatibleDC(m_windowDC);
        const int bits = memory.GetDeviceCaps(PLANES) * memory.GetDeviceCaps(BITSPIXEL);
        int width = pInfo->m_rectDraw.Width(), height = pInfo->m_rectDraw.Height();
        PrintBands bands{1, height};
        if (preview) {
            const int reduction = PreviewReduction(pDC->GetDeviceCaps(LOGPIXELSX), memory.GetDeviceCaps(LOGPIXELSX));
            width /= reduction;
            height /= reduction;
            // The scale shrinks with the bitmap, so the picture keeps its proportion to the page
            // when stretched back.
            scale[0] /= float(reduction);
            scale[1] /= float(reduction);
            bands = {1, height};
        } else {
            bands = ComputePrintBands(width, height, bits, theConf.Display.PrinterMaxDibSize);
        }
        // A result of 0, reported below as a user break, ends the loop before the next band.
        for (int i = 0; i < bands.count && result; ++i) {
            BITMAPINFO info{};
            info.bmiHeader.biWidth = std::max(width, 1);
            info.bmiHeader.biHeight = std::max(bands.bandHeight, 1);
            info.bmiHeader.biBitCount = WORD(bits);
            void* pixels = nullptr;
            CBitmap band;
            band.Attach(CreateDIBSection(&memory, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
            if (!pixels)
                break;
            CBitmap* old = memory.SelectObject(&band);
            if (!preview) {
                CurrentProgress().BeginProgress(-1);
                CString text;
                text.Format("Printing band %d of %d...", i + 1, bands.count);
                ShowStatus(text);
            }
            if (adjust)
                PaintGdi(pDC, CRect(0, 0, width, height), scale, white, adjust, fitResult, nullptr);
            // Bands count from the bottom: with 3 bands of 2200 rows in 6600, band 0 is placed at
            // y = 4400 and band 2 at 0.
            result = RenderIntoBitmap(&memory, bits, width, height, scale, white, i * bands.bandHeight, false);
            if (preview)
                pDC->StretchDIBits(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES), 0, 0, width,
                                   bands.bandHeight, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
            else  // The first band is the bottom one; the top band's rows above the picture stay off the page.
                pDC->SetDIBitsToDevice(0, height - (i + 1) * bands.bandHeight, DWORD(width), DWORD(bands.bandHeight), 0,
                                       0, 0, UINT(bands.bandHeight), pixels, &info, DIB_RGB_COLORS);
            // The bitmap must leave the device context before band is destroyed at the end of the
            // pass, since GDI does not delete a selected bitmap.
            memory.SelectObject(old);
        }
        CurrentProgress().EndProgress(0, 0, -1);
    } else {
        CurrentProgress().BeginProgress(-1);
        if (!preview)
            ShowStatus("Printing...");
        result = PaintGdi(pDC, pInfo->m_rectDraw, scale, white, adjust, fitResult, nullptr);
        CurrentProgress().EndProgress(0, 0, -1);
    }
    if (!preview)
        ShowStatus(result ? "Printing successfully completed." : "Printing operation incomplete. (User break.)");
    AfxGetApp()->EndWaitCursor();
}

void CVistrelView::OnFilePageSetup()
{
    CPrintDialog dialog(TRUE);
    dialog.GetDefaults();
    if (dialog.DoModal() == IDOK) {
        // Only the setup part is replaced, so the rest of the default destination is kept;
        // cancelling the dialog changes nothing.
        PrintDestination destination = GetDefaultPrintDestination();
        destination.setup = dialog.m_setup;
        SetDefaultPrintDestination(destination);
    }
}

void CVistrelView::OnFilePrintAndRedraw()
{
    OnFilePrint();
    Redraw();
}

void CVistrelView::OnFilePrintPreviewAndRedraw()
{
    OnFilePrintPreview();
    Redraw();
}
