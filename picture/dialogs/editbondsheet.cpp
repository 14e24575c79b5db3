/*
 * Carries one bond design between its data and two pages, design and material. The sheet's methods
 * pass its own pages to the free functions at the end. The material part goes through
 * SetMaterialValues and GetMaterialValues of the atom design, so opacity and mixed values are
 * treated alike for atoms and bonds.
 */
#include "editbondsheet.h"

#include "designfields.h"
#include "editatomsheet.h"

IMPLEMENT_DYNAMIC(CEditBondSheet, CDesignSheet)

CEditBondSheet::CEditBondSheet() : CDesignSheet(IDS_BOND_DESIGNS)
{
    AddPage(&m_designPage);
    AddPage(&m_materialPage);
}

void CEditBondSheet::SetBondDesign(const CBondDesign& design)
{
    SetBondDesignPages(m_designPage, m_materialPage, design);
}

void CEditBondSheet::GetBondDesign(CBondDesign& design) const
{
    GetBondDesignPages(m_designPage, m_materialPage, design);
}

void SetBondDesignPages(CBondDesignDlg& designPage, CAtomMaterialDlg& materialPage, const CBondDesign& d)
{
    designPage.m_style = PositionOfCode(BondStyleCodes, d.style);
    designPage.m_pen = PositionOfCode(PenCodes, d.pen);
    designPage.m_brush = PositionOfCode(BrushCodes, d.brush);
    // The mixed byte becomes -1, which stands for no choice; any other value is already the
    // position, so 1 stays 1.
    designPage.m_fragmentation = d.fragmentation == MixedByte ? -1 : d.fragmentation;
    designPage.m_interior = d.interiorColour;
    designPage.m_edge = d.edgeColour;
    designPage.m_edgeThickness = d.edgeThickness;
    designPage.m_radius = d.radius;
    SetMaterialValues(materialPage, d.specular, d.emissive, d.shininess, d.opacity);
}

void GetBondDesignPages(const CBondDesignDlg& designPage, const CAtomMaterialDlg& materialPage, CBondDesign& d)
{
    d.style = CodeOfPosition(BondStyleCodes, designPage.m_style);
    d.pen = CodeOfPosition(PenCodes, designPage.m_pen);
    d.brush = CodeOfPosition(BrushCodes, designPage.m_brush);
    // A negative position goes back to the mixed byte, so a choice left open is still mixed
    // afterwards.
    d.fragmentation = designPage.m_fragmentation < 0 ? MixedByte : BYTE(designPage.m_fragmentation);
    d.interiorColour = designPage.m_interior;
    d.edgeColour = designPage.m_edge;
    d.edgeThickness = designPage.m_edgeThickness;
    d.radius = designPage.m_radius;
    GetMaterialValues(materialPage, d.specular, d.emissive, d.shininess, d.opacity);
}
