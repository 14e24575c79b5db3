// CColorDialog: the system's dialog that asks for a colour. The colour is typed as red, green
// and blue (0 to 255; more counts as 255, no number as 0) into COLOR_RED, COLOR_GREEN and
// COLOR_BLUE. The sixteen custom colours are buttons COLOR_CUSTOM1 to COLOR_CUSTOM1 + 15: a
// click makes that colour the current one and its box the one COLOR_ADD puts the current colour
// into, the boxes in turn otherwise. OK returns the colour and writes the custom colours back.
#pragma once

#include "commondialog.h"

constexpr DWORD CC_RGBINIT = 0x0001;  // start with rgbResult
constexpr DWORD CC_FULLOPEN = 0x0002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x0004;
constexpr DWORD CC_SOLIDCOLOR = 0x0080;
constexpr DWORD CC_ANYCOLOR = 0x0100;

constexpr int COLOR_RED = 706;
constexpr int COLOR_GREEN = 707;
constexpr int COLOR_BLUE = 708;
constexpr int COLOR_ADD = 712;
constexpr int COLOR_CUSTOM1 = 721;
constexpr int CUSTOM_COLOR_COUNT = 16;

struct CHOOSECOLORA {
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr;  // sixteen colours
    DWORD Flags = 0;
};
using CHOOSECOLOR = CHOOSECOLORA;

class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    // A colour other than black starts the dialog (CC_RGBINIT); the custom colours are the
    // process's saved ones.
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    CHOOSECOLOR m_cc;

    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    // While the dialog is open: shows the colour as the current one.
    void SetCurrentColor(COLORREF clr);
    // The process's sixteen custom colours, white until changed.
    static COLORREF* GetSavedCustomColors();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnAddCustom();
    void OnCustom(UINT id);
    COLORREF FieldColor() const;

    COLORREF m_custom[CUSTOM_COLOR_COUNT] = {};
    int m_nextCustom = 0;
};
