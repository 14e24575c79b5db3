// CBondTypeSheet: "Bond Type Designs" (caption 693) edits copies of a structure's bond types, one
// per pair of atom types, with the design of each (designs parallel to the bond types). The list of
// the pairs stands left of the pages "Definition" (the pair's description and bonding sphere),
// "Design" and "Material". "Reset all..." gives every pair the program's default bond design, "Save
// as default" makes the current design that default at once, and the design page's "Unify..."
// copies chosen settings of the current design into all. The opener applies the result
// (ApplyToStructure); "Update created bonds" tells it whether existing bonds take the new designs.
#pragma once

#include "designpages.h"
#include "designpreviews.h"
#include "typesheet.h"

#include "model/bondtypes.h"
#include "model/designs.h"

class CStructure;
class CBondTypeSheet;

constexpr UINT IDS_BOND_TYPE_DESIGNS = 693;
constexpr UINT IDS_SAVE_DEFAULT_BOND_DESIGN = 153;
constexpr UINT IDS_RESET_BOND_DESIGNS = 154;
constexpr UINT IDD_BOND_TYPE_DEFINITION = 188;
constexpr UINT IDC_BOND_TYPE_PAIR = 1243;
constexpr UINT IDC_BOND_TYPE_DESCRIPTION = 1237;
constexpr UINT IDC_BOND_TYPE_ENABLED = 1244;
constexpr UINT IDC_BOND_TYPE_MINIMUM = 1143;
constexpr UINT IDC_BOND_TYPE_MAXIMUM = 1144;

// The pair, its description and its bonding sphere: whether atoms of the two types bond, and
// within which distances (-5 to 99 Å each, not checked against each other).
class CBondTypeDefDlg : public CDesignPage {
    DECLARE_DYNAMIC(CBondTypeDefDlg)
public:
    CBondTypeDefDlg() : CDesignPage(IDD_BOND_TYPE_DEFINITION) {}

    // The bound edits enabled as the check box stands.
    void EnableBounds();

    CString m_pair;
    CString m_description;
    int m_enabled = 0;
    float m_minimum = 0;
    float m_maximum = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool RefreshesPreview() const override { return false; }
};

class CBondTypeSheet : public CTypeSheet {
    DECLARE_DYNAMIC(CBondTypeSheet)
public:
    CBondTypeSheet();

    // Copies of the structure's bond types and of each one's design.
    void LoadStructure(const CStructure& structure);
    // The result into the structure, as the opener applies it after its undo step: when a
    // bound moved by more than 0.001 Å or a pair was switched on or off, every atom loses its
    // bonds-complete mark so that the next connection looks for bonds again; the bond types are
    // replaced, equal designs shared; with "Update created bonds" every bond takes its type's
    // design.
    void ApplyToStructure(CStructure& structure) const;

    // The current pair and its design into the pages; the active page shows them.
    void LoadCurrent();
    // The pages back into the current pair, the active page exchanged first; FALSE when its
    // exchange refused a value.
    BOOL StoreCurrent();
    void Choose(int index) override;
    // "Reset all..." and "Save as default", each after its question.
    void ResetAll() override;
    void SaveAsDefault();
    void Unify() override;

    CArray<CBondType> m_bondTypes;
    CArray<CBondDesign> m_designs;
    const CStructure* m_structure = nullptr;  // names the pairs; not owned
    int m_current = 0;
    BOOL m_updateBonds = FALSE;

    CBondTypeDefDlg m_definitionPage;
    CBondDesignDlg m_designPage;
    CAtomMaterialDlg m_materialPage;
    CBondPreviewWnd m_preview;
    CButton m_saveDefault;
    CButton m_updateBox;

protected:
    CDesignPreviewWnd& Preview() override { return m_preview; }
    void FillPreview() override;
    BOOL OnInitDialog() override;
    bool CreatePreviewColumn() override;
    bool Finish() override;
    bool OnColumnButton(UINT id) override;

private:
    // "name1 .... name2" of the pair.
    CString PairText(const CBondType& bondType) const;
    void RedisplayActive();
};
