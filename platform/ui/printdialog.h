// CPrintDialog: the system's dialogs for printing and for the print set-up. Printing here writes
// a PDF file (platform/gdi/printerdc.h), so the destination is that file: the print dialog asks
// for it in edt4 beside what to print (rad1 all, rad2 the selection, rad3 the pages from edt1 to
// edt2); the set-up dialog asks for the paper in cmb2 (A4 or Letter) and the orientation (rad1
// portrait, rad2 landscape). OK checks that the pages lie within the document's and that a file
// is named.
#pragma once

#include "commondialog.h"
#include "printinfo.h"

#include <memory>

// The field of the file the pages go to.
constexpr int edt4 = 0x0483;

// Where printing goes unless the print dialog is asked: the set-up and the file the last print
// run chose, or the program set; none at first (an empty file).
struct PrintDestination {
    PrintSetup setup;
    CString output;
};
void SetDefaultPrintDestination(const PrintDestination& destination);
const PrintDestination& GetDefaultPrintDestination();

class CPrintDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags = PD_ALLPAGES | PD_NOPAGENUMS | PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);

    PRINTDLG m_pd;
    PrintSetup m_setup;
    // The PDF file the pages go to.
    CString m_strOutput;

    INT_PTR DoModal() override;
    // Takes the default destination without showing the dialog; FALSE when there is none.
    BOOL GetDefaults();

    BOOL PrintAll() const { return !PrintSelection() && !PrintRange(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    // The range chosen; -1 when the choice is no range.
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
    CString GetDeviceName() const { return "PDF"; }
    // A printer context on the set-up that writes the chosen file.
    std::unique_ptr<CPrinterDC> CreatePrinterDC() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    BOOL m_bPrintSetupOnly;
    bool AcceptsPage(int id, UINT& page);
};
