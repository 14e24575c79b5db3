// CAtomTypeSheet: "Atom Type Designs" (caption 691) edits copies of a structure's atom types with
// the design of each (designs parallel to the types) and the sites' type indices. The list of the
// types stands left of the pages "Definition", "Design", "Radii" and "Material", which show the
// current type; leaving a type takes the pages back into it. "New" adds a copy of the current
// type, "Reset all..." gives every simple type the program's default design, the design page's
// "Unify..." copies chosen settings of the current design into all, "Assign to..." gives sites a
// type, and OK offers to remove the types no site uses. The opener applies the result; the two
// check boxes tell it whether the created atoms and the program's defaults take it too.
#pragma once

#include "designpages.h"
#include "designpreviews.h"
#include "typesheet.h"

#include "model/atomtypes.h"
#include "model/designs.h"
#include "model/parms.h"

constexpr UINT IDS_ATOM_TYPE_DESIGNS = 691;
constexpr UINT IDS_RESET_ATOM_DESIGNS = 155;
constexpr UINT IDD_ATOM_TYPE_RADII = 186;
constexpr UINT IDD_ATOM_TYPE_DEFINITION = 187;
constexpr UINT IDC_RADII_EFFECTIVE = 1015;
constexpr UINT IDC_TYPE_DESCRIPTION_TEXT = 1235;
constexpr UINT IDC_TYPE_SYMBOL = 1236;
constexpr UINT IDC_TYPE_DESCRIPTION = 1237;
constexpr UINT IDC_TYPE_COMPONENT = 1239;
constexpr UINT IDC_TYPE_MIXED_GROUP = 1240;
constexpr UINT IDC_TYPE_COMPONENT_LABEL = 1241;
constexpr UINT IDC_TYPE_COLOUR_LABEL = 1242;
constexpr UINT IDC_TYPE_COLOUR = 1205;
constexpr UINT IDC_TYPE_ASSIGN = 1266;

class CAtomTypeSheet;
class CStructure;

// The type's description, symbol and text, and for a mixed site the colour of each component.
class CAtomTypeDefDlg : public CDesignPage {
    DECLARE_DYNAMIC(CAtomTypeDefDlg)
public:
    CAtomTypeDefDlg() : CDesignPage(IDD_ATOM_TYPE_DEFINITION) {}

    // Shows the mixed-site controls for the type (a mixed site: its components, the first chosen);
    // hides them for any other.
    void ShowType(const CAtomType& type, int index);
    // The shown component's colour into the type; nothing without a chosen component.
    void TakeComponentColour(CAtomType& type) const;
    int ShownIndex() const { return m_shownIndex; }

    CString m_symbol;
    CString m_description;
    CString m_descriptionText;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Leaving the page keeps the colour chosen for the shown component.
    BOOL OnKillActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool RefreshesPreview() const override { return false; }
    void OnOK() override;

private:
    CAtomTypeSheet& Sheet() const;
    CColorComboBox m_colour;
    int m_component = -1;
    int m_shownIndex = -1;
};

// The design's drawing radii with the type's effective radius, the radius of its bonding spheres.
class CAtomTypeRadiiDlg : public CAtomRadiiDlg {
    DECLARE_DYNAMIC(CAtomTypeRadiiDlg)
public:
    CAtomTypeRadiiDlg() : CAtomRadiiDlg(IDD_ATOM_TYPE_RADII) {}

    float m_effectiveRadius = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CAtomTypeSheet : public CTypeSheet {
    DECLARE_DYNAMIC(CAtomTypeSheet)
public:
    CAtomTypeSheet();

    // Copies of the structure's types, their designs and its sites.
    void LoadStructure(const CStructure& structure);
    // The result into the structure, as the opener applies it after its undo step (the created
    // atoms follow with "Update atoms", the program's defaults with "Update resources").
    void ApplyToStructure(CStructure& structure) const;

    // The current type and its design into the pages; the active page shows them.
    void LoadCurrent();
    // The pages back into the current type and design, the active page exchanged first when
    // asked; FALSE when its exchange refused a value.
    BOOL StoreCurrent(BOOL exchange);
    void Choose(int index) override;
    // "New": a copy of the current type after it becomes the current one; its index.
    int NewType();
    // "Reset all...": every simple type with a default design takes it.
    void ResetAll() override;
    void Unify() override;
    // "Assign to...": the sites' types from the assignment dialog.
    void AssignTypes();
    // The Symbol edit left: the list shows its text for the current type.
    void RenameCurrent(const CString& symbol);

    CArray<CAtomType> m_types;
    CArray<CAtomDesign> m_designs;
    CArray<CParm> m_parms;
    int m_current = 0;
    BOOL m_updateAtoms = FALSE;
    BOOL m_updateResources = FALSE;

    CAtomTypeDefDlg m_definitionPage;
    CAtomDesignDlg m_designPage;
    CAtomTypeRadiiDlg m_radiiPage;
    CAtomMaterialDlg m_materialPage;
    CAtomPreviewWnd m_preview;
    CButton m_new;
    CButton m_updateAtomsBox;
    CButton m_updateResourcesBox;

protected:
    CDesignPreviewWnd& Preview() override { return m_preview; }
    void FillPreview() override;
    BOOL OnInitDialog() override;
    bool CreatePreviewColumn() override;
    bool Finish() override;
    bool OnColumnButton(UINT id) override;

private:
    // The pages' values into the type and design given.
    void StorePages(CAtomType& type, CAtomDesign& design);
    // The active page shows the current values again; the Definition page its type.
    void RedisplayActive();
};
