// CSymmetryDlg: the space-group dialog "Symmetry" (198). The user types a Hermann-Mauguin
// symbol, the symbol followed by its number in brackets, or a space-group code (a number above
// 230); the space-group library resolves a symbol, a short monoclinic one with the unique-axis
// hint. After OK the dialog holds the code (100 x number + setting) and the group's text.
#pragma once

#include "platform/ui/dialog.h"

constexpr UINT IDD_SYMMETRY = 198;
constexpr UINT IDC_SYMMETRY_SYMBOL = 1260;

class CSymmetryDlg : public CDialog {
    DECLARE_DYNAMIC(CSymmetryDlg)
public:
    static constexpr int MaxSymbolLength = 32;

    explicit CSymmetryDlg(CWnd* pParentWnd = nullptr);

    CString m_symbol;
    int m_code = 0;  // below 1: none
    int m_sort = 0;  // the symbols sorted alphabetically
    int m_uniqueAxis = 0;  // 0 none, 1 a, 2 b, 3 c
    int m_wyckoffCheck = 0;  // asks before ending on a setting without Wyckoff positions

    // Sets the code from the typed text; non-zero when the library knows the group.
    int InterpretSymbol();
    // The group's text as the dialog shows it: its symbol and, in brackets, its number, or its
    // code for a setting other than the first; empty for an unknown code.
    static CString GroupText(int code);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void OnSymbolKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    // The typed text interpreted; the message for a group nobody knows. TRUE when known.
    BOOL TakeSymbol();
};
