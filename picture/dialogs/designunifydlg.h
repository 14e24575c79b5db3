// The unify dialogs of the type sheets: which of eight design settings the current design hands
// to every design of the list. Box 1005 + i stands for bit i of the mask, which the settings keep
// between runs. The atom designs' dialog (189) and the bond designs' (190) differ in their last two
// settings only.
#pragma once

#include "model/designs.h"

#include "platform/core/array.h"
#include "platform/ui/dialog.h"

constexpr UINT IDD_UNIFY_ATOM_DESIGNS = 189;
constexpr UINT IDD_UNIFY_BOND_DESIGNS = 190;
constexpr UINT IDC_UNIFY_FIRST = 1005;

class CDesignUnifyDlg : public CDialog {
    DECLARE_DYNAMIC(CDesignUnifyDlg)
public:
    explicit CDesignUnifyDlg(UINT id) : CDialog(id) {}

    // Runs the dialog with the boxes of the stored mask; on OK the boxes become the stored mask
    // and true is returned, Cancel leaves it.
    bool Choose(int& storedMask);

    int m_boxes[8] = {};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CAtomDesignUnifyDlg : public CDesignUnifyDlg {
public:
    CAtomDesignUnifyDlg() : CDesignUnifyDlg(IDD_UNIFY_ATOM_DESIGNS) {}
};

class CBondTypeUnifyDlg : public CDesignUnifyDlg {
public:
    CBondTypeUnifyDlg() : CDesignUnifyDlg(IDD_UNIFY_BOND_DESIGNS) {}
};

// The settings of the mask copied from the source into every design: bits 0 style, 1 interior
// colour, 2 brush, 3 edge colour, 4 pen, 5 edge thickness, then 6 pattern colour and 7 pattern
// thickness of atoms, 6 radius and 7 fragmentation of bonds.
void UnifyAtomDesigns(CArray<CAtomDesign>& designs, const CAtomDesign& source, int mask);
void UnifyBondDesigns(CArray<CBondDesign>& designs, const CBondDesign& source, int mask);
