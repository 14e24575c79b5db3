// The automatic space-group search: the tolerance scan of Find Symmetry, each candidate tried with
// three merging tolerances, the trial structures that survive the checks scored by the engine's
// R-factor, and the structure transformed into the accepted candidate of the highest number.
#include "pelorindoc.h"

#include "analysis/findsymmetry/findsymmetrysheet.h"
#include "model/base/programmessages.h"
#include "orvix/orvix.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/thread.h"

#include <cmath>

namespace {

constexpr UINT IDS_CHECKING_GROUP = 1093;
constexpr UINT IDS_TRANSFORMING_TO_GROUP = 1094;
constexpr UINT IDS_TRANSFORMED_TO_GROUP = 1095;
constexpr UINT IDS_NO_OTHER_GROUP = 1096;

// The four steps of the sheet with its present tolerances; true when every one succeeded.
bool RunSymmetrySteps(CFindSymmetrySheet& sheet)
{
    return sheet.RunSymmetrySearch() == 1 && sheet.RunSpaceGroupAssignment() == 1 &&
           sheet.RunCellTransformation() == 1 && sheet.ReadTransformedStructure() == 1;
}

void SetTolerances(CFindSymmetrySheet& sheet, const CFindSymmetryInfo& candidate, float merging)
{
    sheet.TolT() = candidate.m_tolT;
    sheet.TolS() = candidate.m_tolS;
    sheet.TolG() = candidate.m_tolG;
    sheet.TolRpsy() = merging;
}

// Whether the trial is the structure itself, perhaps in another setting of its group: the same
// group number in a cell of the same volume (within 1 %) holds the same lattice, whose axes were
// only chosen otherwise (Pbnm as Pnma, P 21/n as P 21/c) or whose origin moved. The structure then
// keeps the setting it was given.
bool SameGroupAndLattice(const CStructure& s, const CStructure& trial)
{
    return trial.symmetry.number == s.symmetry.number && s.cell.volume > 0 && trial.cell.volume > 0 &&
           std::fabs(trial.cell.volume - s.cell.volume) <= 0.01f * s.cell.volume;
}

// A trial worth an engine run: a space group not lower than the structure's, not the structure
// itself again, and a density within 5 % of the structure's.
bool IsCandidateStructure(CStructure& s, CStructure& trial)
{
    if (trial.symmetry.number < s.symmetry.number || SameGroupAndLattice(s, trial))
        return false;
    s.UpdateCrystalData();
    const float density = trial.crystalData.calculatedDensity;
    if (density <= 0.001f)
        return false;
    const float ratio = s.crystalData.calculatedDensity / density;
    return ratio >= 0.95f && ratio <= 1.05f;
}

CString GroupText(UINT formatId, const CString& symbol, int number)
{
    return FormatMessageText(formatId, symbol.GetString(), number);
}

}  // namespace

BOOL CPelorinDoc::FindSpaceGroup()
{
    CStructure& s = m_structure;
    CWnd* main = AfxGetMainWnd();
    CFindSymmetrySheet sheet(&s);
    if (!m_symmetryProgramFolder.IsEmpty())
        sheet.m_programFolder = m_symmetryProgramFolder;
    CArray<CFindSymmetryInfo> candidates;
    CArray<CFindSymmetryInfo> accepted;
    sheet.PrepareWorkFolder();
    sheet.ScanTolerances(candidates);

    for (INT_PTR i = 0; i < candidates.GetSize(); ++i) {
        const CFindSymmetryInfo& candidate = candidates[i];
        ShowStatusText(GroupText(IDS_CHECKING_GROUP, candidate.m_symbol, candidate.m_number));
        for (const float merging : {0.2f, candidate.m_tolRpsy, 2.0f}) {
            SetTolerances(sheet, candidate, merging);
            if (!RunSymmetrySteps(sheet))
                continue;
            CStructure trial;
            if (!trial.DefineStructure(sheet.m_newSymbol, sheet.m_newCell, sheet.m_newParms) ||
                !IsCandidateStructure(s, trial))
                continue;
            if (!main || main->SendMessage(WM_CALCCANDIDATERFACTOR, reinterpret_cast<WPARAM>(&trial),
                                           reinterpret_cast<LPARAM>(this)) != 1)
                continue;
            CFindSymmetryInfo found(candidate);
            found.m_tolRpsy = merging;
            found.m_score = trial.diff42.rFactor;
            bool known = false;
            for (INT_PTR j = 0; j < accepted.GetSize() && !known; ++j)
                known = accepted[j].IsSameResult(found) != 0;
            if (!known)
                accepted.Add(found);
        }
    }

    const INT_PTR best = HighestGroupCandidate(accepted);
    if (best < 0) {
        ShowStatusText(FormatMessageText(IDS_NO_OTHER_GROUP));
        return FALSE;
    }
    const CFindSymmetryInfo& chosen = accepted[best];
    ShowStatusText(GroupText(IDS_TRANSFORMING_TO_GROUP, chosen.m_symbol, chosen.m_number));
    SetTolerances(sheet, chosen, chosen.m_tolRpsy);
    // The candidate passed these steps with the same tolerances a moment ago; should the programs
    // answer otherwise now, the structure stays as it is.
    if (!RunSymmetrySteps(sheet) || OrvixCodeFromSymbol(sheet.m_newSymbol, 0) <= 0) {
        ShowStatusText(FormatMessageText(IDS_NO_OTHER_GROUP));
        return FALSE;
    }
    TakeSymmetryResult(sheet);
    FinishSymmetryChange();
    ShowStatusText(GroupText(IDS_TRANSFORMED_TO_GROUP, s.symmetry.hermannMauguin, s.symmetry.number));
    return TRUE;
}

void CPelorinDoc::TakeSymmetryResult(const CFindSymmetrySheet& sheet)
{
    CStructure& s = m_structure;
    // The reflections follow the structure: into P 1 under the old group, then by the
    // transformation into the new one.
    s.powder.ExpandReflectionsToP1(&s.symmetry);
    s.DefineStructure(sheet.m_newSymbol, sheet.m_newCell, sheet.m_newParms);
    s.powder.TransformReflections(sheet.m_matrix, &s.symmetry);
}

void CPelorinDoc::FinishSymmetryChange()
{
    // The engine adds the transformed structure as a configuration of its own.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_CALCCOSTFUNCTION, 2, reinterpret_cast<LPARAM>(this));
    SetModifiedFlag(TRUE);
    RunAutoBuild();
    UpdateAllViews(nullptr, 0, nullptr);
    UpdateAllViews(nullptr, 0x40000, nullptr);
}
