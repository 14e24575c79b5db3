/*
 * Holds the program's default print destination and runs two dialogs, for printing and for the
 * print set-up, from templates built in code. m_bPrintSetupOnly decides in DoModal, OnInitDialog
 * and OnOK which of the two is meant, because both use rad1 and rad2 with different meanings.
 * OnInitDialog fills the controls from the members. OnOK checks the entries and writes them back
 * to the members, from which the caller reads the choice or makes a printer context.
 */
#include "printdialog.h"

#include "button.h"
#include "combobox.h"
#include "edit.h"
#include "printspooler.h"
#include "static.h"

IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

BEGIN_MESSAGE_MAP(CPrintDialog, CCommonDialog)
ON_BN_CLICKED(chx1, &CPrintDialog::OnPrintToFile)
END_MESSAGE_MAP()

namespace {

PrintDestination& DefaultDestination()
{
    // Made on first use, so it is ready even for code that runs during the program's static
    // initialisation.
    static PrintDestination destination;
    return destination;
}

}  // namespace

void SetDefaultPrintDestination(const PrintDestination& destination)
{
    DefaultDestination() = destination;
}

const PrintDestination& GetDefaultPrintDestination()
{
    // The reference is to the live destination: a later SetDefaultPrintDestination changes what it
    // shows, so a caller that needs the old values must copy them.
    return DefaultDestination();
}

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bPrintSetupOnly(bPrintSetupOnly)
{
    // The flags passed in replace the defaults of PRINTDLG altogether.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
}

INT_PTR CPrintDialog::DoModal()
{
    if (m_bPrintSetupOnly)
        return RunModal(CommonTemplate(
            "Print Setup", 200, 70,
            {
                {"STATIC", IDC_STATIC, "Si&ze:", WS_VISIBLE, 7, 9, 30, 8},
                {"COMBOBOX", cmb2, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 40, 7, 80, 40},
                {"BUTTON", rad1, "P&ortrait", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 7, 27, 60, 10},
                {"BUTTON", rad2, "L&andscape", WS_VISIBLE | BS_AUTORADIOBUTTON, 7, 39, 60, 10},
                {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 150, 7, 40, 14},
                {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 150, 24, 40, 14},
            }));
    // The order of the controls matters. A label's mnemonic moves the focus to the control after
    // it, and the radio buttons form one group from rad1 up to the next WS_GROUP, which the "from"
    // label carries.
    return RunModal(CommonTemplate(
        "Print", 220, 126,
        {
            {"STATIC", IDC_STATIC, "&Printer:", WS_VISIBLE, 7, 9, 50, 8},
            {"COMBOBOX", cmb4, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, 60, 7, 150, 60},
            {"BUTTON", chx1, "Print to &file", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 7, 27, 60, 10},
            {"STATIC", IDC_STATIC, "File &name:", WS_VISIBLE, 7, 43, 50, 8},
            {"EDIT", edt4, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 60, 41, 150, 14},
            {"BUTTON", rad1, "&All", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 7, 63, 60, 10},
            {"BUTTON", rad2, "S&election", WS_VISIBLE | BS_AUTORADIOBUTTON, 7, 75, 60, 10},
            {"BUTTON", rad3, "Pa&ges", WS_VISIBLE | BS_AUTORADIOBUTTON, 7, 87, 40, 10},
            {"STATIC", IDC_STATIC, "f&rom:", WS_VISIBLE | WS_GROUP, 50, 88, 20, 8},
            {"EDIT", edt1, "", WS_VISIBLE | WS_TABSTOP, 72, 86, 25, 14},
            {"STATIC", IDC_STATIC, "&to:", WS_VISIBLE, 100, 88, 15, 8},
            {"EDIT", edt2, "", WS_VISIBLE | WS_TABSTOP, 117, 86, 25, 14},
            {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 125, 106, 40, 14},
            {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 170, 106, 40, 14},
        }));
}

BOOL CPrintDialog::GetDefaults()
{
    const PrintDestination& destination = DefaultDestination();
    // A file or a printer alone is enough; a set-up without either does not count as a
    // destination, and the members then stay as they were.
    if (destination.output.IsEmpty() && destination.printer.IsEmpty())
        return FALSE;
    m_setup = destination.setup;
    m_strOutput = destination.output;
    m_strPrinter = destination.printer;
    return TRUE;
}

BOOL CPrintDialog::OnInitDialog()
{
    if (m_bPrintSetupOnly) {
        CComboBox* paper = static_cast<CComboBox*>(GetDlgItem(cmb2));
        paper->AddString("A4");
        paper->AddString("Letter");
        // The index follows the order of the two AddString calls, and OnOK relies on it too: 0 is
        // A4 and 1 is Letter. A paper size other than Letter shows as A4.
        paper->SetCurSel(m_setup.paperSize == DMPAPER_LETTER ? 1 : 0);
        CheckRadioButton(rad1, rad2, m_setup.orientation == DMORIENT_LANDSCAPE ? rad2 : rad1);
        return CCommonDialog::OnInitDialog();
    }
    SetDlgItemText(edt4, m_strOutput);
    SetDlgItemText(cmb4, m_strPrinter);
    // No printer means printing to a file, which is also the start when neither is set.
    CheckDlgButton(chx1, m_strPrinter.IsEmpty() ? BST_CHECKED : BST_UNCHECKED);
    // Checking the box from code sends no click, so the fields are enabled and disabled by a
    // direct call.
    OnPrintToFile();
    SetDlgItemInt(edt1, m_pd.nFromPage, FALSE);
    SetDlgItemInt(edt2, m_pd.nToPage, FALSE);
    // The selection comes before the range should both flags be set.
    CheckRadioButton(rad1, rad3, PrintSelection() ? rad2 : PrintRange() ? rad3 : rad1);
    if (m_pd.Flags & PD_NOSELECTION)
        GetDlgItem(rad2)->EnableWindow(FALSE);
    if (m_pd.Flags & PD_NOPAGENUMS)
        for (const int id : {rad3, edt1, edt2})
            GetDlgItem(id)->EnableWindow(FALSE);
    return CCommonDialog::OnInitDialog();
}

void CPrintDialog::OnPrintToFile()
{
    const BOOL toFile = IsDlgButtonChecked(chx1) == BST_CHECKED;
    // Disabling a field keeps its text, so switching back and forth loses nothing.
    GetDlgItem(edt4)->EnableWindow(toFile);
    GetDlgItem(cmb4)->EnableWindow(!toFile);
}

// Reads a page number and accepts it from nMinPage to nMaxPage, both included; an empty field or
// other text that is no number is refused as well. With pages 1 to 5, a 6 brings the message and
// returns the focus to the field. The page is overwritten even on refusal, so OnOK passes local
// variables.
bool CPrintDialog::AcceptsPage(int id, UINT& page)
{
    BOOL translated = FALSE;
    page = GetDlgItemInt(id, &translated, FALSE);
    if (translated && page >= m_pd.nMinPage && page <= m_pd.nMaxPage)
        return true;
    CString message;
    message.Format("This value is not within the page range.\nEnter a number between %u and %u.", UINT(m_pd.nMinPage),
                   UINT(m_pd.nMaxPage));
    Prompt(message, MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(GetDlgItem(id));
    return false;
}

void CPrintDialog::OnOK()
{
    if (m_bPrintSetupOnly) {
        m_setup.paperSize = static_cast<CComboBox*>(GetDlgItem(cmb2))->GetCurSel() == 1 ? DMPAPER_LETTER : DMPAPER_A4;
        m_setup.orientation = GetCheckedRadioButton(rad1, rad2) == rad2 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        EndDialog(IDOK);
        return;
    }
    // The entries are checked in local variables. Each refusal returns with the dialog still open
    // and the members unchanged.
    const bool toFile = IsDlgButtonChecked(chx1) == BST_CHECKED;
    CString output, printer;
    GetDlgItemText(edt4, output);
    GetDlgItemText(cmb4, printer);
    // Trimmed first, so that a file name of nothing but blanks counts as empty.
    output.Trim();
    printer.Trim();
    if (toFile && output.IsEmpty()) {
        Prompt("Enter the name of the file to print to.", MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(edt4));
        return;
    }
    if (!toFile && !IsValidPrinterName(printer)) {
        Prompt(printer + "\nThe printer name is not valid.", MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(cmb4));
        return;
    }
    const int choice = GetCheckedRadioButton(rad1, rad3);
    // The fields are read when the page range is chosen; for the other choices these earlier
    // numbers are kept and whatever stands in the fields is ignored.
    UINT from = m_pd.nFromPage, to = m_pd.nToPage;
    if (choice == rad3) {
        // The second field is tested only after the first has passed, so one message appears at a
        // time.
        if (!AcceptsPage(edt1, from) || !AcceptsPage(edt2, to))
            return;
        if (from > to) {
            Prompt("The 'From' value cannot be greater than the 'To' value.", MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(edt1));
            return;
        }
    }
    // A printer receives a file the printing run makes for it.
    m_strOutput = toFile ? output : m_strOutput;
    // An empty printer name records that the file itself is the destination.
    m_strPrinter = toFile ? CString() : printer;
    // The choice bits alone are replaced; the flags that say what the dialog offers stay.
    // PD_ALLPAGES is 0, so printing everything means that neither bit is set.
    m_pd.Flags &= ~(PD_SELECTION | PD_PAGENUMS);
    m_pd.Flags |= choice == rad2 ? PD_SELECTION : choice == rad3 ? PD_PAGENUMS : PD_ALLPAGES;
    // AcceptsPage has held both numbers to limits that are WORDs themselves, so the casts lose
    // nothing.
    m_pd.nFromPage = WORD(from);
    m_pd.nToPage = WORD(to);
    EndDialog(IDOK);
}

std::unique_ptr<CPrinterDC> CPrintDialog::CreatePrinterDC() const
{
    // The context is the caller's. It takes m_strOutput even when a printer is chosen, in which
    // case OnOK has left that member unchanged.
    return std::make_unique<CPrinterDC>(m_setup, m_strOutput);
}
