// COverlayDlg: what the coordinate-system and the legend dialogs share. Both edit an overlay drawn
// over the picture and whether it is shown: where it stands (cm from the corner or centre it is
// aligned to), its text size, line thickness, colour and font. "&Apply" changes the picture at
// once through the opener and stays disabled until the user changes something again; the values
// taken, by Apply or OK, also become the defaults of new pictures.
#pragma once

#include "app/controls/colorcombobox.h"
#include "picture/overlay.h"

#include "platform/ui/dialog.h"
#include "resources/resourceids.h"

#include <functional>

constexpr UINT IDC_OVERLAY_APPLY = 1020;
constexpr UINT IDC_OVERLAY_SHOW = 1043;
constexpr UINT IDC_OVERLAY_FONT = 1202;
constexpr UINT IDC_OVERLAY_COLOR = 1205;
constexpr UINT IDC_OVERLAY_X = 1228;
constexpr UINT IDC_OVERLAY_Y = 1229;
constexpr UINT IDC_OVERLAY_ALIGNMENT = 1230;
constexpr UINT IDC_OVERLAY_FONT_SIZE = 1233;

// The font's attributes as the overlays keep them.
constexpr LONG OverlayBold = 1;
constexpr LONG OverlayItalic = 2;

class COverlayDlg : public CDialog {
    DECLARE_DYNAMIC(COverlayDlg)
public:
    // Apply's change of the active document, once the values have been taken: the opener takes
    // its undo step and writes the values into its overlay.
    std::function<void()> m_apply;
    // Apply took the values as the dialog shows them: set by Apply, cleared by a later change.
    int m_applied = 0;

    int m_show = 0;
    float m_position[2] = {};  // cm: x to the right, y upwards
    int m_alignment = 0;  // 0 centre, 1 top left, 2 top right, 3 bottom left, 4 bottom right
    float m_fontSize = 0;  // cm
    float m_thickness = 0;  // mm
    COLORREF m_colour = kNoColorChoice;
    CString m_fontName;
    LONG m_fontAttributes = 0;

    CColorComboBox m_colorBox;

protected:
    COverlayDlg(UINT templateId, float maxFontSize, UINT thicknessId, float maxThickness, CWnd* pParentWnd);

    // The shared fields from the overlay and back; Take also writes them as defaults.
    void SetOverlay(const OverlaySettings& overlay, BOOL show);
    void TakeOverlay(OverlaySettings& overlay, BOOL& show, CoordSystemSettings& defaults) const;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // A change of a field, a check or a choice makes Apply available again.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Which fields are available.
    virtual void EnableFields() = 0;
    // The control and the label before it.
    void EnableWithLabel(UINT id, BOOL enable);
    void EnableApply(BOOL enable);

    void OnApply();
    void OnFont();
    void OnShow();
    DECLARE_MESSAGE_MAP()

private:
    float m_maxFontSize;
    UINT m_thicknessId;
    float m_maxThickness;
    bool m_filled = false;
};
