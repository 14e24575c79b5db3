/*
 * Packs what a control has to say into message parameters and sends it to the parent, reading any
 * answer back from the call or from the record passed by pointer.
 */
#include "controlnotify.h"

#include "scrollbar.h"

LRESULT NotifyParent(CWnd& control, UINT code, NMHDR& header)
{
    // For a record that starts with its header, such as NMCUSTOMDRAW, the pointer sent is also the
    // pointer to the whole record.
    header.hwndFrom = &control;
    header.idFrom = UINT_PTR(control.GetDlgCtrlID());
    header.code = code;
    CWnd* parent = control.GetParent();
    return parent ? parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

void CommandParent(CWnd& control, UINT code)
{
    if (CWnd* parent = control.GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(control.GetDlgCtrlID()), WORD(code)),
                            reinterpret_cast<LPARAM>(&control));
}

void ScrollParent(CWnd& control, UINT message, UINT code, int pos)
{
    // The position shares one parameter with the code and travels as 16 bits: -1 arrives as 65535
    // and is -1 again when read as a short.
    if (CWnd* parent = control.GetParent())
        parent->SendMessage(message, MAKEWPARAM(WORD(code), WORD(short(pos))), reinterpret_cast<LPARAM>(&control));
}

UINT MeasureOwnerItem(CWnd& control, UINT type, int item, UINT proposed, std::uintptr_t data)
{
    MEASUREITEMSTRUCT measure;
    measure.CtlType = type;
    measure.CtlID = UINT(control.GetDlgCtrlID());
    measure.itemID = UINT(item);
    CRect client;
    control.GetClientRect(&client);
    // The width is only information for the parent; the caller gets back the height alone.
    measure.itemWidth = UINT(client.Width());
    measure.itemHeight = proposed;
    measure.itemData = data;
    if (CWnd* parent = control.GetParent())
        parent->SendMessage(WM_MEASUREITEM, WPARAM(measure.CtlID), reinterpret_cast<LPARAM>(&measure));
    return measure.itemHeight;
}

void DrawOwnerItem(CWnd& control, UINT type, int item, UINT action, UINT state, CDC& dc, const RECT& rect,
                   std::uintptr_t data)
{
    DRAWITEMSTRUCT draw;
    draw.CtlType = type;
    draw.CtlID = UINT(control.GetDlgCtrlID());
    draw.itemID = UINT(item);
    draw.itemAction = action;
    // A disabled control marks its items as disabled on top of the caller's state.
    draw.itemState = state | (control.IsWindowEnabled() ? 0 : ODS_DISABLED);
    draw.hwndItem = &control;
    draw.hDC = &dc;
    draw.rcItem = rect;
    draw.itemData = data;
    if (CWnd* parent = control.GetParent())
        parent->SendMessage(WM_DRAWITEM, WPARAM(draw.CtlID), reinterpret_cast<LPARAM>(&draw));
}
