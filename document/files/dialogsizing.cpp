/*
 * Geometry for resizable dialogs: the smallest window size, the limiting of a dragged rectangle to
 * it, and the fitting of a list and its buttons to the present client area. Margins and minimum
 * sizes start as dialog units and pass through MapDialogRect before they are combined with pixels.
 */
#include "document/files/dialogsizing.h"

CRect ChildRect(const CWnd& parent, int id)
{
    CRect rect;
    parent.GetDlgItem(id)->GetWindowRect(&rect);
    CPoint topLeft = rect.TopLeft(), bottomRight = rect.BottomRight();
    parent.ScreenToClient(&topLeft);
    parent.ScreenToClient(&bottomRight);
    return CRect(topLeft, bottomRight);
}

CSize MinimumWindowSize(const CDialog& dialog, int clientWidth, int clientHeight)
{
    CRect window, client;
    dialog.GetWindowRect(&window);
    dialog.GetClientRect(&client);
    CRect minimum(0, 0, clientWidth, clientHeight);
    dialog.MapDialogRect(&minimum);
    // Borders and caption are added as window minus client: a minimum client width of 300 with a
    // window of 416 and a client of 400 gives 316.
    return CSize(minimum.Width() + window.Width() - client.Width(),
                 minimum.Height() + window.Height() - client.Height());
}

void KeepMinimumSize(UINT side, LPRECT rect, int minWidth, int minHeight)
{
    if (rect->right - rect->left < minWidth) {
        // When a left edge is dragged the right one stays put: left 150, right 200 and a minimum
        // of 80 move left to 120.
        if (side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT)
            rect->left = rect->right - minWidth;
        else
            rect->right = rect->left + minWidth;
    }
    if (rect->bottom - rect->top < minHeight) {
        if (side == WMSZ_TOP || side == WMSZ_TOPLEFT || side == WMSZ_TOPRIGHT)
            rect->top = rect->bottom - minHeight;
        else
            rect->bottom = rect->top + minHeight;
    }
}

CRect LayOutListAndButtons(CDialog& dialog, int list, std::initializer_list<int> buttons)
{
    CRect client;
    dialog.GetClientRect(&client);
    CRect margins(0, 0, 7, 28), bottom(0, 0, 0, 7);
    dialog.MapDialogRect(&margins);
    dialog.MapDialogRect(&bottom);
    CRect place = ChildRect(dialog, list);
    place.right = client.Width() - margins.right;
    place.bottom = client.Height() - margins.bottom;
    dialog.GetDlgItem(list)->MoveWindow(&place);
    // One shift, measured on the first button, moves the whole row and so keeps its spacing; the
    // list of buttons must not be empty.
    const int shift = client.Height() - bottom.bottom - ChildRect(dialog, *buttons.begin()).bottom;
    for (int id : buttons) {
        CRect button = ChildRect(dialog, id);
        button.OffsetRect(0, shift);
        dialog.GetDlgItem(id)->MoveWindow(&button);
    }
    return place;
}
