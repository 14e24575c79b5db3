/*
 * Answers a colour index from a fixed switch; COLOR_WINDOWTEXT has no case of its own and gets its
 * black from the default branch.
 */
#include "syscolor.h"

COLORREF GetSysColor(int index)
{
    switch (index) {
    case COLOR_INACTIVECAPTION:
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT:
    case COLOR_APPWORKSPACE:
        return RGB(128, 128, 128);
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
        return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT:
        return RGB(0, 0, 128);
    case COLOR_BTNFACE:
    case COLOR_INACTIVECAPTIONTEXT:
        return RGB(192, 192, 192);
    default:
        return RGB(0, 0, 0);
    }
}
