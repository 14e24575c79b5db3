/*
 * Builds a colour dialog in code and runs it on working copies. OnInitDialog loads the custom
 * colours into m_custom and the starting colour into the three number fields, which are the only
 * place the current colour is kept while the dialog is open. The buttons move colours between
 * those fields and m_custom, and OnOK alone copies both back to m_cc, so Cancel drops the edits.
 */
#include "colordialog.h"

#include "button.h"
#include "static.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

BEGIN_MESSAGE_MAP(CColorDialog, CCommonDialog)
ON_BN_CLICKED(COLOR_ADD, &CColorDialog::OnAddCustom)
ON_COMMAND_RANGE(COLOR_CUSTOM1, COLOR_CUSTOM1 + CUSTOM_COLOR_COUNT - 1, &CColorDialog::OnCustom)
END_MESSAGE_MAP()

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    m_cc.Flags = dwFlags | (clrInit != 0 ? CC_RGBINIT : 0);
    m_cc.rgbResult = clrInit;
    // This points at the shared array, not at a copy; a caller who sets another pointer before
    // DoModal must supply room for sixteen colours.
    m_cc.lpCustColors = GetSavedCustomColors();
}

COLORREF* CColorDialog::GetSavedCustomColors()
{
    static COLORREF saved[CUSTOM_COLOR_COUNT] = {
        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    };
    return saved;
}

INT_PTR CColorDialog::DoModal()
{
    std::vector<DialogItem> items = {
        {"STATIC", IDC_STATIC, "&Red:", WS_VISIBLE, 7, 9, 30, 8},
        {"EDIT", COLOR_RED, "", WS_VISIBLE | WS_TABSTOP, 40, 7, 30, 14},
        {"STATIC", IDC_STATIC, "&Green:", WS_VISIBLE, 7, 27, 30, 8},
        {"EDIT", COLOR_GREEN, "", WS_VISIBLE | WS_TABSTOP, 40, 25, 30, 14},
        {"STATIC", IDC_STATIC, "Bl&ue:", WS_VISIBLE, 7, 45, 30, 8},
        {"EDIT", COLOR_BLUE, "", WS_VISIBLE | WS_TABSTOP, 40, 43, 30, 14},
        {"BUTTON", COLOR_ADD, "&Add to Custom Colors", WS_VISIBLE | WS_TABSTOP, 7, 61, 100, 14},
    };
    // Two rows of eight boxes, 12 units apart: i = 9 lands at x = 132, y = 19. The ids must stay
    // consecutive, because the message map and OnCustom work on the range.
    for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i)
        items.push_back({"BUTTON", UINT(COLOR_CUSTOM1 + i), "", WS_VISIBLE | WS_TABSTOP, short(120 + 12 * (i % 8)),
                         short(7 + 12 * (i / 8)), 10, 10});
    items.push_back({"BUTTON", IDOK, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 120, 61, 40, 14});
    items.push_back({"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 165, 61, 40, 14});
    return RunModal(CommonTemplate("Color", 220, 82, std::move(items)));
}

BOOL CColorDialog::OnInitDialog()
{
    std::copy_n(m_cc.lpCustColors, CUSTOM_COLOR_COUNT, m_custom);
    m_nextCustom = 0;
    SetCurrentColor((m_cc.Flags & CC_RGBINIT) ? m_cc.rgbResult : 0);
    return CCommonDialog::OnInitDialog();
}

void CColorDialog::SetCurrentColor(COLORREF clr)
{
    SetDlgItemInt(COLOR_RED, GetRValue(clr), FALSE);
    SetDlgItemInt(COLOR_GREEN, GetGValue(clr), FALSE);
    SetDlgItemInt(COLOR_BLUE, GetBValue(clr), FALSE);
}

COLORREF CColorDialog::FieldColor() const
{
    BYTE parts[3];
    const int ids[3] = {COLOR_RED, COLOR_GREEN, COLOR_BLUE};
    for (int i = 0; i < 3; ++i) {
        BOOL translated = FALSE;
        const UINT value = GetDlgItemInt(ids[i], &translated, FALSE);
        // Limited before the cast, since BYTE(300) would give 44 instead of 255.
        parts[i] = BYTE(translated ? std::min(value, 255u) : 0);
    }
    return RGB(parts[0], parts[1], parts[2]);
}

void CColorDialog::OnAddCustom()
{
    m_custom[m_nextCustom] = FieldColor();
    // After box 15 the next one is box 0 again.
    m_nextCustom = (m_nextCustom + 1) % CUSTOM_COLOR_COUNT;
}

void CColorDialog::OnCustom(UINT id)
{
    // Id 725 is box 4, and the next OnAddCustom overwrites that box.
    m_nextCustom = int(id) - COLOR_CUSTOM1;
    SetCurrentColor(m_custom[m_nextCustom]);
}

void CColorDialog::OnOK()
{
    m_cc.rgbResult = FieldColor();
    std::copy_n(m_custom, CUSTOM_COLOR_COUNT, m_cc.lpCustColors);
    EndDialog(IDOK);
}
