// CSaveBitmapDlg: the "Bitmap Settings" dialog the structure view shows before it saves the
// picture as a bitmap. The user picks the resolution (dots per inch; the list offers the screen's
// own first) and the colour depth; the size in pixels and bytes follows every change.
#pragma once

#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/static.h"

constexpr UINT IDD_SAVE_BITMAP = 200;
constexpr UINT IDC_BITMAP_COLOR_DEPTH = 1205;
constexpr UINT IDC_BITMAP_RESOLUTION = 1275;
constexpr UINT IDC_BITMAP_DESCRIPTION = 1276;
constexpr UINT IDC_BITMAP_SIZE = 1350;
constexpr UINT IDS_BITMAP_DESCRIPTION = 168;
constexpr UINT IDS_BITMAP_SIZE = 584;

class CSaveBitmapDlg : public CDialog {
    DECLARE_DYNAMIC(CSaveBitmapDlg)
public:
    CSaveBitmapDlg();

    // Shows the size at the resolution and depth chosen.
    void UpdateSizeText();

    CComboBox m_colorDepth;
    CStatic m_sizeText;
    CComboBox m_resolution;
    int ColorDepthIndex = -1;  // 0 16 bits per pixel, 1 24
    CString Description;
    CString ScreenEntry;
    float Resolution = 0;
    float WidthInches = 0;
    float HeightInches = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnEditChangeResolution();
    void OnSelChangeResolution();
    void OnSelChangeColorDepth();
    DECLARE_MESSAGE_MAP()
};
