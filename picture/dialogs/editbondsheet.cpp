#include "editbondsheet.h"

#include "designfields.h"
#include "editatomsheet.h"

IMPLEMENT_DYNAMIC(CEditBondSheet, CDesignSheet)

CEditBondSheet::CEditBondSheet() : CDesignSheet(IDS_BOND_DESIGNS)
{
    AddPage(&m_designPage);
    AddPage(&m_materialPage);
}

void CEditBondSheet::SetBondDesign(const CBondDesign& d)
{
    m_designPage.m_style = PositionOfCode(BondStyleCodes, d.style);
    m_designPage.m_pen = PositionOfCode(PenCodes, d.pen);
    m_designPage.m_brush = PositionOfCode(BrushCodes, d.brush);
    m_designPage.m_fragmentation = d.fragmentation == MixedByte ? -1 : d.fragmentation;
    m_designPage.m_interior = d.interiorColour;
    m_designPage.m_edge = d.edgeColour;
    m_designPage.m_edgeThickness = d.edgeThickness;
    m_designPage.m_radius = d.radius;
    SetMaterialValues(m_materialPage, d.specular, d.emissive, d.shininess, d.opacity);
}

void CEditBondSheet::GetBondDesign(CBondDesign& d) const
{
    d.style = CodeOfPosition(BondStyleCodes, m_designPage.m_style);
    d.pen = CodeOfPosition(PenCodes, m_designPage.m_pen);
    d.brush = CodeOfPosition(BrushCodes, m_designPage.m_brush);
    d.fragmentation = m_designPage.m_fragmentation < 0 ? MixedByte : BYTE(m_designPage.m_fragmentation);
    d.interiorColour = m_designPage.m_interior;
    d.edgeColour = m_designPage.m_edge;
    d.edgeThickness = m_designPage.m_edgeThickness;
    d.radius = m_designPage.m_radius;
    GetMaterialValues(m_materialPage, d.specular, d.emissive, d.shininess, d.opacity);
}
