// CEditAtomSheet: "Atom Design(s)", the design of the selected atoms on the pages "Design",
// "Radii" and "Material" beside a preview of one atom. It works on one merged design: a field the
// atoms do not share shows empty or unselected, and whatever is left so stays as each atom has it.
#pragma once

#include "designpages.h"
#include "designsheet.h"

constexpr UINT IDS_ATOM_DESIGNS = 692;

class CEditAtomSheet : public CDesignSheet {
    DECLARE_DYNAMIC(CEditAtomSheet)
public:
    CEditAtomSheet();

    // The design into the pages' values (codes to list positions, the no-ellipsoid byte 255 to
    // the third check state, opacity to transparency) and back.
    void SetAtomDesign(const CAtomDesign& design);
    void GetAtomDesign(CAtomDesign& design) const;

    CAtomDesignDlg m_designPage;
    CAtomRadiiDlg m_radiiPage;
    CAtomMaterialDlg m_materialPage;
    CAtomPreviewWnd m_preview;

protected:
    CDesignPreviewWnd& Preview() override { return m_preview; }
    void FillPreview() override { GetAtomDesign(m_preview.m_design); }
};

// The material page's values from reflectivities, shininess and opacity, and back; -999 stays
// -999 both ways, any other opacity is shown as its transparency 1 - opacity.
void SetMaterialValues(CAtomMaterialDlg& page, const float* specular, const float* emissive, BYTE shininess,
                       float opacity);
void GetMaterialValues(const CAtomMaterialDlg& page, float* specular, float* emissive, BYTE& shininess, float& opacity);
// The atom design into the three pages' values and back, as the sheet does it; the atom-type sheet
// shares its pages' mapping.
void SetAtomDesignPages(CAtomDesignDlg& designPage, CAtomRadiiDlg& radiiPage, CAtomMaterialDlg& materialPage,
                        const CAtomDesign& design);
void GetAtomDesignPages(const CAtomDesignDlg& designPage, const CAtomRadiiDlg& radiiPage,
                        const CAtomMaterialDlg& materialPage, CAtomDesign& design);
