// Custom draw: a control that draws its items by itself lets its parent take part through
// NM_CUSTOMDRAW notifications, one per stage of a paint. At the paint's start (CDDS_PREPAINT) the
// parent answers which further stages it wants: each item's (CDDS_ITEMPREPAINT), where it may set
// the colours or draw the item itself (CDRF_SKIPDEFAULT), and within it each sub-item's, and the
// stages after drawing (CDRF_NOTIFYPOSTPAINT).
#pragma once

#include "platform/gdi/dc.h"
#include "messages.h"

#include <cstdint>

// Stages.
constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
constexpr DWORD CDDS_ITEM = 0x00010000;
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
constexpr DWORD CDDS_SUBITEM = 0x00020000;

// Answers.
constexpr LRESULT CDRF_DODEFAULT = 0x00;
constexpr LRESULT CDRF_NEWFONT = 0x02;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x04;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x10;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x20;
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x20;

// Item states.
constexpr UINT CDIS_SELECTED = 0x0001;
constexpr UINT CDIS_DISABLED = 0x0004;
constexpr UINT CDIS_FOCUS = 0x0010;

// A colour left to the control.
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage = 0;
    HDC hdc = nullptr;
    RECT rc;
    std::uintptr_t dwItemSpec = 0;  // the item's index
    UINT uItemState = 0;
    LPARAM lItemlParam = 0;  // the item's value
};
using LPNMCUSTOMDRAW = NMCUSTOMDRAW*;
