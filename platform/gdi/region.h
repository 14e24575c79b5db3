// CRgn: a rectangular region of a device context's logical plane, for hit tests of what drawing
// covers. Like the framework's, it holds left..right-1 and top..bottom-1 of its rectangle; it is
// tested against, never selected into a context.
#pragma once

#include "platform/core/types.h"

class CRgn {
public:
    CRgn() = default;
    CRgn(const CRgn&) = delete;
    CRgn& operator=(const CRgn&) = delete;

    // The corners may come in any order. FALSE when the region is already made.
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(const RECT* rect);
    // Whether any part of the rectangle (taken normalised, right and bottom edges outside) lies
    // in the region; FALSE for a region not made.
    BOOL RectInRegion(const RECT* rect) const;
    BOOL PtInRegion(int x, int y) const;
    // FALSE for a region not made; afterwards it can be made again.
    BOOL DeleteObject();
    BOOL IsCreated() const { return m_created; }

private:
    RECT m_rect;
    bool m_created = false;
};
