/*
 * Answers queries about the screen and window parts from two rectangles kept here and from fixed
 * pixel sizes. SetScreenArea replaces both rectangles, and later queries use the new ones; the
 * sizes of the window parts do not change with the screen.
 */
#include "metrics.h"

namespace {

RECT theScreen{0, 0, 1920, 1080};
RECT theWorkArea = theScreen;

}  // namespace

void SetScreenArea(const RECT& screen, const RECT& workArea)
{
    theScreen = screen;
    theWorkArea = workArea;
}

BOOL SystemParametersInfo(UINT action, UINT, void* param, UINT)
{
    if (action != SPI_GETWORKAREA || !param)
        return FALSE;
    *static_cast<RECT*>(param) = theWorkArea;
    return TRUE;
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
        // The difference of the edges, so a screen from 1920 to 3840 is still 1920 wide.
        return theScreen.right - theScreen.left;
    case SM_CYSCREEN:
        return theScreen.bottom - theScreen.top;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 17;
    case SM_CYCAPTION:
        return 23;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return 20;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CMONITORS:
        return 1;
    default:
        return 0;
    }
}
