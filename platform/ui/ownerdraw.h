// Owner-drawn controls: a list box, combo box or list control with an owner-draw style leaves the
// drawing of its items to its owner (the parent window). The control asks the item heights with
// WM_MEASUREITEM and has each item drawn with WM_DRAWITEM, giving the item, what to draw, its
// state, its rectangle and a device context. A parent that handles neither message hands it
// back to the control's MeasureItem and DrawItem, so a class derived from the control may draw
// its own items.
#pragma once

#include "platform/core/rect.h"
#include "platform/gdi/dc.h"
#include "cmdtarget.h"
#include "messages.h"

#include <cstdint>

// Rows of a list that no one measures: the height of a line of the system font.
constexpr UINT DEFAULT_LIST_ITEM_HEIGHT = 16;

constexpr UINT WM_DRAWITEM = 0x002B;  // lParam a DRAWITEMSTRUCT
constexpr UINT WM_MEASUREITEM = 0x002C;  // lParam a MEASUREITEMSTRUCT

// Kinds of owner-drawn controls.
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_LISTVIEW = 102;

// What is to be drawn: the whole item, or only its changed selection or focus.
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;

// The item's state.
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;  // the selection field of a combo box, not its list

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;  // UINT(-1) for an empty box, which has only its focus to draw
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem;
    std::uintptr_t itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;  // UINT(-1) for the selection field of a combo box
    UINT itemWidth = 0;
    UINT itemHeight = 0;  // the control's proposal; the owner sets the height it wants
    std::uintptr_t itemData = 0;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// void OnDrawItem(int controlId, LPDRAWITEMSTRUCT), void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT)
#define ON_WM_DRAWITEM() {WM_DRAWITEM, 0, 0, 0, &msgmap::OwnerDraw<ThisClass, &ThisClass::OnDrawItem, DRAWITEMSTRUCT>},
#define ON_WM_MEASUREITEM() \
    {WM_MEASUREITEM, 0, 0, 0, &msgmap::OwnerDraw<ThisClass, &ThisClass::OnMeasureItem, MEASUREITEMSTRUCT>},

namespace msgmap {

template <class T, auto F, class Record>
LRESULT OwnerDraw(CCmdTarget& target, const AfxMessageCall& call)
{
    (static_cast<T&>(target).*F)(int(call.wParam), reinterpret_cast<Record*>(call.lParam));
    return TRUE;
}

}  // namespace msgmap
