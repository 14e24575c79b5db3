/*
 * Draws into bitmaps through Cairo, and lets a plain CDC act as a memory context by passing its
 * drawing, measuring and pixel calls to a CBitmapDC it owns. SelectBitmap claims a bitmap for one
 * context through selectedInto, and Target then sets up the Cairo surface for its pixels. Drawing
 * on a copied bitmap loads the area it may touch, lets CCairoDC draw and stores the same area, so
 * an area estimated too small would lose part of the picture. CDC::Device hands the outer
 * context's state to the inner one before each forwarded call.
 */
#include "memdc.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The bitmap a new memory context starts with, shared by all of them and never freed.
CBitmap* DefaultBitmap()
{
    static CBitmap* bitmap = [] {
        auto* wrapper = new CBitmap;
        wrapper->Attach(::CreateBitmap(1, 1, 1, 1, nullptr));
        // Being stock exempts this bitmap from the selectedInto claim in SelectBitmap, so it can
        // sit in several memory contexts at once.
        wrapper->m_hObject->stock = true;
        wrapper->m_hObject->sharedWrapper = wrapper;
        return wrapper;
    }();
    return bitmap;
}

// The size a context compatible with no device (the screen) reports.
constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;

}  // namespace

// The base is built as 1 by 1 and gets its real surface from Target. The initialisers read the
// image's size before the body moves the pointer away.
CBitmapDC::CBitmapDC(std::shared_ptr<BitmapData> image, int pixelsPerInch)
    : CCairoDC(1, 1, pixelsPerInch), m_memory(false), m_deviceWidth(image->width), m_deviceHeight(image->height)
{
    Target(std::move(image));
}

CBitmapDC::CBitmapDC(int deviceWidth, int deviceHeight, int pixelsPerInch)
    : CCairoDC(1, 1, pixelsPerInch), m_memory(true), m_deviceWidth(deviceWidth), m_deviceHeight(deviceHeight)
{
    SelectBitmap(DefaultBitmap());
}

CBitmapDC::~CBitmapDC()
{
    // Frees the bitmap for other contexts. The comparison is needed because stock bitmaps and
    // window images are drawn on without a claim by this context.
    if (m_target && m_target->selectedInto == this)
        m_target->selectedInto = nullptr;
}

void CBitmapDC::Target(std::shared_ptr<BitmapData> bitmap)
{
    m_target = std::move(bitmap);
    m_copied = !m_target->IsDeviceFormat();
    // Cairo does not copy the bits handed to it for an in-place surface, so m_target has to keep
    // them alive while that surface is in use.
    cairo_surface_t* surface =
        m_copied ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, m_target->width, m_target->height)
                 : cairo_image_surface_create_for_data(m_target->bits, CAIRO_FORMAT_RGB24, m_target->width,
                                                       m_target->height, m_target->stride);
    SetSurface(surface);
    cairo_surface_destroy(surface);
    // Fills a fresh copy with the bitmap's present picture; for a bitmap drawn in place Load
    // returns at once.
    Load(CRect(0, 0, m_target->width, m_target->height));
}

// Returns the wrapper selected before, so that the caller can select it again later, or null when
// refused. The refusals come before the first change, so a refused call leaves the old bitmap
// selected and its claim intact.
CBitmap* CBitmapDC::SelectBitmap(CBitmap* bitmap)
{
    std::shared_ptr<BitmapData> data = SharedBitmapOf(bitmap ? bitmap->m_hObject : nullptr);
    if (!m_memory || !data || (data->selectedInto && data->selectedInto != this))
        return nullptr;
    // The old claim goes before the new one is made: when the same bitmap is selected again, the
    // opposite order would wipe out the claim just set.
    if (m_target && m_target->selectedInto == this)
        m_target->selectedInto = nullptr;
    if (!bitmap->m_hObject->stock)
        data->selectedInto = this;
    Target(std::move(data));
    return std::exchange(m_bitmap, bitmap);
}

void CBitmapDC::Load(const RECT& area) const
{
    CRect clip;
    if (!m_copied || !clip.IntersectRect(area, CRect(0, 0, m_target->width, m_target->height)))
        return;
    CSize size;
    int stride = 0;
    // The call is qualified because this class's own Pixels calls Load and would recurse without
    // end. Offsets count from the surface's first pixel and stride is in pixels: with a stride of
    // 64, x 5 and y 3 lie at 3 * 64 + 5 = 197.
    std::uint32_t* pixels = CCairoDC::Pixels(clip, size, stride);
    for (int y = clip.top; y < clip.bottom; ++y)
        m_target->ReadRow(y, clip.left, clip.Width(), pixels + std::ptrdiff_t(y) * stride + clip.left);
    // The rows were written behind Cairo's back, so it must be told before it uses the surface
    // again.
    cairo_surface_mark_dirty_rectangle(GetSurface(), clip.left, clip.top, clip.Width(), clip.Height());
}

void CBitmapDC::Store(const RECT& area) const
{
    CRect clip;
    if (!m_copied || !clip.IntersectRect(area, CRect(0, 0, m_target->width, m_target->height)))
        return;
    CSize size;
    int stride = 0;
    const std::uint32_t* pixels = CCairoDC::Pixels(clip, size, stride);
    for (int y = clip.top; y < clip.bottom; ++y)
        m_target->WriteRow(y, clip.left, clip.Width(), pixels + std::ptrdiff_t(y) * stride + clip.left);
}

// Needs at least one point. Each point counts as a one-pixel square, since UnionRect ignores empty
// rectangles and a level line would otherwise have no height. For (10, 10) and (20, 10) with a pen
// 5 wide the union is 10, 10, 21, 11, the margin 5 / 2 + 2 = 4 and the result 6, 6, 25, 15.
CRect CBitmapDC::PenReach(const POINT* points, int count) const
{
    CRect reach(points[0].x, points[0].y, points[0].x + 1, points[0].y + 1);
    for (int i = 1; i < count; ++i)
        reach.UnionRect(reach, CRect(points[i].x, points[i].y, points[i].x + 1, points[i].y + 1));
    const int margin = int(State().logPen.lopnWidth.x) / 2 + 2;
    reach.InflateRect(margin, margin);
    return reach;
}

void CBitmapDC::DrawPolyline(const POINT* points, int count)
{
    const CRect area = PenReach(points, count);
    Load(area);
    CCairoDC::DrawPolyline(points, count);
    Store(area);
}

void CBitmapDC::DrawPolygon(const POINT* points, int count)
{
    const CRect area = PenReach(points, count);
    Load(area);
    CCairoDC::DrawPolygon(points, count);
    Store(area);
}

void CBitmapDC::DrawRectangle(const RECT& r)
{
    const POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    const CRect area = PenReach(corners, 2);
    Load(area);
    CCairoDC::DrawRectangle(r);
    Store(area);
}

void CBitmapDC::DrawEllipse(const RECT& r)
{
    const POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    const CRect area = PenReach(corners, 2);
    Load(area);
    CCairoDC::DrawEllipse(r);
    Store(area);
}

void CBitmapDC::DrawSolidRect(const RECT& r, COLORREF color)
{
    Load(r);
    CCairoDC::DrawSolidRect(r, color);
    Store(r);
}

void CBitmapDC::DrawTextAt(int x, int y, std::string_view text)
{
    // The anchor lies on the text's cell however it is aligned and turned, so the cell stays
    // within its width plus height of the anchor; the height covers underline and overhang.
    const CSize extent = MeasureText(text);
    // A text 40 wide and 16 high gives 40 + 32 + 2 = 74 pixels to each side of the anchor.
    const int reach = extent.cx + 2 * extent.cy + 2;
    const CRect area(x - reach, y - reach, x + reach + 1, y + reach + 1);
    Load(area);
    CCairoDC::DrawTextAt(x, y, text);
    Store(area);
}

int CBitmapDC::DeviceCaps(int index) const
{
    return m_memory ? RasterDeviceCaps(index, m_deviceWidth, m_deviceHeight, CCairoDC::DeviceCaps(LOGPIXELSX))
                    : CCairoDC::DeviceCaps(index);
}

std::uint32_t* CBitmapDC::Pixels(const RECT& area, CSize& size, int& stride) const
{
    // Only reads the bitmap. Whoever writes through the returned pointer must call PixelsChanged
    // afterwards, or a copied bitmap never receives the change and the next Load over that area
    // discards it.
    Load(area);
    return CCairoDC::Pixels(area, size, stride);
}

void CBitmapDC::PixelsChanged(const RECT& area)
{
    CCairoDC::PixelsChanged(area);
    Store(area);
}

// What a context does that was made by CreateCompatibleDC: its memory device does it, with the
// context's state.
CDC* CDC::Device() const
{
    // The whole state is copied on each call, so a pen or colour set on the outer context since
    // the last call takes effect without further notice.
    if (m_device)
        m_device->m_state = m_state;
    return m_device.get();
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    // One context keeps one device; DeleteDC has to drop it before another can be made.
    if (m_device)
        return FALSE;
    const int width = dc ? dc->DeviceCaps(HORZRES) : ScreenWidth;
    const int height = dc ? dc->DeviceCaps(VERTRES) : ScreenHeight;
    const int pixelsPerInch = dc ? dc->DeviceCaps(LOGPIXELSY) : 96;
    m_device = std::make_unique<CBitmapDC>(width, height, pixelsPerInch);
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_device)
        return FALSE;
    m_device.reset();
    return TRUE;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    Note("SelectObject(CBitmap)", {});
    return SelectBitmap(bitmap);
}

CBitmap* CDC::SelectBitmap(CBitmap* bitmap)
{
    CDC* device = Device();
    return device ? device->SelectBitmap(bitmap) : nullptr;
}

CBitmap* CDC::GetCurrentBitmap() const
{
    const CDC* device = Device();
    return device ? device->GetCurrentBitmap() : nullptr;
}

std::shared_ptr<BitmapData> CDC::DrawingBitmap() const
{
    const CDC* device = Device();
    return device ? device->DrawingBitmap() : nullptr;
}

void CDC::DrawPolyline(const POINT* points, int count)
{
    if (CDC* device = Device())
        device->DrawPolyline(points, count);
}

void CDC::DrawPolygon(const POINT* points, int count)
{
    if (CDC* device = Device())
        device->DrawPolygon(points, count);
}

void CDC::DrawRectangle(const RECT& r)
{
    if (CDC* device = Device())
        device->DrawRectangle(r);
}

void CDC::DrawEllipse(const RECT& r)
{
    if (CDC* device = Device())
        device->DrawEllipse(r);
}

void CDC::DrawSolidRect(const RECT& r, COLORREF color)
{
    if (CDC* device = Device())
        device->DrawSolidRect(r, color);
}

void CDC::DrawTextAt(int x, int y, std::string_view text)
{
    if (CDC* device = Device())
        device->DrawTextAt(x, y, text);
}

CSize CDC::MeasureText(std::string_view text) const
{
    const CDC* device = Device();
    return device ? device->MeasureText(text) : CSize();
}

TEXTMETRICA CDC::MeasureFont() const
{
    const CDC* device = Device();
    // Without a device there is nothing to measure with, so the metrics are derived from the
    // font's description alone.
    return device ? device->MeasureFont() : DescribedTextMetrics(m_state.logFont);
}

int CDC::DeviceCaps(int index) const
{
    const CDC* device = Device();
    return device ? device->DeviceCaps(index) : 0;
}

std::uint32_t* CDC::Pixels(const RECT& area, CSize& size, int& stride) const
{
    const CDC* device = Device();
    return device ? device->Pixels(area, size, stride) : nullptr;
}

void CDC::PixelsChanged(const RECT& area)
{
    if (CDC* device = Device())
        device->PixelsChanged(area);
}

HDC CreateCompatibleDC(HDC dc)
{
    auto* memory = new CDC;
    // The result needs no check: a new CDC has no device yet, which is the one case that fails.
    memory->CreateCompatibleDC(dc);
    return memory;
}

BOOL DeleteDC(HDC dc)
{
    if (!dc)
        return FALSE;
    // Takes the memory device with it, whose destructor gives up the claim on the selected bitmap.
    delete dc;
    return TRUE;
}
