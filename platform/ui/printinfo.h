// CPrintInfo: what one printing or preview run of a view knows and tells the view: the print
// set-up and destination, the pages the print dialog chose, the page being printed, whether to
// go on, and the rectangle to draw the page in.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/rect.h"
#include "platform/gdi/printerdc.h"

// What the print dialog prints: all pages, the selection, or the page range.
constexpr DWORD PD_ALLPAGES = 0x0000;
constexpr DWORD PD_SELECTION = 0x0001;
constexpr DWORD PD_PAGENUMS = 0x0002;
// The dialog offers no selection choice.
constexpr DWORD PD_NOSELECTION = 0x0004;
// The dialog offers no page range.
constexpr DWORD PD_NOPAGENUMS = 0x0008;
// The print set-up dialog rather than the print dialog.
constexpr DWORD PD_PRINTSETUP = 0x0040;

// The print dialog's choices.
struct PRINTDLG {
    DWORD Flags = PD_ALLPAGES | PD_NOSELECTION;
    WORD nFromPage = 1;
    WORD nToPage = 0xFFFF;
    WORD nMinPage = 1;
    WORD nMaxPage = 0xFFFF;
};

class CPrintInfo {
public:
    PrintSetup m_setup;
    // The PDF file the pages go to, and the printer that then receives it (none: the file is the
    // destination).
    CString m_strOutput;
    CString m_strPrinter;
    PRINTDLG m_pd;
    BOOL m_bDirect = FALSE;  // printed without the dialog
    BOOL m_bPreview = FALSE;  // drawn for the preview
    // A view whose page count is not known clears it when it has printed its last page.
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    // The printable area of the page, in the view's logical units while it prints.
    CRect m_rectDraw;

    void SetMinPage(UINT page) { m_pd.nMinPage = WORD(page); }
    void SetMaxPage(UINT page) { m_pd.nMaxPage = WORD(page); }
    UINT GetMinPage() const { return m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pd.nMaxPage; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintAll() const { return !PrintSelection() && !PrintRange(); }
    // The pages to print: the chosen range, else all the view has.
    UINT GetFromPage() const { return PrintRange() ? m_pd.nFromPage : m_pd.nMinPage; }
    UINT GetToPage() const { return PrintRange() ? m_pd.nToPage : m_pd.nMaxPage; }
};
