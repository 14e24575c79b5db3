/*
 * Stores each image as its own array of colours, row by row, with CLR_NONE marking a transparent
 * pixel, so no separate mask is kept. Create fixes the size and flags that Add uses to cut a
 * bitmap into images, and reading and drawing index the arrays by that same size. A width of 0
 * means that the list has not been created.
 */
#include "imagelist.h"

#include "bitmaptable.h"

#include <algorithm>

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int)
{
    if (m_cx > 0 || cx < 1 || cy < 1)
        return FALSE;
    m_cx = cx;
    m_cy = cy;
    m_flags = flags;
    m_images.clear();
    m_images.reserve(size_t(std::max(initial, 0)));
    return TRUE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask)
{
    const BitmapResource* bitmap = FindBitmap(bitmapId);
    if (!bitmap || !Create(cx, bitmap->height, ILC_COLOR24 | ILC_MASK, 0, grow))
        return FALSE;
    Add(*bitmap, mask);
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    if (m_cx == 0)
        return FALSE;
    // The zero width is what allows Create to succeed again; it refuses a list that still has a
    // size.
    m_cx = m_cy = 0;
    m_images.clear();
    return TRUE;
}

int CImageList::Add(const BitmapResource& bitmap, COLORREF mask)
{
    if (m_cx == 0 || !bitmap.pixels || bitmap.width < m_cx || bitmap.height < 1)
        return -1;
    const int first = GetImageCount();
    const bool masked = (m_flags & ILC_MASK) && mask != CLR_NONE;
    // Only whole pieces are taken: a bitmap 50 wide with images of 16 gives pieces at 0, 16 and
    // 32, and the last two columns are dropped.
    for (int left = 0; left + m_cx <= bitmap.width; left += m_cx) {
        Image image;
        image.pixels.assign(size_t(m_cx) * size_t(m_cy), CLR_NONE);
        // A bitmap lower than the list fills the top rows; the rest stays transparent.
        for (int y = 0; y < std::min(m_cy, bitmap.height); ++y)
            for (int x = 0; x < m_cx; ++x) {
                const COLORREF c = bitmap.pixels[size_t(y) * size_t(bitmap.width) + size_t(left + x)];
                image.pixels[size_t(y) * size_t(m_cx) + size_t(x)] = masked && c == mask ? CLR_NONE : c;
            }
        m_images.push_back(std::move(image));
    }
    return first;
}

BOOL CImageList::Remove(int image)
{
    if (image == -1) {
        m_images.clear();
        return TRUE;
    }
    if (image < 0 || image >= GetImageCount())
        return FALSE;
    // Later images move down by one, so indexes that callers hold above this one change their
    // meaning.
    m_images.erase(m_images.begin() + image);
    return TRUE;
}

BOOL CImageList::GetImageInfo(int image, IMAGEINFO* info) const
{
    if (!info || image < 0 || image >= GetImageCount())
        return FALSE;
    // The row is only notional, as images are stored apart: image 2 of width 16 spans 32 to 48.
    info->rcImage = CRect(image * m_cx, 0, (image + 1) * m_cx, m_cy);
    return TRUE;
}

COLORREF CImageList::GetPixel(int image, int x, int y) const
{
    if (image < 0 || image >= GetImageCount() || x < 0 || x >= m_cx || y < 0 || y >= m_cy)
        return CLR_NONE;
    return m_images[size_t(image)].pixels[size_t(y) * size_t(m_cx) + size_t(x)];
}

BOOL CImageList::Draw(CDC* dc, int image, POINT point, UINT) const
{
    if (!dc || image < 0 || image >= GetImageCount())
        return FALSE;
    const std::vector<COLORREF>& pixels = m_images[size_t(image)].pixels;
    // One rectangle per run of equal pixels along a row.
    for (int y = 0; y < m_cy; ++y)
        for (int x = 0; x < m_cx;) {
            const COLORREF c = pixels[size_t(y) * size_t(m_cx) + size_t(x)];
            int end = x + 1;
            while (end < m_cx && pixels[size_t(y) * size_t(m_cx) + size_t(end)] == c)
                ++end;
            if (c != CLR_NONE)
                dc->FillSolidRect(point.x + x, point.y + y, end - x, 1, c);
            // Goes on at the first pixel of another colour; transparent runs are passed over whole
            // in the same way.
            x = end;
        }
    return TRUE;
}
