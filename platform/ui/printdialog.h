// CPrintDialog: the system's dialogs for printing and for the print set-up. Printing writes a PDF
// file (platform/gdi/printerdc.h), which either is the destination or goes to a printer through
// the system's spooler (printspooler.h): the print dialog asks, with "Print to file" (chx1)
// checked, for the file in edt4, else for the printer's name in cmb4, beside what to print (rad1
// all, rad2 the selection, rad3 the pages from edt1 to edt2); the set-up dialog asks for the paper
// in cmb2 (A4 or Letter) and the orientation (rad1 portrait, rad2 landscape). OK checks that the
// pages lie within the document's and that a file or a valid printer name is given.
#pragma once

#include "commondialog.h"
#include "printinfo.h"

#include <memory>

// The field of the file the pages go to and the printer's name.
constexpr int edt4 = 0x0483;
constexpr int cmb4 = 0x0473;

// Where printing goes unless the print dialog is asked: the set-up and the file or printer the
// last print run chose, or the program set; none at first (neither a file nor a printer).
struct PrintDestination {
    PrintSetup setup;
    CString output;
    CString printer{};  // when set, the printer the file goes to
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
    // The PDF file the pages go to, or the printer that receives them.
    CString m_strOutput;
    CString m_strPrinter;

    INT_PTR DoModal() override;
    // Takes the default destination without showing the dialog; FALSE when there is none.
    BOOL GetDefaults();

    // Whether the dialog is the print set-up's.
    BOOL IsPrintSetup() const { return m_bPrintSetupOnly; }
    BOOL PrintAll() const { return !PrintSelection() && !PrintRange(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    // The range chosen; -1 when the choice is no range.
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
    CString GetDeviceName() const { return m_strPrinter.IsEmpty() ? CString("PDF") : m_strPrinter; }
    // A printer context on the set-up that writes the chosen file.
    std::unique_ptr<CPrinterDC> CreatePrinterDC() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    // Enables the file's or the printer's field as "Print to file" says.
    void OnPrintToFile();

    BOOL m_bPrintSetupOnly;
    bool AcceptsPage(int id, UINT& page);
};
