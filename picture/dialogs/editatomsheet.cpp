/*
 * Carries one atom design between its data and three property pages: style, pen and brush as list
 * positions, opacity as transparency, colours and sizes as they are. The sheet's SetAtomDesign and
 * GetAtomDesign pass its own pages to the free functions below, which work on whatever pages they
 * are given, so another sheet can share the mapping. The two directions mirror each other, so a
 * field added to one belongs in the other as well.
 */
#include "editatomsheet.h"

#include "designfields.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CEditAtomSheet, CDesignSheet)

namespace {

// Its own inverse, so both directions share it: 0.25 becomes 0.75 and 0.75 becomes 0.25. The mixed
// marker has to pass through unchanged, since 1 minus -999 would give 1000, which no longer reads
// as mixed.
float Transparency(float opacity)
{
    return opacity == MixedValue ? MixedValue : 1 - opacity;
}

}  // namespace

// specular and emissive must each point to three floats.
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
    // Narrowed to a byte, so the page has to keep the number within 0 to 255.
    shininess = BYTE(page.m_shininess);
    opacity = Transparency(page.m_transparency);
}

CEditAtomSheet::CEditAtomSheet() : CDesignSheet(IDS_ATOM_DESIGNS)
{
    AddPage(&m_designPage);
    AddPage(&m_radiiPage);
    AddPage(&m_materialPage);
}

void CEditAtomSheet::SetAtomDesign(const CAtomDesign& design)
{
    SetAtomDesignPages(m_designPage, m_radiiPage, m_materialPage, design);
}

void CEditAtomSheet::GetAtomDesign(CAtomDesign& design) const
{
    GetAtomDesignPages(m_designPage, m_radiiPage, m_materialPage, design);
}

void SetAtomDesignPages(CAtomDesignDlg& designPage, CAtomRadiiDlg& radiiPage, CAtomMaterialDlg& materialPage,
                        const CAtomDesign& d)
{
    designPage.m_style = PositionOfCode(AtomStyleCodes, d.style);
    designPage.m_pen = PositionOfCode(PenCodes, d.pen);
    designPage.m_brush = PositionOfCode(BrushCodes, d.brush);
    designPage.m_interior = d.interiorColour;
    designPage.m_edge = d.edgeColour;
    designPage.m_pattern = d.patternColour;
    designPage.m_edgeThickness = d.edgeThickness;
    designPage.m_patternThickness = d.patternThickness;
    radiiPage.m_radius = d.ballRadius;
    radiiPage.m_spaceFillingRadius = d.spaceFillingRadius;
    // The mixed byte becomes the check box's third state; 0 and 1 already are its unchecked and
    // checked states.
    radiiPage.m_noEllipsoid = d.noEllipsoid == MixedByte ? BST_INDETERMINATE : d.noEllipsoid;
    SetMaterialValues(materialPage, d.specular, d.emissive, d.shininess, d.opacity);
}

void GetAtomDesignPages(const CAtomDesignDlg& designPage, const CAtomRadiiDlg& radiiPage,
                        const CAtomMaterialDlg& materialPage, CAtomDesign& d)
{
    d.style = CodeOfPosition(AtomStyleCodes, designPage.m_style);
    d.pen = CodeOfPosition(PenCodes, designPage.m_pen);
    d.brush = CodeOfPosition(BrushCodes, designPage.m_brush);
    d.interiorColour = designPage.m_interior;
    d.edgeColour = designPage.m_edge;
    d.patternColour = designPage.m_pattern;
    d.edgeThickness = designPage.m_edgeThickness;
    d.patternThickness = designPage.m_patternThickness;
    d.ballRadius = radiiPage.m_radius;
    d.spaceFillingRadius = radiiPage.m_spaceFillingRadius;
    d.noEllipsoid = radiiPage.m_noEllipsoid == BST_INDETERMINATE ? MixedByte : BYTE(radiiPage.m_noEllipsoid);
    GetMaterialValues(materialPage, d.specular, d.emissive, d.shininess, d.opacity);
}
