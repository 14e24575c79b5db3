/*
 * Draws a table bitmap pixel by pixel over a filled button-face background. A new id is painted at
 * once through UpdateWindow, and an id of 0 or one not in the table leaves just the background.
 */
#include "document/files/noteicon.h"

#include "platform/gdi/dc.h"
#include "platform/ui/bitmaptable.h"
#include "platform/ui/syscolor.h"

IMPLEMENT_DYNAMIC(CNoteIcon, CStatic)

BEGIN_MESSAGE_MAP(CNoteIcon, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CNoteIcon::SetIcon(UINT bitmap)
{
    if (bitmap == m_bitmap)
        return;
    m_bitmap = bitmap;
    Invalidate();
    UpdateWindow();
}

void CNoteIcon::OnPaint()
{
    CDC* dc = GetDC();
    if (!dc)
        return;
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    if (const BitmapResource* picture = m_bitmap ? FindBitmap(m_bitmap) : nullptr) {
        // Pixel (0,0) gives the ground, so that colour stays unpainted inside the picture too.
        const COLORREF ground = picture->pixels[0];
        const int left = (client.Width() - picture->width) / 2, top = (client.Height() - picture->height) / 2;
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x)
                if (const COLORREF c = picture->pixels[y * picture->width + x]; c != ground)
                    dc->SetPixel(left + x, top + y, c);
    }
    ReleaseDC(dc);
}
