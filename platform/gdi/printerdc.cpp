/*
 * Prints by drawing on a Cairo PDF surface whose bytes stream into a replacement file, which takes
 * the target's name only at the end. StartDoc builds the file, the surface and the Cairo context,
 * StartPage and EndPage bracket each page, and EndDoc commits. A non-null m_surface means a
 * document is running, and m_pageOpen lets drawing through. Every failure or abort ends in
 * Discard, which brings the object back to its idle state. Shapes share one Cairo path, which each
 * of them must leave empty for the next.
 */
#include "printerdc.h"

#include "bitmap.h"
#include "cairodc.h"
#include "fontmap.h"

#include "platform/os/replacefile.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace {

struct Paper {
    double widthMm;
    double heightMm;
};

Paper PaperOf(short paperSize)
{
    if (paperSize == DMPAPER_LETTER)
        return {215.9, 279.4};
    return {210, 297};
}

int Dots(double mm, int dotsPerInch)
{
    // A4 at 600 dots per inch: 210 mm gives 4960.6, so 4961 dots, and 297 mm gives 7016.
    return int(std::lround(mm / 25.4 * dotsPerInch));
}

void SetColor(cairo_t* cr, COLORREF c)
{
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Shared by all printer contexts, so job numbers do not repeat between them; the first is 1.
std::atomic<int> lastJob{0};

// Cairo calls this whenever it has PDF bytes ready. A failed write becomes the surface's error
// status, which is how EndPage and EndDoc learn of it.
cairo_status_t WriteToReplacement(void* closure, const unsigned char* data, unsigned int length)
{
    return static_cast<CReplacementFile*>(closure)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                        : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

CPrinterDC::CPrinterDC(const PrintSetup& setup, const CString& outputPath)
    : m_dotsPerInch(setup.dotsPerInch > 0 ? setup.dotsPerInch : 600), m_outputPath(outputPath)
{
    const Paper paper = PaperOf(setup.paperSize);
    m_width = Dots(paper.widthMm, m_dotsPerInch);
    m_height = Dots(paper.heightMm, m_dotsPerInch);
    // The paper sizes are upright, so landscape only swaps them: 4961 by 7016 becomes 7016 by
    // 4961.
    if (setup.orientation == DMORIENT_LANDSCAPE)
        std::swap(m_width, m_height);
}

CPrinterDC::~CPrinterDC()
{
    Discard();
}

int CPrinterDC::StartDoc(LPCTSTR docName)
{
    DOCINFO info;
    info.lpszDocName = docName;
    return StartDoc(&info);
}

int CPrinterDC::StartDoc(LPDOCINFO docInfo)
{
    // One document at a time: a second StartDoc fails and leaves the running one alone.
    if (m_surface || !docInfo)
        return SP_ERROR;
    const CString target = docInfo->lpszOutput ? CString(docInfo->lpszOutput) : m_outputPath;
    if (target.IsEmpty())
        return SP_ERROR;
    // PDF surfaces are measured in points, 72 to the inch. At 600 dots per inch a dot is 0.12
    // points, so 4961 dots make a page 595.32 points wide.
    const double points = 72.0 / m_dotsPerInch;
    // The pages go into a new file beside the target, which takes its name once complete.
    m_replacement = std::make_unique<CReplacementFile>(target);
    if (!m_replacement->IsOpen()) {
        m_replacement.reset();
        return SP_ERROR;
    }
    // The surface keeps the bare pointer to the replacement file, so the file must outlive it.
    m_surface = cairo_pdf_surface_create_for_stream(WriteToReplacement, m_replacement.get(), m_width * points,
                                                    m_height * points);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        Discard();
        return SP_ERROR;
    }
    if (docInfo->lpszDocName) {
        const std::string title =
            TextToUtf8(docInfo->lpszDocName, int(std::strlen(docInfo->lpszDocName)), ANSI_CHARSET);
        cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    }
    m_cr = cairo_create(m_surface);
    // From here on all coordinates given to Cairo are printer dots.
    cairo_scale(m_cr, points, points);
    m_outputPath = target;
    m_pages = 0;
    m_bPrinting = TRUE;
    return ++lastJob;
}

int CPrinterDC::StartPage()
{
    if (!m_surface || m_pageOpen)
        return SP_ERROR;
    // Nothing to tell Cairo: a new surface starts on an empty page, and cairo_show_page in EndPage
    // begins the next.
    m_pageOpen = true;
    return 1;
}

int CPrinterDC::EndPage()
{
    if (!m_pageOpen)
        return SP_ERROR;
    m_pageOpen = false;
    cairo_show_page(m_cr);
    ++m_pages;
    return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS ? 1 : SP_ERROR;
}

int CPrinterDC::EndDoc()
{
    // A page still open is ended here, so a missing EndPage does not lose it.
    if (!m_surface || (m_pageOpen && EndPage() == SP_ERROR)) {
        Discard();
        return SP_ERROR;
    }
    cairo_destroy(m_cr);
    m_cr = nullptr;
    // Finishing writes the rest of the PDF, so the status is read only afterwards. Commit stands
    // last in the condition: a write error or a document without pages never replaces the target.
    cairo_surface_finish(m_surface);
    const bool written =
        cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS && m_pages > 0 && m_replacement->Commit();
    Discard();
    return written ? 1 : SP_ERROR;
}

int CPrinterDC::AbortDoc()
{
    if (!m_surface)
        return SP_ERROR;
    Discard();
    return 1;
}

void CPrinterDC::Discard()
{
    if (m_cr)
        cairo_destroy(m_cr);
    // The surface is finished before the replacement file goes, because finishing may still write
    // through it.
    if (m_surface) {
        cairo_surface_finish(m_surface);
        cairo_surface_destroy(m_surface);
    }
    m_replacement.reset();
    m_cr = nullptr;
    m_surface = nullptr;
    m_pageOpen = false;
    m_bPrinting = FALSE;
}

bool CPrinterDC::PaperColor(COLORREF color, COLORREF& result) const
{
    const int rop = State().rop2;
    if (rop == R2_NOP)
        return false;
    // The paper stands in as a white destination: with R2_XORPEN, red 0x0000FF becomes 0xFFFF00,
    // cyan. The mask drops bits that an inverting operation sets above the colour. R2_NOP has to
    // leave earlier, as white ink would cover what is already drawn.
    result = ApplyRop2(rop, color, RGB(255, 255, 255)) & 0x00FFFFFF;
    return true;
}

void CPrinterDC::AddOutline(const POINT* points, int count, bool closed) const
{
    cairo_new_path(m_cr);
    // Half a dot moves the line to the dots' centres, so a line one dot wide at x = 10 covers 10
    // to 11 exactly. The first cairo_line_to on an empty path acts as a move.
    for (int i = 0; i < count; ++i)
        cairo_line_to(m_cr, points[i].x + 0.5, points[i].y + 0.5);
    if (closed)
        cairo_close_path(m_cr);
}

void CPrinterDC::StrokeWithPen()
{
    const LOGPEN pen = DevicePen();
    COLORREF color;
    if (pen.lopnStyle != PS_NULL && PaperColor(pen.lopnColor, color)) {
        const int width = std::max(1, int(pen.lopnWidth.x));
        cairo_set_line_width(m_cr, width);
        // Only pens one dot wide are dashed; wider ones are drawn solid.
        const std::vector<int> pattern = width > 1 ? std::vector<int>() : DashPattern(pen.lopnStyle);
        // With an opaque background the gaps show the background colour: a solid line goes down
        // first and the dashes over it. It is solid because each call clears the dash setting when
        // done.
        if (!pattern.empty() && State().bkMode == OPAQUE) {
            SetColor(m_cr, State().bkColor);
            cairo_stroke_preserve(m_cr);
        }
        // Dashes keep the length they have on a screen of 96 pixels per inch.
        std::vector<double> dashes;
        // At 600 dots per inch a dash of 18 becomes 112.5 dots.
        for (int d : pattern)
            dashes.push_back(d * m_dotsPerInch / 96.0);
        cairo_set_dash(m_cr, dashes.data(), int(dashes.size()), 0);
        SetColor(m_cr, color);
        cairo_stroke_preserve(m_cr);
        cairo_set_dash(m_cr, nullptr, 0, 0);
    }
    // The strokes preserve the path and a null pen never uses it, so it is cleared here; otherwise
    // the next shape would include it.
    cairo_new_path(m_cr);
}

void CPrinterDC::FillWithBrush()
{
    const LOGBRUSH& brush = State().logBrush;
    COLORREF color;
    if (brush.lbStyle != BS_NULL && PaperColor(brush.lbColor, color)) {
        SetColor(m_cr, color);
        cairo_fill_preserve(m_cr);
    }
    cairo_new_path(m_cr);
}

void CPrinterDC::DrawPolyline(const POINT* points, int count)
{
    if (!m_pageOpen)
        return;
    AddOutline(points, count, false);
    StrokeWithPen();
}

void CPrinterDC::DrawPolygon(const POINT* points, int count)
{
    if (!m_pageOpen)
        return;
    cairo_new_path(m_cr);
    for (int i = 0; i < count; ++i)
        cairo_line_to(m_cr, points[i].x, points[i].y);
    // Areas the outline encloses twice stay empty, such as the middle of a five-pointed star drawn
    // in one stroke.
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillWithBrush();
    AddOutline(points, count, true);
    StrokeWithPen();
}

void CPrinterDC::DrawRectangle(const RECT& r)
{
    if (!m_pageOpen || r.right <= r.left || r.bottom <= r.top)
        return;
    cairo_rectangle(m_cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    FillWithBrush();
    // The right and bottom edges lie outside the rectangle. For 10 to 20 the outline runs through
    // 10.5 and 19.5, so a one-dot pen covers dots 10 to 19.
    const POINT corners[4] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    AddOutline(corners, 4, true);
    StrokeWithPen();
}

void CPrinterDC::DrawEllipse(const RECT& r)
{
    if (!m_pageOpen || r.right <= r.left || r.bottom <= r.top)
        return;
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    const auto path = [&](double inset) {
        cairo_new_path(m_cr);
        // The unit circle is stretched into the ellipse, and the scale is undone before stroking
        // so that the pen keeps an even width. The floor of 0.01 matters for small shapes with
        // wide pens: a scale of 0 would put the Cairo context into a lasting error state.
        cairo_save(m_cr);
        cairo_translate(m_cr, cx, cy);
        cairo_scale(m_cr, std::max(rx - inset, 0.01), std::max(ry - inset, 0.01));
        cairo_arc(m_cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_restore(m_cr);
    };
    path(0);
    FillWithBrush();
    // Moved inwards by half the pen's width, so the line's outer edge meets the rectangle: 10 to
    // 20 with a pen of 1 gives a radius of 4.5.
    path(std::max(1, int(DevicePen().lopnWidth.x)) / 2.0);
    StrokeWithPen();
}

void CPrinterDC::DrawSolidRect(const RECT& r, COLORREF color)
{
    if (!m_pageOpen)
        return;
    // The colour is laid down as given, without the raster operation that pens and brushes go
    // through.
    SetColor(m_cr, color);
    cairo_rectangle(m_cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(m_cr);
}

void CPrinterDC::DrawImage(const RECT& target, const BitmapData& source, const RECT& from)
{
    const int width = from.right - from.left, height = from.bottom - from.top;
    if (!m_pageOpen || width <= 0 || height <= 0)
        return;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(image);
        BYTE* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        std::vector<std::uint32_t> row(size_t(source.width));
        for (int y = 0; y < height; ++y) {
            const int sy = from.top + y;
            if (sy < 0 || sy >= source.height)
                continue;
            source.ReadRow(sy, 0, source.width, row.data());
            // Cairo's stride is in bytes, so the row is found before the cast to pixels.
            auto* line = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
            for (int x = 0; x < width; ++x) {
                const int sx = from.left + x;
                line[x] = sx >= 0 && sx < source.width ? row[size_t(sx)] : 0xFFFFFF;
            }
        }
        // Cairo must be told that the pixels were written directly, or it may use stale contents.
        cairo_surface_mark_dirty(image);
        cairo_save(m_cr);
        cairo_rectangle(m_cr, target.left, target.top, target.right - target.left, target.bottom - target.top);
        cairo_clip(m_cr);
        cairo_translate(m_cr, target.left, target.top);
        // Stretches the copied part over the target: 100 pixels on 400 dots are scaled by 4. The
        // restore below undoes clip, scale and source together.
        cairo_scale(m_cr, double(target.right - target.left) / width, double(target.bottom - target.top) / height);
        cairo_set_source_surface(m_cr, image, 0, 0);
        cairo_paint(m_cr);
        cairo_restore(m_cr);
    }
    cairo_surface_destroy(image);
}

void CPrinterDC::DrawTextAt(int x, int y, std::string_view text)
{
    if (m_pageOpen)
        DrawCairoText(m_cr, State(), DeviceFont(), x, y, text);
}

// Measuring needs no open page, so text can be laid out before StartPage.
CSize CPrinterDC::MeasureText(std::string_view text) const
{
    return CairoTextExtent(DeviceFont(), text);
}

TEXTMETRICA CPrinterDC::MeasureFont() const
{
    TEXTMETRICA tm = CairoTextMetrics(DeviceFont());
    tm.tmDigitizedAspectX = m_dotsPerInch;
    tm.tmDigitizedAspectY = m_dotsPerInch;
    return tm;
}

int CPrinterDC::DeviceCaps(int index) const
{
    switch (index) {
    case TECHNOLOGY:
        return DT_RASPRINTER;
    case PHYSICALWIDTH:
        return m_width;
    case PHYSICALHEIGHT:
        return m_height;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
        return 0;
    default:
        return RasterDeviceCaps(index, m_width, m_height, m_dotsPerInch);
    }
}
