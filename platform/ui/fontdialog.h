// CFontDialog: the system's dialog that asks for a font. The face is typed or chosen in cmb1,
// the style ("Regular", "Italic", "Bold", "Bold Italic") in cmb2, the size in points in cmb3;
// with CF_EFFECTS the check boxes chx1 (strikeout) and chx2 (underline) follow. OK writes the
// font description: the face, weight 700 or 400, italic, the effects, and a height for the
// screen (96 pixels per inch); an empty size keeps the height it had.
#pragma once

#include "commondialog.h"

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;  // only a face of the list
constexpr DWORD CF_SCALABLEONLY = 0x00020000;

struct CHOOSEFONTA {
    LOGFONTA* lpLogFont = nullptr;
    INT iPointSize = 0;  // tenths of a point
    DWORD Flags = 0;
    COLORREF rgbColors = 0;
};
using CHOOSEFONT = CHOOSEFONTA;
using LPLOGFONT = LOGFONTA*;

class CFontDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    // With a description the dialog starts from it (CF_INITTOLOGFONTSTRUCT) and OK writes the
    // result back into it as well as into m_lf. The printer context plays no part: the faces are
    // the screen's.
    explicit CFontDialog(LPLOGFONT lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);

    CHOOSEFONT m_cf;
    LOGFONT m_lf;

    INT_PTR DoModal() override;

    CString GetFaceName() const { return m_lf.lfFaceName; }
    // Tenths of a point.
    int GetSize() const { return m_cf.iPointSize; }
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsBold() const { return m_lf.lfWeight >= FW_SEMIBOLD; }
    BOOL IsItalic() const { return m_lf.lfItalic; }
    BOOL IsUnderline() const { return m_lf.lfUnderline; }
    BOOL IsStrikeOut() const { return m_lf.lfStrikeOut; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    void GetCurrentFont(LPLOGFONT lplf) const { *lplf = m_lf; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
