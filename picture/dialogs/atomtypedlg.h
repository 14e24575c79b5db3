// CAtomTypeDlg: "Atom Types" (261), the plain editor of copies of a structure's atom types: the
// symbol, the description and the effective radius (the radius of the bonding spheres) of each,
// copies of types ("New"), the program's default radii ("Reset radii"), the assignment of sites,
// and on OK the removal of the types no site uses. The designs only travel with their types; the
// created atoms keep their types when the opener applies the result.
#pragma once

#include "model/atomtypes.h"
#include "model/designs.h"
#include "model/parms.h"

#include "platform/core/array.h"
#include "platform/ui/dialog.h"

class CStructure;

constexpr UINT IDD_ATOM_TYPES = 261;
constexpr UINT IDS_RESET_RADII = 697;
constexpr UINT IDC_TYPES_LIST = 1305;
constexpr UINT IDC_TYPES_NEW = 1428;
constexpr UINT IDC_TYPES_RESET_RADII = 1029;
constexpr UINT IDC_TYPES_UPDATE_RESOURCES = 1210;
constexpr UINT IDC_TYPES_DESCRIPTION_TEXT = 1276;
constexpr UINT IDC_TYPES_SYMBOL = 1236;
constexpr UINT IDC_TYPES_ASSIGN = 1266;
constexpr UINT IDC_TYPES_DESCRIPTION = 1237;
constexpr UINT IDC_TYPES_RADIUS = 1429;

// The effective radius "Reset radii" gives a type: the mean of the components' defaults for a
// mixed site, else the radius of the program's default type of its element and oxidation number,
// 1.2 Å without one.
float DefaultEffectiveRadius(const CAtomType& type);

class CAtomTypeDlg : public CDialog {
    DECLARE_DYNAMIC(CAtomTypeDlg)
public:
    CAtomTypeDlg() : CDialog(IDD_ATOM_TYPES) {}

    // Copies of the structure's types, their designs and its sites.
    void LoadStructure(const CStructure& structure);
    // The result into the structure, the created atoms left as they are, as the opener applies
    // it after its undo step; with "Update resources" the types go into the program's defaults.
    void ApplyToStructure(CStructure& structure) const;

    CArray<CAtomType> m_types;
    CArray<CAtomDesign> m_designs;
    CArray<CParm> m_parms;
    int m_current = 0;
    BOOL m_updateResources = FALSE;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    // The current type into the fields, and back (a radius that is no single number stays).
    void ShowCurrent();
    void ReadCurrent();
    void NewType();
    void ResetRadii();
};
