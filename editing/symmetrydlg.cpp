#include "editing/symmetrydlg.h"

#include "orvix/orvix_record.h"

#include "platform/ui/ddx.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

#include <cctype>
#include <cstdlib>

namespace {

constexpr UINT IDS_INVALID_SPACE_GROUP = 586;  // "%1:\nInvalid space group!"
constexpr UINT IDS_NO_WYCKOFF_POSITIONS = 1064;
constexpr int LastNumber = 230;  // a larger number is a code

}  // namespace

IMPLEMENT_DYNAMIC(CSymmetryDlg, CDialog)

BEGIN_MESSAGE_MAP(CSymmetryDlg, CDialog)
ON_EN_KILLFOCUS(IDC_SYMMETRY_SYMBOL, &CSymmetryDlg::OnSymbolKillFocus)
END_MESSAGE_MAP()

CSymmetryDlg::CSymmetryDlg(CWnd* pParentWnd) : CDialog(IDD_SYMMETRY, pParentWnd) {}

void CSymmetryDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SYMMETRY_SYMBOL, m_symbol);
    DDV_MaxChars(pDX, m_symbol, MaxSymbolLength);
}

CString CSymmetryDlg::GroupText(int code)
{
    OrvixRecord record;
    if (code < 1 || !record.Fill(code) || record.Code() != code)
        return CString();
    std::string symbol = record.FullSymbol();
    if (symbol.empty())
        symbol = record.ShortSymbol();
    const int number = record.Number() != -1 ? record.Number() : record.EquivalentNumber();
    CString text;
    text.Format("%s (%d)", symbol.c_str(), code % 100 != 0 ? code : number);
    return text;
}

int CSymmetryDlg::InterpretSymbol()
{
    CString text;
    GetDlgItemText(IDC_SYMMETRY_SYMBOL, text);
    text.Trim();
    const int bracket = text.Find('(');
    int number = 0;
    if (!text.IsEmpty() && std::isdigit(static_cast<unsigned char>(text[0])))
        number = std::atoi(text);
    else if (bracket >= 0)
        number = std::atoi(text.Mid(bracket + 1));
    if (number > LastNumber) {
        // Only a code the library knows is a space group.
        m_code = GroupText(number).IsEmpty() ? 0 : number;
    } else {
        CString symbol = bracket > 0 ? text.Left(bracket) : text;
        symbol.Trim();
        m_code = OrvixCodeFromSymbol(symbol, m_uniqueAxis);
    }
    return m_code > 0;
}

BOOL CSymmetryDlg::TakeSymbol()
{
    CString typed;
    GetDlgItemText(IDC_SYMMETRY_SYMBOL, typed);
    if (!InterpretSymbol()) {
        AfxMessageBox(FormatMessageText(IDS_INVALID_SPACE_GROUP, typed.GetString()), MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The group's own text replaces what was typed.
    SetDlgItemText(IDC_SYMMETRY_SYMBOL, GroupText(m_code));
    return TRUE;
}

void CSymmetryDlg::OnSymbolKillFocus()
{
    TakeSymbol();
}

void CSymmetryDlg::OnOK()
{
    if (!TakeSymbol()) {
        auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_SYMMETRY_SYMBOL));
        edit->SetFocus();
        edit->SetSel(0, -1);
        return;
    }
    if (m_wyckoffCheck) {
        OrvixRecord record;
        if (record.Fill(m_code) && record.Code() == m_code && record.WyckoffCount() == 0) {
            CString symbol;
            GetDlgItemText(IDC_SYMMETRY_SYMBOL, symbol);
            if (AfxMessageBox(FormatMessageText(IDS_NO_WYCKOFF_POSITIONS, symbol.GetString()),
                              MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2) != IDYES)
                return;
        }
    }
    CDialog::OnOK();
}
