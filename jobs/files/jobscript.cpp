#include "jobscript.h"

#include "enginecell.h"
#include "jobs/jobnames.h"
#include "model/base/profilefields.h"
#include "model/structure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// The atom lines of a configuration as its bond lines find them: by the site each stands for, with
// its number and the position written.
class AtomLines {
public:
    struct Line {
        int number;
        double xyz[3];
    };

    explicit AtomLines(INT_PTR sites) : m_ofSite(size_t(sites)) {}

    void Add(INT_PTR site, double x, double y, double z) { m_ofSite[size_t(site)].push_back({++m_count, {x, y, z}}); }
    // The site's lines in the order written; none for an index outside the parameter list.
    const std::vector<Line>& OfSite(LONG site) const
    {
        static const std::vector<Line> none;
        return site >= 0 && size_t(site) < m_ofSite.size() ? m_ofSite[size_t(site)] : none;
    }

private:
    std::vector<std::vector<Line>> m_ofSite;
    int m_count = 0;
};

// A bond between sites, as the engine places the atoms of the space group itself: the lines of the
// two sites and the rule's lattice translations. A site written without a line (no position), or no
// site at all, leaves the bond out: a bond line naming or counting it would join other atoms or
// none, which the engine refuses.
bool SiteBondLine(const AtomLines& atomLines, const CConn& conn, int& first, int& second, int* translation)
{
    const auto lineOf = [&](LONG site) {
        const std::vector<AtomLines::Line>& lines = atomLines.OfSite(site);
        return lines.empty() ? 0 : lines.front().number;
    };
    first = lineOf(conn.first.parmIndex);
    second = lineOf(conn.second.parmIndex);
    std::copy_n(conn.second.translation, 3, translation);
    return first != 0 && second != 0;
}

// The line of the atom at code's place, the atoms of the cell having been written wrapped into
// it, and the whole cells between that line's position and code's place; 0 when no line
// stands there (a site without a position, its atom deleted, or an image the cell was not filled
// with).
int CellAtomLine(const CStructure& structure, const AtomLines& atomLines, const SymmetryCode& code, double* cells)
{
    float place[3];
    if (!structure.GetFractionalPosition(code, place))
        return 0;
    // Finer than the five decimals written, coarser than a float's rounding of a place.
    constexpr double Tolerance = 1e-4;
    for (const AtomLines::Line& line : atomLines.OfSite(code.parmIndex)) {
        bool same = true;
        for (int k = 0; k < 3 && same; ++k) {
            cells[k] = std::round(double(place[k]) - line.xyz[k]);
            same = std::fabs(double(place[k]) - line.xyz[k] - cells[k]) < Tolerance;
        }
        if (same)
            return line.number;
    }
    return 0;
}

// A bond between atoms of the cell: the lines of the atoms standing at the rule's two places (its
// sites under its symmetry codes), and the translation that takes the second line's atom to the
// place beside the first line's atom the rule joins.
bool CellBondLine(const CStructure& structure, const AtomLines& atomLines, const CConn& conn, int& first, int& second,
                  int* translation)
{
    double firstCells[3], secondCells[3];
    first = CellAtomLine(structure, atomLines, conn.first, firstCells);
    second = CellAtomLine(structure, atomLines, conn.second, secondCells);
    if (first == 0 || second == 0)
        return false;
    for (int k = 0; k < 3; ++k) {
        const double cells = secondCells[k] - firstCells[k];
        // As far as a rule's translations reach.
        if (!(std::fabs(cells) <= 127))
            return false;
        translation[k] = int(cells);
    }
    return true;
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
    AtomLines atomLines(parms.sites.GetSize());
    if (named) {
        for (INT_PTR i = 0; i < parms.sites.GetSize(); ++i) {
            const CParm& p = parms.sites[i];
            if (p.xyz[0] == Unset || p.xyz[1] == Unset || p.xyz[2] == Unset)
                continue;
            line.Format("%4s %6.1f %4d%c  %10.5f %10.5f %10.5f %7.5f %3d %3d", ProfileSymbol(p.element).GetString(),
                        WrittenCharge(p.charge), int(p.multiplicity), p.wyckoffLetter, p.xyz[0], p.xyz[1], p.xyz[2],
                        occupancyOf(p), FixFlags(p), int(p.rigidBodyIndex) + 1);
            lines.Add(line);
            atomLines.Add(i, p.xyz[0], p.xyz[1], p.xyz[2]);
        }
    } else {
        for (INT_PTR i = 0; i < structure.atoms.atoms.GetSize(); ++i) {
            const CAtom& atom = structure.atoms.atoms[i];
            float fractional[3];
            if (atom.kind != AtomKindSite || atom.IsHidden() || atom.code.parmIndex < 0 ||
                atom.code.parmIndex >= parms.sites.GetSize() || !structure.GetFractionalPosition(atom.code, fractional))
                continue;
            const CParm& p = parms.sites[atom.code.parmIndex];
            const double wrapped[3] = {Wrapped(fractional[0]), Wrapped(fractional[1]), Wrapped(fractional[2])};
            line.Format("%4s %6.1f %4d%c  %10.5f %10.5f %10.5f %7.5f %3d", ProfileSymbol(p.element).GetString(),
                        WrittenCharge(p.charge), 1, 'a', wrapped[0], wrapped[1], wrapped[2], occupancyOf(p), 0);
            lines.Add(line);
            atomLines.Add(atom.code.parmIndex, wrapped[0], wrapped[1], wrapped[2]);
        }
    }
    const CArray<CConn>& conns = structure.conns.conns;
    for (INT_PTR i = 0; i < conns.GetSize(); ++i) {
        const CConn& conn = conns[i];
        int first, second, translation[3];
        if (!(named ? SiteBondLine(atomLines, conn, first, second, translation)
                    : CellBondLine(structure, atomLines, conn, first, second, translation)))
            continue;
        line.Format("%5d %5d %3d %2d %2d %5.1f", first, second, translation[0], translation[1], translation[2],
                    conn.IsRotatable() ? 1.0 : -1.0);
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
