// The wizard's checks of what the engine can run: a cell that is one, data that give reflections,
// something to place; and the doubts the summary lists before Start.
#include "setup/diff42wizsheet.h"

#include "model/base/crystalsystem.h"
#include "model/base/symmetry.h"

#include "platform/ui/stringtable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float UnsetValue = -999.0f;
// Below this the cell's volume factor is taken for a flat cell.
constexpr double FlatCellLimit = 1e-6;
// A filling (percent) no crystal reaches: the densest packings stay well below it, so contents
// above it are a miscount, and a run would only crowd the cell with overlapping atoms.
constexpr float ImpossibleFilling = 150.0f;

// Three angles in degrees span a cell when each lies strictly between 0 and 180 and the volume
// factor 1 - cos^2 al - cos^2 be - cos^2 ga + 2 cos al cos be cos ga is positive.
bool AnglesMakeCell(float alpha, float beta, float gamma)
{
    for (const float angle : {alpha, beta, gamma})
        if (!(angle > 0 && angle < 180))
            return false;
    constexpr double radians = M_PI / 180.0;
    const double ca = std::cos(alpha * radians), cb = std::cos(beta * radians), cg = std::cos(gamma * radians);
    return 1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg > FlatCellLimit;
}

// Differences from a fixed angle (degrees) below this are a typed or stored rounding.
constexpr float SameAngle = 0.01f;

// The angles (alpha, beta, gamma in degrees) the lattice of the group with the code fixes; 0 for
// an angle it leaves free.
std::array<float, 3> FixedAngles(int code)
{
    CSymmetry symmetry;
    symmetry.SetCode(code);
    const int axis = symmetry.uniqueAxis;  // 1 a, 2 b, 3 c, 0 none
    switch (SpaceGroupToLatticeSystem(symmetry.number, code % 100)) {
    case 2:
        if (axis == 0)
            return {0, 0, 0};
        return {axis == 1 ? 0.0f : 90.0f, axis == 2 ? 0.0f : 90.0f, axis == 3 ? 0.0f : 90.0f};
    case 3:
    case 4:
    case 7:
        return {90, 90, 90};
    case 6:
        return {axis == 1 ? 120.0f : 90.0f, axis == 2 ? 120.0f : 90.0f, axis == 1 || axis == 2 ? 90.0f : 120.0f};
    default:
        return {0, 0, 0};
    }
}

}  // namespace

CString CDiff42WizSheet::CellProblem() const
{
    const float* c = m_cellPage.m_cell;
    if (std::any_of(c, c + 6, [](float v) { return v == UnsetValue; }))
        return FormatMessageText(IDS_WIZ_CELL_INCOMPLETE);
    if (!(c[0] > 0 && c[1] > 0 && c[2] > 0))
        return FormatMessageText(IDS_WIZ_CELL_LENGTHS, double(c[0]), double(c[1]), double(c[2]));
    if (!AnglesMakeCell(c[3], c[4], c[5]))
        return FormatMessageText(IDS_WIZ_CELL_ANGLES, double(c[3]), double(c[4]), double(c[5]));
    static const char* const names[] = {"alpha", "beta", "gamma"};
    const std::array<float, 3> fixed = FixedAngles(m_spaceGroupCode);
    for (int i = 0; i < 3; ++i)
        if (fixed[i] != 0 && std::fabs(c[3 + i] - fixed[i]) > SameAngle)
            return FormatMessageText(IDS_WIZ_ANGLE_FIXED, m_cellPage.m_spaceGroupText.GetString(), names[i],
                                     double(fixed[i]), double(c[3 + i]));
    return CString();
}

bool CDiff42WizSheet::DiffractionDataMissing() const
{
    const CDiff42WizDiffDlg& data = m_diffractionPage;
    // A file named for the job is read when the wizard ends.
    const bool fileToRead = data.m_externalFile && !data.m_filePath.IsEmpty();
    return !m_noDiffraction && !data.m_reflectionData && data.m_observedPeaks.GetSize() == 0 && !fileToRead;
}

bool CDiff42WizSheet::ReflectionsMissing() const
{
    const CDiff42WizDiffDlg& data = m_diffractionPage;
    // After a change of the cell the peaks are made again when the wizard ends.
    return !m_noDiffraction && !data.m_reflectionData && data.m_observedPeaks.GetSize() > 0 && !m_cellChanged &&
           data.m_calcPeaks.GetSize() == 0;
}

CString CDiff42WizSheet::NoReflectionsText() const
{
    const CDiff42WizDiffDlg& data = m_diffractionPage;
    return FormatMessageText(IDS_WIZ_NO_REFLECTIONS, double(data.m_patternRange[0]), double(data.m_patternRange[1]),
                             data.m_wavelength);
}

void CDiff42WizSheet::ListDoubts(CStringArray& doubts) const
{
    doubts.RemoveAll();
    CString text;
    if (CellProblem().IsEmpty()) {
        // Above the limit the warning gives the reason Start is refused.
        if (const CString refusal = FillingProblem(); !refusal.IsEmpty())
            doubts.Add(refusal);
        else if (const float filling = GetSpaceFilling(m_spaceFillingMethod); filling > 100.0f)
            doubts.Add(FormatMessageText(IDS_WIZ_OVERFULL, FillingPercent(filling)));
    }
    if (const CString partial = PartialSitesText(); !partial.IsEmpty())
        doubts.Add(FormatMessageText(IDS_WIZ_PARTIAL_SITES, partial.GetString()));
    if (ReflectionsMissing())
        doubts.Add(NoReflectionsText());
    const int potential = m_potentialPage.m_potentialIndex;
    if (!m_noPotential && potential >= 0 && potential < 3 &&
        CDiff42WizPotDlg::FormatParameterStatus(m_atomTypePairs, potential, text) > 0)
        doubts.Add(text);
    // One doubt a line in the warnings box.
    for (INT_PTR i = 0; i < doubts.GetSize(); ++i)
        doubts[i].Replace("\n", " ");
}

CString CDiff42WizSheet::PartialSitesText() const
{
    // A site counts while its species is still in the composition.
    const CArray<CParm>& composition = m_atomsPage.m_composition;
    auto composed = [&composition](const CParm& site) {
        for (INT_PTR i = 0; i < composition.GetSize(); ++i)
            if (composition[i].element == site.element && composition[i].charge == site.charge)
                return true;
        return false;
    };
    CString text;
    const CArray<CParm>& sites = m_atomsPage.m_partialSites;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i)
        if (composed(sites[i]))
            text.AppendFormat("%s%.8s (%d%c, occupancy %.3g)", text.IsEmpty() ? "" : ", ", sites[i].label,
                              int(sites[i].multiplicity), sites[i].wyckoffLetter, double(sites[i].occupancy));
    return text;
}

CString CDiff42WizSheet::FillingProblem() const
{
    const float filling = GetSpaceFilling(m_spaceFillingMethod);
    if (filling <= ImpossibleFilling)
        return CString();
    return FormatMessageText(IDS_WIZ_IMPOSSIBLE_FILLING, FillingPercent(filling), int(ImpossibleFilling));
}

CString CDiff42WizSheet::StartProblem() const
{
    CString problem = CellProblem();
    if (!problem.IsEmpty())
        return problem;
    if (ClassifyComposition() == CompositionEmpty)
        return FormatMessageText(IDS_WIZ_NOTHING_TO_PLACE);
    if (const CString refusal = FillingProblem(); !refusal.IsEmpty())
        return refusal;
    if (DiffractionDataMissing())
        return FormatMessageText(IDS_WIZ_NO_DIFFRACTION_DATA);
    if (ReflectionsMissing())
        return NoReflectionsText();
    return CString();
}

int FillingPercent(float filling)
{
    // Shown as a whole percentage; a value out of int's range or none at all shows its bound.
    if (std::isnan(filling))
        return 0;
    return int(std::clamp(filling, -1e6f, 1e6f));
}
