/*
 * Translates between the stored display data and the members of five property pages, which the
 * sheet owns. SetDisplayData belongs before the pages are created, since they fill their controls
 * from those members; GetDisplayData is the way back and reads members, not controls, so the pages
 * must have exchanged their data by then. The two functions mirror each other, and a new setting
 * needs a line in both.
 */
#include "displaystructuresheet.h"

#include "picture/displaydata.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDisplayStructureSheet, CPropertySheet)

CDisplayStructureSheet::CDisplayStructureSheet() : CPropertySheet(IDS_REPRESENTATION)
{
    // The order of these calls is the order of the tabs.
    AddPage(&m_standard);
    AddPage(&m_rendering);
    AddPage(&m_lighting);
    AddPage(&m_ellipsoids);
    AddPage(&m_colours);
}

BOOL CDisplayStructureSheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The first page is the one that tells the main window to take the settings, so Apply marks it
    // changed even if only another page was edited. Without a window, as when its tab has not been
    // created, it is left alone.
    if (LOWORD(wParam) == UINT(ID_APPLY_NOW) && m_standard.GetSafeHwnd())
        m_standard.SetModified(TRUE);
    return CPropertySheet::OnCommand(wParam, lParam);
}

void CDisplayStructureSheet::SetDisplayData(const CDisplayData& d, const CStructure* structure, BOOL anisotropic)
{
    // Stored models count from 1, radio buttons from 0: 1 becomes 0 and 3 becomes 2. Any other
    // value, 2 included, shows as 1, ball-and-stick, and is written back as 2.
    m_standard.m_model = d.model == 1 ? 0 : d.model == 3 ? 2 : 1;
    m_standard.m_projection = d.centralProjection ? 1 : 0;
    m_standard.m_cameraDistance = d.cameraDistance;
    m_standard.m_enlargement = d.enlargement;
    m_standard.m_stereo = d.stereo;
    m_standard.m_stereoDistance = d.stereoDistance;
    m_standard.m_stereoAngle = d.stereoAngle;
    m_standard.m_depthCueing = d.depthCueing;
    m_standard.m_depthCueingIntensity = d.depthCueingIntensity;
    m_standard.m_shadingEdge = d.shadingEdge;
    m_standard.m_frontEmphasizing = d.frontEmphasizing;
    m_standard.m_bondTapering = d.bondTapering;
    m_standard.m_radiusFactor = d.radiusFactor;
    m_standard.m_blackOnWhite = d.blackOnWhite;
    m_standard.m_background = d.backgroundColour;

    m_rendering.m_rendered = d.rendered;
    m_rendering.m_sticks = d.sticks;
    m_rendering.m_stickRadius = d.stickRadius;
    m_rendering.m_superimpose = d.superimposeMode;
    m_rendering.m_superimposeFactor = d.superimposeFactor;
    // The four entries are atom mode, atom resolution, bond mode and bond resolution, in that
    // order.
    m_rendering.m_atomResolutionMode = d.resolutions[0];
    m_rendering.m_atomResolution = UINT(d.resolutions[1]);
    m_rendering.m_bondResolutionMode = d.resolutions[2];
    m_rendering.m_bondResolution = UINT(d.resolutions[3]);

    m_lighting.m_lighting = d.lighting;
    m_lighting.m_intensity = d.lightIntensity;
    std::copy_n(d.lightVector, 3, m_lighting.m_vector);
    std::copy_n(d.ambientLight, 3, m_lighting.m_ambient);
    std::copy_n(d.diffuseLight, 3, m_lighting.m_diffuse);
    std::copy_n(d.specularLight, 3, m_lighting.m_specular);

    m_ellipsoids.m_show = d.ellipsoidsShown;
    // The flags are single bits, so a stored 5 (1 + 4) ticks m_basicOnly and m_backLines and
    // leaves the other two off.
    m_ellipsoids.m_basicOnly = (d.ellipsoidFlags & 1) != 0;
    m_ellipsoids.m_solidBack = (d.ellipsoidFlags & 2) != 0;
    m_ellipsoids.m_backLines = (d.ellipsoidFlags & 4) != 0;
    m_ellipsoids.m_byDistance = (d.ellipsoidFlags & 8) != 0;
    // A negative count is raised to 0 first; as an unsigned number, -1 would become 4294967295,
    // far above the page's limit of 32. The explicit SHORT is needed because the literal 0 is an
    // int.
    m_ellipsoids.m_hatchCount = UINT(std::max<SHORT>(d.ellipsoidHatchNumber, 0));
    m_ellipsoids.m_hatchDistance = d.ellipsoidHatchDistance;
    m_ellipsoids.m_probability = d.ellipsoidProbability;
    m_ellipsoids.m_anisotropic = anisotropic;

    m_colours.m_criterion = d.colourCriterion;
    m_colours.m_mixedSites = d.mixedSiteStyle;
    // These lengths must agree with the arrays on both sides and with the table in OnEditColours.
    std::copy_n(d.oxidationColours, 13, m_colours.m_oxidation);
    std::copy_n(d.occupationColours, 11, m_colours.m_occupation);
    std::copy_n(d.symmetryColours, 48, m_colours.m_symmetry);
    std::copy_n(d.bravaisColours, 4, m_colours.m_bravais);
    std::copy_n(d.cellColours, 2, m_colours.m_cell);
    std::copy_n(d.wyckoffColours, 27, m_colours.m_wyckoff);
    for (int i = 0; i < 6; ++i)
        m_colours.m_cellRange[i] = d.cellRange[i];
    m_colours.m_structure = structure;
}

// Overwrites only the fields the pages edit and leaves the rest of d as it was. The structure
// pointer and the anisotropic flag are inputs for display and are not written back.
void CDisplayStructureSheet::GetDisplayData(CDisplayData& d) const
{
    d.model = SHORT(m_standard.m_model + 1);
    d.centralProjection = m_standard.m_projection == 1;
    d.cameraDistance = m_standard.m_cameraDistance;
    d.enlargement = m_standard.m_enlargement;
    d.stereo = BYTE(m_standard.m_stereo);
    d.stereoDistance = m_standard.m_stereoDistance;
    d.stereoAngle = m_standard.m_stereoAngle;
    d.depthCueing = BYTE(m_standard.m_depthCueing);
    d.depthCueingIntensity = m_standard.m_depthCueingIntensity;
    d.shadingEdge = m_standard.m_shadingEdge;
    d.frontEmphasizing = m_standard.m_frontEmphasizing;
    d.bondTapering = m_standard.m_bondTapering;
    d.radiusFactor = m_standard.m_radiusFactor;
    d.blackOnWhite = BYTE(m_standard.m_blackOnWhite);
    d.backgroundColour = m_standard.m_background;

    d.rendered = BYTE(m_rendering.m_rendered);
    d.sticks = BYTE(m_rendering.m_sticks);
    d.stickRadius = m_rendering.m_stickRadius;
    d.superimposeMode = BYTE(m_rendering.m_superimpose);
    d.superimposeFactor = m_rendering.m_superimposeFactor;
    d.resolutions[0] = SHORT(m_rendering.m_atomResolutionMode);
    d.resolutions[1] = SHORT(m_rendering.m_atomResolution);
    d.resolutions[2] = SHORT(m_rendering.m_bondResolutionMode);
    d.resolutions[3] = SHORT(m_rendering.m_bondResolution);

    d.lighting = BYTE(m_lighting.m_lighting);
    d.lightIntensity = m_lighting.m_intensity;
    std::copy_n(m_lighting.m_vector, 3, d.lightVector);
    std::copy_n(m_lighting.m_ambient, 3, d.ambientLight);
    std::copy_n(m_lighting.m_diffuse, 3, d.diffuseLight);
    std::copy_n(m_lighting.m_specular, 3, d.specularLight);

    d.ellipsoidsShown = BYTE(m_ellipsoids.m_show);
    // Rebuilds the whole field from the four switches: m_basicOnly with m_byDistance gives 1 | 8 =
    // 9.
    d.ellipsoidFlags = SHORT((m_ellipsoids.m_basicOnly ? 1 : 0) | (m_ellipsoids.m_solidBack ? 2 : 0) |
                             (m_ellipsoids.m_backLines ? 4 : 0) | (m_ellipsoids.m_byDistance ? 8 : 0));
    d.ellipsoidHatchNumber = SHORT(m_ellipsoids.m_hatchCount);
    d.ellipsoidHatchDistance = m_ellipsoids.m_hatchDistance;
    d.ellipsoidProbability = m_ellipsoids.m_probability;

    d.colourCriterion = SHORT(m_colours.m_criterion);
    d.mixedSiteStyle = SHORT(m_colours.m_mixedSites);
    std::copy_n(m_colours.m_oxidation, 13, d.oxidationColours);
    std::copy_n(m_colours.m_occupation, 11, d.occupationColours);
    std::copy_n(m_colours.m_symmetry, 48, d.symmetryColours);
    std::copy_n(m_colours.m_bravais, 4, d.bravaisColours);
    std::copy_n(m_colours.m_cell, 2, d.cellColours);
    std::copy_n(m_colours.m_wyckoff, 27, d.wyckoffColours);
    // The range is stored in signed chars, so only values from -128 to 127 come back unchanged.
    for (int i = 0; i < 6; ++i)
        d.cellRange[i] = static_cast<signed char>(m_colours.m_cellRange[i]);
}
