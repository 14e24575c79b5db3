/*
 * Runs the bitmap export dialog: colour depth, description and resolution, with a text showing the
 * resulting size. DoDataExchange fills the lists and moves values between controls and members,
 * while the change handlers update Resolution and ColorDepthIndex at once and then call
 * UpdateSizeText, so the shown size follows each choice.
 */
#include "savebitmapdlg.h"

#include "platform/ui/ddx.h"

#include <cmath>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CSaveBitmapDlg, CDialog)

BEGIN_MESSAGE_MAP(CSaveBitmapDlg, CDialog)
ON_CBN_EDITCHANGE(IDC_BITMAP_RESOLUTION, &CSaveBitmapDlg::OnEditChangeResolution)
ON_CBN_SELCHANGE(IDC_BITMAP_RESOLUTION, &CSaveBitmapDlg::OnSelChangeResolution)
ON_CBN_SELCHANGE(IDC_BITMAP_COLOR_DEPTH, &CSaveBitmapDlg::OnSelChangeColorDepth)
END_MESSAGE_MAP()

CSaveBitmapDlg::CSaveBitmapDlg() : CDialog(IDD_SAVE_BITMAP) {}

BOOL CSaveBitmapDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Must follow the base call, whose data exchange attaches the combo box and adds the numeric
    // entries; this one goes ahead of them.
    m_resolution.InsertString(0, ScreenEntry);
    UpdateSizeText();
    return TRUE;
}

void CSaveBitmapDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BITMAP_COLOR_DEPTH, m_colorDepth);
    DDX_Control(pDX, IDC_BITMAP_SIZE, m_sizeText);
    DDX_Control(pDX, IDC_BITMAP_RESOLUTION, m_resolution);
    // The exchange can run towards the controls more than once, so the items are added only while
    // the list is empty. They must exist before DDX_CBIndex can select one.
    if (!pDX->m_bSaveAndValidate && m_colorDepth.GetCount() == 0) {
        // The lists' items: the colour depths and the usual resolutions.
        for (const char* depth : {"16", "24"})
            m_colorDepth.AddString(depth);
        for (const char* dpi : {"100", "150", "300", "600"})
            m_resolution.AddString(dpi);
    }
    DDX_CBIndex(pDX, IDC_BITMAP_COLOR_DEPTH, ColorDepthIndex);
    DDX_Text(pDX, IDC_BITMAP_DESCRIPTION, Description);
    if (!pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, IDC_BITMAP_RESOLUTION, Resolution);
    } else if (m_resolution.GetCurSel() >= 0) {
        CString text;
        m_resolution.GetWindowText(text);
        Resolution = float(std::atof(text));
    }
}

void CSaveBitmapDlg::UpdateSizeText()
{
    // Adding 0.5 before floor rounds to the nearest pixel: 3.5 inches at 150 dpi are 525 pixels.
    const long long width = std::llround(std::floor(WidthInches * Resolution + 0.5f));
    const long long height = std::llround(std::floor(HeightInches * Resolution + 0.5f));
    // Index 1 is the "24" entry with 3 bytes a pixel, anything else counts 2. A picture of 1000 x
    // 800 at 24 bits shows 2400000 bytes.
    const long long bytes = width * height * (ColorDepthIndex == 1 ? 3 : 2);
    CString format, text;
    format.LoadString(IDS_BITMAP_SIZE);
    text.Format(format, int(width), int(height), int(bytes));
    m_sizeText.SetWindowText(text);
}

void CSaveBitmapDlg::OnEditChangeResolution()
{
    CString text;
    m_resolution.GetWindowText(text);
    // An emptied field keeps the last resolution, so the size text does not drop to zero during
    // retyping.
    if (!text.IsEmpty())
        Resolution = float(std::atof(text));
    UpdateSizeText();
}

void CSaveBitmapDlg::OnSelChangeResolution()
{
    const int item = m_resolution.GetCurSel();
    if (item >= 0) {
        CString text;
        // The text comes from the list item, because the edit field does not yet hold the new
        // choice when this notification arrives.
        m_resolution.GetLBText(item, text);
        if (!text.IsEmpty())
            Resolution = float(std::atof(text));
    }
    UpdateSizeText();
}

void CSaveBitmapDlg::OnSelChangeColorDepth()
{
    ColorDepthIndex = m_colorDepth.GetCurSel();
    UpdateSizeText();
}
