#include "jobscript.h"

#include "enginecell.h"
#include "jobs/jobnames.h"
#include "model/base/profilefields.h"
#include "model/structure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

constexpr float Unset = -999.0f;

bool UsesPotential(const CDiff42& job)
{
    return job.potentialKind != 2 && job.typePairs.GetSize() > 0;
}

// The fractional part of value + 1000, so that anything from -1000 on lies in [0, 1).
double Wrapped(float value)
{
    const double shifted = double(value) + 1000.0;
    return shifted - std::floor(shifted);
}

float WrittenCharge(float charge)
{
    return charge == Unset ? 0.0f : charge;
}

// The atoms of a free entry, its occupancy, as the script's reader takes them: rounded and held to
// the count's limit; an occupancy that is no number is the unset mark.
int FreeAtomCount(float occupancy)
{
    if (std::isnan(occupancy))
        return int(Unset);
    const double limit = FreeAtomCountLimit;
    return int(std::floor(std::clamp(double(occupancy), -limit, limit) + 0.5));
}

int FixFlags(const CParm& p)
{
    return p.engineFlags >> 4;
}

bool IsPlaced(const CParm& p)
{
    return (p.xyz[0] != Unset && p.xyz[1] != Unset && p.xyz[2] != Unset) || FixFlags(p) != 0;
}

CString WyckoffText(const CParm& p)
{
    CString text;
    if (p.multiplicity >= 1 && p.multiplicity <= 192)
        text.Format("%d", int(p.multiplicity));
    text += p.wyckoffLetter;
    return text;
}

bool HasDummyAtom(const CDiff42& job, const CArray<const CParm*>& entries)
{
    for (INT_PTR b = 0; b < job.rigidBodies.GetSize(); ++b)
        for (INT_PTR a = 0; a < job.rigidBodies[b].atoms.GetSize(); ++a)
            if (job.rigidBodies[b].atoms[a].element == 0)
                return true;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        if (entries[i]->element == 0)
            return true;
    return false;
}

void AddDummyScattering(const CDiff42& job, CStringArray& lines)
{
    CString line;
    const int radiation = job.radiationCode % 10;
    if (radiation == 1) {
        line.Format("set(dumscatter,%9.7lf,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0)", job.dummyScatterNeutron);
    } else {
        const double* v = radiation == 0 ? job.dummyScatterXray : job.dummyScatterElectron;
        line.Format("set(dumscatter,%9.7lf,%9.7lf,%9.7lf,%9.7lf,%9.7lf,%9.7lf,%9.7lf,%9.7lf,%9.7lf)", v[0], v[1], v[2],
                    v[3], v[4], v[5], v[6], v[7], v[8]);
    }
    lines.Add(line);
}

// Where an atom of a placed body stands: its anchor atom at the body's position, the others around
// it as the molecule has them; without a position the anchor atom stands at the cell's origin.
void PlaceBodyAtom(const CCell& cell, const CDiff42Rigid& body, const tagDIFF42RIGIDATOM& atom, float* xyz)
{
    const tagDIFF42RIGIDATOM& anchor = body.atoms[std::min<INT_PTR>(body.anchorAtom, body.atoms.GetSize() - 1)];
    const bool positioned = std::none_of(body.position, body.position + 3, [](float v) { return v == Unset; });
    const float cartesian[3] = {atom.x - anchor.x, atom.y - anchor.y, atom.z - anchor.z};
    cell.VezavodCoordinates(cartesian, xyz, 0);
    for (int k = 0; positioned && k < 3; ++k)
        xyz[k] += body.position[k];
}

}  // namespace

int WriteJobScript(const CStructure& structure, const char* jobName, CStringArray& lines, int kind)
{
    const CDiff42& job = structure.diff42;
    const CPowder& pattern = structure.powder;
    const bool looping = kind == JobScriptSolution || kind == JobScriptRefinement;
    const bool refining = kind == JobScriptRefinement || kind == JobScriptRefinementOnce;
    const bool withStructure = looping || kind == JobScriptRefinementOnce;
    CString line;
    auto add = [&](const CString& text) { lines.Add(text); };

    if (looping && (job.seed > 1 || job.runCount > 0)) {
        line.Format("set(seed,%d)", int(job.seed));
        add(line);
        if (job.runCount > 0)
            add("loopstart");
    }

    CArray<const CParm*> placed, free;
    for (INT_PTR i = 0; i < structure.parms.sites.GetSize(); ++i) {
        const CParm& p = structure.parms.sites[i];
        if (p.rigidBodyIndex < 0)
            (IsPlaced(p) ? placed : free).Add(&p);
    }

    if (!withStructure) {
        line.Format("loadcfg(%s.cfg)", jobName);
        add(line);
    } else {
        add("set(cell," + FormatEngineCell(structure.cell, ',') + ")");
        if (job.useSpaceGroup > 0) {
            line.Format("spacegroup(%s)", jobName);
            add(line);
        }
        CStringArray files;
        GetMoleculeFileNames(job.rigidBodies, files);
        for (INT_PTR b = 0; b < job.rigidBodies.GetSize(); ++b) {
            const CDiff42Rigid& body = job.rigidBodies[b];
            if (body.anchorAtom < 0)
                continue;
            line.Format("placerigid(%s,%d,%6.5f,%6.5f,%6.5f,%d,%d)", files[b].GetString(), int(body.anchorAtom + 1),
                        body.position[0], body.position[1], body.position[2], body.placeFlags & 1,
                        (body.placeFlags >> 1) & 1);
            add(line);
        }
        for (INT_PTR b = 0; b < job.rigidBodies.GetSize(); ++b) {
            const CDiff42Rigid& body = job.rigidBodies[b];
            if (body.anchorAtom >= 0)
                continue;
            line.Format("newrigid(%s,%d)", files[b].GetString(), int(body.copies));
            add(line);
        }
        for (INT_PTR i = 0; i < placed.GetSize(); ++i) {
            const CParm& p = *placed[i];
            line.Format("placeatom(%s,%4.2f,%s,%7.5f,%7.5f,%7.5f,%d)", ProfileSymbol(p.element).GetString(),
                        WrittenCharge(p.charge), WyckoffText(p).GetString(), Wrapped(p.xyz[0]), Wrapped(p.xyz[1]),
                        Wrapped(p.xyz[2]), FixFlags(p));
            add(line);
        }
        for (INT_PTR i = 0; i < free.GetSize(); ++i) {
            const CParm& p = *free[i];
            line.Format("newatoms(%s,%4.2f,%d)", ProfileSymbol(p.element).GetString(), WrittenCharge(p.charge),
                        FreeAtomCount(p.occupancy));
            add(line);
        }
    }

    const bool potential = UsesPotential(job);
    if (kind != JobScriptRFactor && potential) {
        const int pottype = job.potentialKind == 1 ? 2 : job.potentialKind == 3 ? 4 : 3;
        line.Format("set(pottype,%d)", pottype);
        add(line);
        if (job.potentialKind == 0) {
            line.Format("set(simpreppot_uses_charges,%d)", int(job.repulsionUsesCharges));
            add(line);
        }
        if (job.potentialKind != 3) {
            line.Format("loadpotdat(%s.pdt)", jobName);
            add(line);
        }
    }
    if (job.extraParams)
        job.extraParams->WriteSetLines(lines);

    if (!job.energyOnly) {
        line.Format("set(radiation,%d)", int(pattern.radiationCode));
        add(line);
        if (pattern.lambda1 != Unset) {
            line.Format("set(lambda,%8.6f)", pattern.lambda1);
            add(line);
        }
        CArray<const CParm*> entries;
        entries.Append(placed);
        entries.Append(free);
        if (HasDummyAtom(job, entries))
            AddDummyScattering(job, lines);
        if (job.resolution != Unset) {
            line.Format("set(resolution,%7.5f)", job.resolution);
            add(line);
        }
        if (job.background != Unset) {
            line.Format("set(background,%4.2f)", job.background);
            add(line);
        }
        if (job.tempFactor >= 0) {
            line.Format("set(tempfact,%5.3f)", job.tempFactor);
            add(line);
        }
        if (job.dataKind == 1) {
            line.Format("loadfhklexp(%s.hkl,%d)", jobName, pattern.GetEngineReflectionKind());
            add(line);
        } else if (job.dataKind >= 0) {
            line.Format("loadpdiffexp(%s.dif)", jobName);
            add(line);
        }
        if (job.twoThetaMin != Unset) {
            line.Format("set(2thetamin,%5.3f)", job.twoThetaMin);
            add(line);
        }
        if (job.twoThetaMax != Unset) {
            line.Format("set(2thetamax,%5.3f)", job.twoThetaMax);
            add(line);
        }
    }
    if (job.tInit > 0 && job.tInit != 0.5f) {
        line.Format("set(tinit,%9.7f)", job.tInit);
        add(line);
    }
    const double weight = job.energyOnly ? 0.0 : (potential && kind != JobScriptRFactor) ? job.cfWeight : 1.0;
    line.Format("set(cfweight,%3.2f)", weight);
    add(line);
    line.Format("set(writestep,%d)", int(job.writeStep));
    add(line);
    line.Format("set(optspeed,%d)", int(job.optSpeed));
    add(line);
    add(kind == JobScriptSolution ? "optimize" : refining ? "refine" : "calccost");
    if (looping && job.runCount > 0) {
        line.Format("loopend(%d)", int(job.runCount));
        add(line);
    }
    return 1;
}

int WriteJobConfig(const CStructure& structure, const char* name, CStringArray& lines, BOOL withOccupancy)
{
    const bool named = name && *name;
    const CParms& parms = structure.parms;
    CString line;
    lines.Add(named ? name : "p1");
    if (named)
        line.Format("%d (%s)", structure.symmetry.code, name);
    else
        line = "100 (P 1)";
    lines.Add(line);
    const float tempFactor = structure.diff42.tempFactor >= 0 ? structure.diff42.tempFactor : 1.3f;
    line.Format("%s %6.2f", FormatEngineCell(structure.cell, ' ').GetString(), tempFactor);
    lines.Add(line);

    bool partial = false;
    auto occupancyOf = [&](const CParm& p) {
        const float occupancy = (!withOccupancy || p.occupancy == Unset) ? 1.0f : p.occupancy;
        partial = partial || (occupancy >= 0 && occupancy < 0.999f);
        return occupancy;
    };
    // The number of each site's atom line for the bond lines, 0 for a site without one: a site
    // without a position writes no line, and a bond line naming it, or counting it, would join
    // other atoms or none (which the engine refuses).
    std::vector<int> atomLine(size_t(parms.sites.GetSize()), 0);
    if (named) {
        int written = 0;
        for (INT_PTR i = 0; i < parms.sites.GetSize(); ++i) {
            const CParm& p = parms.sites[i];
            if (p.xyz[0] == Unset || p.xyz[1] == Unset || p.xyz[2] == Unset)
                continue;
            line.Format("%4s %6.1f %4d%c  %10.5f %10.5f %10.5f %7.5f %3d %3d", ProfileSymbol(p.element).GetString(),
                        WrittenCharge(p.charge), int(p.multiplicity), p.wyckoffLetter, p.xyz[0], p.xyz[1], p.xyz[2],
                        occupancyOf(p), FixFlags(p), int(p.rigidBodyIndex) + 1);
            lines.Add(line);
            atomLine[size_t(i)] = ++written;
        }
    } else {
        // The created atoms' lines are numbered as the sites they stand for.
        std::iota(atomLine.begin(), atomLine.end(), 1);
        for (INT_PTR i = 0; i < structure.atoms.atoms.GetSize(); ++i) {
            const CAtom& atom = structure.atoms.atoms[i];
            float fractional[3];
            if (atom.kind != AtomKindSite || atom.IsHidden() || atom.code.parmIndex < 0 ||
                atom.code.parmIndex >= parms.sites.GetSize() || !structure.GetFractionalPosition(atom.code, fractional))
                continue;
            const CParm& p = parms.sites[atom.code.parmIndex];
            line.Format("%4s %6.1f %4d%c  %10.5f %10.5f %10.5f %7.5f %3d", ProfileSymbol(p.element).GetString(),
                        WrittenCharge(p.charge), 1, 'a', Wrapped(fractional[0]), Wrapped(fractional[1]),
                        Wrapped(fractional[2]), occupancyOf(p), 0);
            lines.Add(line);
        }
    }
    const CArray<CConn>& conns = structure.conns.conns;
    const auto lineOf = [&](const SymmetryCode& code) {
        return code.parmIndex >= 0 && code.parmIndex < parms.sites.GetSize() ? atomLine[size_t(code.parmIndex)] : 0;
    };
    for (INT_PTR i = 0; i < conns.GetSize(); ++i) {
        const CConn& conn = conns[i];
        const int first = lineOf(conn.first), second = lineOf(conn.second);
        if (first == 0 || second == 0)
            continue;
        line.Format("%5d %5d %3d %2d %2d %5.1f", first, second, int(conn.second.translation[0]),
                    int(conn.second.translation[1]), int(conn.second.translation[2]), conn.IsRotatable() ? 1.0 : -1.0);
        lines.Add(line);
    }
    return partial ? 2 : 1;
}

int AddRigidBodyParms(CStructure& structure)
{
    CDiff42& job = structure.diff42;
    int added = 0;
    for (INT_PTR b = 0; b < job.rigidBodies.GetSize(); ++b) {
        const CDiff42Rigid& body = job.rigidBodies[b];
        for (INT_PTR a = 0; a < body.atoms.GetSize(); ++a) {
            const tagDIFF42RIGIDATOM& atom = body.atoms[a];
            CParm p;
            p.element = atom.element;
            p.charge = atom.charge;
            p.occupancy = float(body.copies);
            p.rigidBodyIndex = SHORT(b);
            CString label;
            structure.parms.MakeUniqueLabel(ProfileSymbol(atom.element).GetString(), label, 1);
            std::strncpy(p.label, label.GetString(), sizeof p.label - 1);
            if (body.anchorAtom >= 0)
                PlaceBodyAtom(structure.cell, body, atom, p.xyz);
            structure.parms.sites.Add(p);
            ++added;
        }
    }
    return added;
}
