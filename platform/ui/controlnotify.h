// How a control tells its parent what happened: a WM_NOTIFY record, a WM_COMMAND notification
// code, a scroll message, or a request to measure or draw an owner-drawn item. Each goes through
// the parent's message map (and, unhandled, back to the control by reflection); a control
// without a parent tells no one.
#pragma once

#include "ownerdraw.h"
#include "wnd.h"

// Fills in the header's sender, id and code and sends WM_NOTIFY; the parent's answer, else 0.
LRESULT NotifyParent(CWnd& control, UINT code, NMHDR& header);
// Sends WM_COMMAND with the control's id and the notification code.
void CommandParent(CWnd& control, UINT code);
// Sends WM_HSCROLL or WM_VSCROLL with the code and the position.
void ScrollParent(CWnd& control, UINT message, UINT code, int pos);
// Asks for the height of an item of an owner-drawn control; the proposal when no one answers.
UINT MeasureOwnerItem(CWnd& control, UINT type, int item, UINT proposed, std::uintptr_t data);
// Has an item of an owner-drawn control drawn into dc.
void DrawOwnerItem(CWnd& control, UINT type, int item, UINT action, UINT state, CDC& dc, const RECT& rect,
                   std::uintptr_t data);
