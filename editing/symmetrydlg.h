// CSymmetryDlg: the space-group dialog "Symmetry" (198). The user types a Hermann-Mauguin
// symbol, the symbol followed by its number in brackets, the group's number (1 to 230, its usual
// setting) or a space-group code (a number above 230), or picks a setting in the tree of every setting the space-group library knows, grouped
// by number; the library resolves a symbol, a short monoclinic one with the unique-axis hint. A
// read-only text beside the tree describes the chosen group. After OK the dialog holds the code
// (100 x number + setting) and the group's text.
#pragma once

#include "orvix/orvix_record.h"

#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/treectrl.h"

#include <vector>

constexpr UINT IDD_SYMMETRY = 198;
constexpr UINT IDC_SYMMETRY_SYMBOL = 1260;
constexpr UINT IDC_SYMMETRY_DESCRIPTION = 1276;
constexpr UINT IDC_SYMMETRY_TREE = 1291;
constexpr UINT IDC_SYMMETRY_SORT = 1292;
// "%1:\nInvalid space group!", also said by the solution wizard's cell page for a typed group.
constexpr UINT IDS_INVALID_SPACE_GROUP = 586;

class CSymmetryDlg : public CDialog {
    DECLARE_DYNAMIC(CSymmetryDlg)
public:
    static constexpr int MaxSymbolLength = 32;

    explicit CSymmetryDlg(CWnd* pParentWnd = nullptr);
    ~CSymmetryDlg() override;

    CString m_symbol;
    int m_code = 0;  // below 1: none
    int m_sort = 0;  // the symbols sorted alphabetically
    int m_uniqueAxis = 0;  // 0 none, 1 a, 2 b, 3 c
    int m_wyckoffCheck = 0;  // asks before ending on a setting without Wyckoff positions

    // The codes the dialog asks the library for, ascending: every number from 1 to 372 with the
    // settings it may have.
    static const std::vector<int>& CandidateCodes();
    // The records of the candidate codes the library knows.
    void LoadCandidates();
    // The tree entries from the candidates, the first setting of a number at the root and its
    // other settings below it; returns their number.
    int FillTree();
    // Sets the code from the typed text; non-zero when the library knows the group.
    int InterpretSymbol();
    // The code of a text as the symbol field takes it (unique axis 0 none, 1 a, 2 b, 3 c, for a
    // short monoclinic symbol); 0 for a group the library does not know.
    static int CodeOfText(CString text, int uniqueAxis);
    // The description of the current code in its field.
    void ShowDescription();
    // The description of a code: symbols, crystal system, centring, operators and Wyckoff
    // positions; string 171 for a code the library does not know.
    static CString DescriptionText(int code);
    // The group's text as the dialog shows it: its symbol and, in brackets, its number, or its
    // code for a setting other than the first; empty for an unknown code.
    static CString GroupText(int code);

    // The tree's entries in the order they were inserted, with their codes.
    int GetEntryCount() const { return int(m_entryCodes.size()); }
    int GetEntryCode(int entry) const { return m_entryCodes[size_t(entry)]; }
    HTREEITEM GetEntryItem(int entry) const { return m_entryItems[size_t(entry)]; }
    // The entry of a code, null when the tree has none.
    HTREEITEM FindEntry(int code) const;
    CTreeCtrl& Tree() { return m_tree; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnSymbolKillFocus();
    void OnSortClicked();
    void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // The typed text interpreted; the message for a group nobody knows, else the tree's entry of
    // the code selected. TRUE when known.
    BOOL TakeSymbol();
    static CString EntryText(const OrvixRecord& record);

    std::vector<OrvixRecord> m_candidates;
    CEdit m_description;
    CTreeCtrl m_tree;
    std::vector<int> m_entryCodes;
    std::vector<HTREEITEM> m_entryItems;
    int m_refilling = 0;  // selection changes of the tree are ignored while set
};
