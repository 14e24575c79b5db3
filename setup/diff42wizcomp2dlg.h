// CDiff42WizComp2Dlg: step 3 of the structure-solution wizard, the single atoms of the cell. It
// owns the wizard's two lists of single atoms and turns a structure's parameter list into them and
// back: the composition (one entry per element and charge, the count per formula unit in the
// occupancy field) and the atoms placed on positions, each standing for its multiplicity.
#pragma once

#include "setup/wizardpages.h"

constexpr UINT IDC_ATOMS_ELEMENT = 1488;
constexpr UINT IDC_ATOMS_CHARGE = 1238;
constexpr UINT IDC_ATOMS_LIST = 1305;
constexpr UINT IDC_ATOMS_PLACE = 1578;
constexpr UINT IDC_ATOMS_Z = 1111;

class CDiff42WizComp2Dlg : public CDiff42WizPage {
public:
    CDiff42WizComp2Dlg() : CDiff42WizPage(IDD_WIZ_ATOMS, resources::IDB_ATOMS_PAGE) {}

    // Appends the single-atom sites of the list (molecule sites are left to the molecules) to
    // the composition, counted per formula unit of m_formulaUnits, the placed ones also to
    // m_placedAtoms and the partly occupied ones to m_partialSites.
    void LoadComposition(const CArray<CParm>& sites);
    // Replaces the list: an unplaced site per element and charge for what the placed atoms leave
    // of the cell's count, then every placed atom. Returns the new number of sites.
    int StoreComposition(CArray<CParm>& sites) const;
    // After a composition entry was deleted: removes the placed atoms whose multiplicities no
    // longer fit into the atoms per cell of their element and charge; returns how many.
    int RemoveExcessPlacedAtoms();

    CArray<CParm> m_composition;
    CArray<CParm> m_placedAtoms;
    // Sites on a position that atoms occupy in part: the engine places whole atoms only.
    CArray<CParm> m_partialSites;
    int m_formulaUnits = 1;  // Z
    int m_spaceFillingMethod = 0;  // 0 effective radii, 1 17 cubic Angstrom per non-H atom
    int m_changed = 0;
    CComboBox m_elements;
    CListCtrl m_list;

    // Statics 1571 and 1575: the cell's contents with the density, and the space filling.
    void UpdateContentsTexts();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardNext() override;
    void OnEntryChanged();
    void OnAdd();
    void OnDelete();
    void OnPlaceAtoms();
    void OnZChanged();
    void OnMethod();
    void OnListChanged(NMHDR*, LRESULT*);
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void AddRow(const CParm& entry);
    // Back alone while neither single atoms nor molecules are given.
    void UpdateWizardButtons();
    int m_controlsMade = 0;
};

// The element of a typed text: 0 for "Du" in any case, -1 for no element symbol.
int ElementOfText(const char* text);

// A site with all three coordinates or with a fix flag (0x10 to 0x80) is placed on a position.
bool IsPlacedSite(const CParm& site);
