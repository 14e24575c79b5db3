#include "editatomsheet.h"

#include "designfields.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CEditAtomSheet, CDesignSheet)

namespace {

float Transparency(float opacity)
{
    return opacity == MixedValue ? MixedValue : 1 - opacity;
}

}  // namespace

void SetMaterialValues(CAtomMaterialDlg& page, const float* specular, const float* emissive, BYTE shininess,
                       float opacity)
{
    std::copy(specular, specular + 3, page.m_specular);
    std::copy(emissive, emissive + 3, page.m_emissive);
    page.m_shininess = shininess;
    page.m_transparency = Transparency(opacity);
}

void GetMaterialValues(const CAtomMaterialDlg& page, float* specular, float* emissive, BYTE& shininess, float& opacity)
{
    std::copy(page.m_specular, page.m_specular + 3, specular);
    std::copy(page.m_emissive, page.m_emissive + 3, emissive);
    shininess = BYTE(page.m_shininess);
    opacity = Transparency(page.m_transparency);
}

CEditAtomSheet::CEditAtomSheet() : CDesignSheet(IDS_ATOM_DESIGNS)
{
    AddPage(&m_designPage);
    AddPage(&m_radiiPage);
    AddPage(&m_materialPage);
}

void CEditAtomSheet::SetAtomDesign(const CAtomDesign& d)
{
    m_designPage.m_style = PositionOfCode(AtomStyleCodes, d.style);
    m_designPage.m_pen = PositionOfCode(PenCodes, d.pen);
    m_designPage.m_brush = PositionOfCode(BrushCodes, d.brush);
    m_designPage.m_interior = d.interiorColour;
    m_designPage.m_edge = d.edgeColour;
    m_designPage.m_pattern = d.patternColour;
    m_designPage.m_edgeThickness = d.edgeThickness;
    m_designPage.m_patternThickness = d.patternThickness;
    m_radiiPage.m_radius = d.ballRadius;
    m_radiiPage.m_spaceFillingRadius = d.spaceFillingRadius;
    m_radiiPage.m_noEllipsoid = d.noEllipsoid == MixedByte ? BST_INDETERMINATE : d.noEllipsoid;
    SetMaterialValues(m_materialPage, d.specular, d.emissive, d.shininess, d.opacity);
}

void CEditAtomSheet::GetAtomDesign(CAtomDesign& d) const
{
    d.style = CodeOfPosition(AtomStyleCodes, m_designPage.m_style);
    d.pen = CodeOfPosition(PenCodes, m_designPage.m_pen);
    d.brush = CodeOfPosition(BrushCodes, m_designPage.m_brush);
    d.interiorColour = m_designPage.m_interior;
    d.edgeColour = m_designPage.m_edge;
    d.patternColour = m_designPage.m_pattern;
    d.edgeThickness = m_designPage.m_edgeThickness;
    d.patternThickness = m_designPage.m_patternThickness;
    d.ballRadius = m_radiiPage.m_radius;
    d.spaceFillingRadius = m_radiiPage.m_spaceFillingRadius;
    d.noEllipsoid = m_radiiPage.m_noEllipsoid == BST_INDETERMINATE ? MixedByte : BYTE(m_radiiPage.m_noEllipsoid);
    GetMaterialValues(m_materialPage, d.specular, d.emissive, d.shininess, d.opacity);
}
