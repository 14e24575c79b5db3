// CAtomTypeAssignDlg: "Assign atom type" (199) gives sites of the parameter list a type. It works on
// a copy of the sites; choosing a type selects the sites that have it, and "Assign" gives the
// selected sites the chosen type. The label under the list names the type of the selected sites.
#pragma once

#include "model/atomtypes.h"
#include "model/parms.h"

#include "platform/core/array.h"
#include "platform/ui/dialog.h"

constexpr UINT IDD_ASSIGN_ATOM_TYPE = 199;
constexpr UINT IDC_ASSIGN_BUTTON = 1266;
constexpr UINT IDC_ASSIGN_SITES = 1269;
constexpr UINT IDC_ASSIGN_TYPE = 1270;
constexpr UINT IDC_ASSIGN_LABEL = 1271;
constexpr UINT IDS_TYPE_NOT_UNIQUE = 163;
constexpr UINT IDS_TYPE_NOT_ASSIGNED = 164;

class CAtomTypeAssignDlg : public CDialog {
    DECLARE_DYNAMIC(CAtomTypeAssignDlg)
public:
    CAtomTypeAssignDlg() : CDialog(IDD_ASSIGN_ATOM_TYPE) {}

    // Runs the dialog on a copy of the sites with the type chosen first; after OK with an
    // assignment made, the sites take the copy's type indices. True when they did.
    static bool AssignSites(CArray<CParm>& parms, const CArray<CAtomType>& types, int chosen);

    // The label of the selected sites: "[Not assigned...]" for none, or when none of them has a
    // type; "[name]" of their one type; "[Not unique...]" when their types differ.
    CString SelectionLabel() const;

    CArray<CParm> m_parms;
    const CArray<CAtomType>* m_types = nullptr;  // not owned
    int m_type = 0;
    bool m_assigned = false;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ChooseType(int type);
    void Assign();
};
