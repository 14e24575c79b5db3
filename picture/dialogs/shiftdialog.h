// CShiftDialog: "Shift structure" (146) moves the picture's centre of rotation across the window,
// horizontally and vertically in centimetres. Apply moves the active picture at once through the
// main window (WM_SHIFTSTRUCTURE) and notes that it did; the opener shifts after OK as well.
#pragma once

#include "platform/ui/dialog.h"

constexpr UINT IDD_SHIFT = 146;
constexpr UINT IDC_SHIFT_HORIZONTAL = 1017;
constexpr UINT IDC_SHIFT_VERTICAL = 1018;
constexpr UINT IDC_SHIFT_APPLY = 1020;

class CShiftDialog : public CDialog {
    DECLARE_DYNAMIC(CShiftDialog)
public:
    explicit CShiftDialog(CWnd* pParentWnd = nullptr);

    float m_shift[2] = {};  // cm: horizontal, vertical
    int m_applied = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnApply();
    DECLARE_MESSAGE_MAP()
};
