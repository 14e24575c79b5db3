// CImageList: a row of images of one size, as list and tree controls show beside their items.
// Images come from a bitmap (cut into pieces of the list's width, left to right); with a mask
// colour, the pixels of that colour are transparent. Drawing puts an image's pixels into a device
// context, leaving transparent pixels as they were.
#pragma once

#include "platform/core/rect.h"
#include "platform/gdi/dc.h"

#include <vector>

struct BitmapResource;

// A colour that stands for none: a transparent pixel, no mask colour.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;

// Create's flags: the colour depth (every list here keeps full colour) and whether it has a mask.
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

// Draw's styles: both draw the image, transparent where its mask says so.
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;

struct IMAGEINFO {
    RECT rcImage;  // the image's place in the list's row of images
};

class CImageList {
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // An empty list of images cx × cy (both at least 1); initial and grow only reserve room.
    // FALSE when the list exists already or for a bad size.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // The images of a bitmap resource, each cx wide and as high as the bitmap, the pixels of the
    // mask colour transparent. FALSE for a missing bitmap.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL DeleteImageList();
    // Whether the list was created.
    const CImageList* GetSafeHandle() const { return m_cx > 0 ? this : nullptr; }

    // Adds the bitmap's pieces (a bitmap narrower than an image adds none); the index of the
    // first added, -1 for none. CLR_NONE as the mask colour: no pixel is transparent.
    int Add(const BitmapResource& bitmap, COLORREF mask);
    BOOL Remove(int image);
    int GetImageCount() const { return int(m_images.size()); }
    BOOL GetImageInfo(int image, IMAGEINFO* info) const;
    // The pixel at x, y of the image; CLR_NONE where it is transparent or outside.
    COLORREF GetPixel(int image, int x, int y) const;

    // The image with its top left corner at the point; FALSE for a bad image.
    BOOL Draw(CDC* dc, int image, POINT point, UINT style) const;

private:
    struct Image {
        std::vector<COLORREF> pixels;  // CLR_NONE where transparent
    };

    int m_cx = 0;
    int m_cy = 0;
    UINT m_flags = 0;
    std::vector<Image> m_images;
};
