/*
 * Turns a structure into the input files of one local refinement run, or into a sentence saying
 * why that cannot be done. WriteRefinementJob drives it: it settles the observed data, asks
 * GetRefinementRefusal, and only on an empty answer copies the choices into the job and writes the
 * files. The refusal checks return a finished message for the user or an empty string, and the
 * first message found ends the questioning. Preparation has to come first, because the data check
 * judges the lines the structure would give the engine at that moment.
 */
#include "refinementjob.h"

#include "enginecell.h"
#include "jobscript.h"

#include "model/base/profilefields.h"
#include "model/structure.h"
#include "powder/diffractiondata.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Compared exactly, which works because -999 has an exact float representation.
constexpr float Unset = -999.0f;

// The label is a fixed array that may be filled to its last character without a terminator, so
// strnlen bounds the read. An empty label falls back to the element's symbol.
CString Label(const CParm& p)
{
    CString label(p.label, int(strnlen(p.label, sizeof p.label)));
    return label.IsEmpty() ? ProfileSymbol(p.element) : label;
}

// NaN fails each comparison and so counts as no cell. Lengths need the extra finite test because
// infinity is greater than 0; the bound of 180 already keeps infinity out of the angles.
bool HasCell(const CCell& c)
{
    const float lengths[3] = {c.a, c.b, c.c};
    const float angles[3] = {c.alpha, c.beta, c.gamma};
    return std::all_of(lengths, lengths + 3, [](float v) { return v > 0 && std::isfinite(v); }) &&
           std::all_of(angles, angles + 3, [](float v) { return v > 0 && v < 180; });
}

// Set and finite: a place the engine can be told.
bool IsPlace(const float* xyz)
{
    return std::all_of(xyz, xyz + 3, [](float v) { return v != Unset && std::isfinite(v); });
}

// The kind of observed data the run compares with: the pattern's own when it has a format, else
// the job's; a refinement always compares with some.
SHORT DataKindOf(const CStructure& s)
{
    // Without a pattern format the job's own kind decides, folded to 0 or 1: a stored 2, for
    // example, becomes 0.
    if (s.powder.dataFormat == -1)
        return SHORT(s.diff42.dataKind == 1 ? 1 : 0);
    return SHORT(IsReflectionFormat(s.powder.dataFormat) ? 1 : 0);
}

// Formats the lines into a throwaway array just to count them, so peaks that yield no line for the
// engine count as no data.
int ObservedLineCount(const CStructure& s)
{
    CStringArray lines;
    return DataKindOf(s) == 1 ? s.powder.FormatReflectionLines(lines) : FormatEnginePeakLines(s, lines);
}

// Letter and multiplicity must both match one entry. The loop is capped at the table's size in
// case the count is larger, and a group without entries matches no site.
bool IsGroupPosition(const CSymmetry& symmetry, const CParm& p)
{
    for (int k = 0; k < std::min(symmetry.wyckoffCount, int(CSymmetry::MaxWyckoff)); ++k)
        if (symmetry.wyckoff[k].letter == p.wyckoffLetter && symmetry.wyckoff[k].multiplicity == p.multiplicity)
            return true;
    return false;
}

// Multiplicity 4 with letter a gives "4a".
CString WyckoffName(const CParm& p)
{
    CString name;
    name.Format("%d%c", int(p.multiplicity), p.wyckoffLetter);
    return name;
}

// The sites that share a position with another site, found on a copy so that the structure's
// own marks, which its last update set, play no part.
CString MixedSiteRefusal(const CStructure& s)
{
    // Atoms of rigid bodies are left out, so only free-standing sites are compared with each
    // other.
    CParms parms;
    for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i)
        if (s.parms.sites[i].rigidBodyIndex < 0)
            parms.sites.Add(s.parms.sites[i]);
    parms.FindMixedSites(s.cell);
    for (INT_PTR i = 0; i < parms.sites.GetSize(); ++i) {
        const CParm& head = parms.sites[i];
        // Each shared position has one head; its members carry the same mixedSiteIndex. The
        // function returns at the first head, so one message names one shared position even when
        // there are several.
        if (!(head.siteFlags & SiteMixedHead))
            continue;
        CString names = Label(head);
        for (INT_PTR k = 0; k < parms.sites.GetSize(); ++k)
            if ((parms.sites[k].siteFlags & SiteMixedMember) && parms.sites[k].mixedSiteIndex == head.mixedSiteIndex)
                names += ", " + Label(parms.sites[k]);
        return "The sites " + names +
               " share one position. The engine places one atom on a position, so a structure with mixed "
               "sites cannot be refined.";
    }
    return CString();
}

// Looks at the sites first, then the molecules, and reports the first problem. Within a site the
// position is tested before the element and the Wyckoff position, so a site with several problems
// is reported for its missing position.
CString SiteRefusal(const CStructure& s)
{
    const CSymmetry& symmetry = s.symmetry;
    const CString group = symmetry.hermannMauguin.IsEmpty() ? CString("its space group") : symmetry.hermannMauguin;
    for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i) {
        const CParm& p = s.parms.sites[i];
        // An atom of a molecule is not judged alone: its body is checked as a whole below.
        if (p.rigidBodyIndex >= 0)
            continue;
        if (!IsPlace(p.xyz))
            return "The site " + Label(p) + " has no position. A refinement starts from the positions of all sites.";
        if (ProfileSymbol(p.element).IsEmpty())
            return "The site " + Label(p) + " has no element the engine knows.";
        if (!IsGroupPosition(symmetry, p))
            return "The site " + Label(p) + " stands on no Wyckoff position of " + group + " (" + WyckoffName(p) +
                   "). A refinement places each site on its Wyckoff position.";
    }
    const CDiff42& job = s.diff42;
    for (INT_PTR b = 0; b < job.rigidBodies.GetSize(); ++b) {
        const CDiff42Rigid& body = job.rigidBodies[b];
        // The anchor must index one of the body's own atoms, so a body without atoms is never
        // placed, whatever its position holds.
        const bool placed = body.anchorAtom >= 0 && body.anchorAtom < body.atoms.GetSize() && IsPlace(body.position);
        if (!placed)
            return "The molecule " + CString(body.name) +
                   " has no position. A refinement starts from the positions of all molecules.";
    }
    return CString();
}

}  // namespace

int PrepareRefinementData(CStructure& s)
{
    CDiff42& job = s.diff42;
    // An energy-only job compares with no data, so its data kind stays untouched.
    if (job.energyOnly != 0)
        return 0;
    job.dataKind = DataKindOf(s);
    // A peak list is built only for peak data with observed peaks and no list yet. An existing
    // list is kept, so a second call does not replace it.
    if (job.dataKind == 1 || s.powder.peakList.GetSize() > 0 || s.powder.observedPeaks.GetSize() == 0)
        return 0;
    return BuildEnginePeakList(s);
}

CString GetRefinementRefusal(const CStructure& s)
{
    const CDiff42& job = s.diff42;
    if (!HasCell(s.cell))
        return "The structure has no cell. A refinement needs the cell's lengths and angles.";
    if (s.parms.sites.GetSize() == 0 && job.rigidBodies.GetSize() == 0)
        return "The structure has no atoms to refine.";
    if (s.symmetry.code <= 0)
        return "The space group " + s.symmetry.hermannMauguin +
               " is given by its operators only. The engine places sites on the Wyckoff positions of a numbered "
               "group: transform the structure to a standard setting to refine it.";
    // What the structure itself lacks comes first: it stays whatever data are imported.
    if (const CString site = SiteRefusal(s); !site.IsEmpty())
        return site;
    if (const CString mixed = MixedSiteRefusal(s); !mixed.IsEmpty())
        return mixed;
    // The count needs the cell and group checked above, which is why it comes last. With observed
    // peaks present but no line to write, the message blames the cell and space group rather than
    // a missing import.
    if (job.energyOnly == 0 && ObservedLineCount(s) == 0)
        return s.powder.observedPeaks.GetSize() > 0 && DataKindOf(s) == 0
                   ? CString(
                         "No peak of the pattern lies at a reflection of the cell and space group: there is "
                         "nothing to refine against.")
                   : CString("The structure has no diffraction data to refine against. Import a pattern first.");
    return CString();
}

int WriteRefinementJob(CStructure& s, const RefinementChoices& choices, const CString& folder, const CString& jobName,
                       CString& refusal, JobFileFailure& failure)
{
    // This may change the data kind and the peak list even when the refinement is then refused.
    PrepareRefinementData(s);
    refusal = GetRefinementRefusal(s);
    if (!refusal.IsEmpty())
        return RefinementRefused;
    CDiff42& job = s.diff42;
    job.cfWeight = choices.costWeight;
    job.writeStep = choices.writeStep;
    job.wizardValue1 = choices.convergenceSteps;
    job.wizardValue2 = choices.convergenceLimit;
    // Sites named by their positions need the group the positions belong to, also for a structure
    // that no wizard has set up.
    job.useSpaceGroup = SHORT(s.symmetry.code > 100 ? 1 : 0);

    const CString stem = folder + jobName;
    CStringArray script, configuration;
    WriteJobScript(s, jobName, script, JobScriptRefinementOnce);
    WriteJobConfig(s, jobName, configuration, FALSE);
    // The && chain stops at the first file that fails, leaving its details in failure. Files
    // written before it are not removed here.
    const bool written = WriteJobTextFile(stem + ".inp", script, IDS_SCRIPT_FILE, failure) &&
                         WriteObservedData(s, stem, failure) &&
                         WriteJobTextFile(stem + ".cfg", configuration, IDS_CONFIGURATION_FILE, failure) &&
                         WritePotentialAndSymmetry(s, stem, failure) && WriteMoleculeFiles(s, folder, failure);
    return written ? RefinementWritten : RefinementFileFailed;
}
