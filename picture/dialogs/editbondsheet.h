// CEditBondSheet: "Bond Design(s)", the design of the selected bonds on the pages "Design" and
// "Material" beside a preview of one horizontal bond; the twin of the atom design sheet.
#pragma once

#include "designpages.h"
#include "designsheet.h"

constexpr UINT IDS_BOND_DESIGNS = 694;

class CEditBondSheet : public CDesignSheet {
    DECLARE_DYNAMIC(CEditBondSheet)
public:
    CEditBondSheet();

    // Codes to list positions, a mixed fragmentation (255) to -1, opacity to transparency.
    void SetBondDesign(const CBondDesign& design);
    void GetBondDesign(CBondDesign& design) const;

    CBondDesignDlg m_designPage;
    CAtomMaterialDlg m_materialPage;
    CBondPreviewWnd m_preview;

protected:
    CDesignPreviewWnd& Preview() override { return m_preview; }
    void FillPreview() override { GetBondDesign(m_preview.m_design); }
};
// The bond design into the two pages' values and back, as the sheet does it; the bond-type sheet
// shares its pages' mapping.
void SetBondDesignPages(CBondDesignDlg& designPage, CAtomMaterialDlg& materialPage, const CBondDesign& design);
void GetBondDesignPages(const CBondDesignDlg& designPage, const CAtomMaterialDlg& materialPage, CBondDesign& design);
