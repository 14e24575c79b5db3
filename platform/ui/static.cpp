/*
 * Finds a label's shown text by letting DrawText measure and rewrite the string without drawing
 * it; without an ellipsis style or a device context the full text comes back.
 */
#include "static.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)

CString CStatic::GetShownText()
{
    CString shown = m_text;
    const DWORD ellipsis = m_style & SS_ELLIPSISMASK;
    if (!ellipsis)
        return shown;
    CDC* dc = GetDC();
    if (!dc)
        return shown;
    CRect rect;
    GetClientRect(&rect);
    dc->DrawText(shown, &rect,
                 DT_SINGLELINE | DT_CALCRECT | DT_MODIFYSTRING |
                     (ellipsis == SS_PATHELLIPSIS ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS));
    ReleaseDC(dc);
    return shown;
}
