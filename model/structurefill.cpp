/*
 * Adds atoms and bonds to a structure from its sites: by filling a region, by expanding symmetry
 * codes given as text or index lists, and by following the connectivity rules. A fill turns its
 * region into a fractional search box, walks the lattice images of the sites in that box and tests
 * their Cartesian positions where the region is not itself a fractional box. New atoms go through
 * a CAtomCodeIndex made from the atom list, and a non-negative result of its AddAtom counts as one
 * atom added. FillFixedSpheres keeps one index over its many fills. ConnectRuleAtoms looks up
 * atoms and adds bonds between them.
 */
#include "structure.h"

#include "atomcodeindex.h"
#include "model/base/conf.h"
#include "latticeimages.h"
#include "model/base/matrix.h"
#include "resources.h"

#include "platform/ui/progress.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Tests that the fill regions put on a Cartesian position, beside the fractional search box.
constexpr int TestCartesianBox = 0x02;
constexpr int TestSphereShell = 0x04;
constexpr int TestViewBox = 0x08;

constexpr const char* CodeSeparators = " \t,;/";
// Beyond this many cells a fill reserves no more room in advance; the list then grows as usual.
constexpr double MaxReservedCells = 8.0;

// The box holds three minima, then three maxima. A coordinate equal to a limit is inside.
bool IsInBox(const float* p, const float* box)
{
    for (int axis = 0; axis < 3; ++axis)
        if (p[axis] < box[axis] || p[axis] > box[3 + axis])
            return false;
    return true;
}

// Counts beyond the progress service's int steps are scaled down together.
int StepLongProgress(std::int64_t step, std::int64_t total, int added)
{
    // The divisor is 1 for totals below INT_MAX. A total of 5,000,000,000 gives 2 + 1 = 3, and
    // 1,666,666,666 then fits an int.
    const std::int64_t divisor = total / INT_MAX + 1;
    return CurrentProgress().StepProgress(int(step / divisor), int(total / divisor), added, 0);
}

// A code token whose operator and centring digits fit the code's six and two bits; the plain
// parse keeps only those bits, which would name another operation.
bool ParseCodeToken(CString& token, SymmetryCode& code)
{
    if (!ParseSymmetryCode(token, code))
        return false;
    // The last digit is the centring and the two before it the operator, both counted from one: a
    // number ending in 023 gives operator 1 and centring 2. A digit group of zero becomes -1 and
    // is refused, as is a token with no leading number, which reads as 0.
    const unsigned long n = std::strtoul(token, nullptr, 10);
    const long op = long(n % 1000 / 10) - 1;
    const long centring = long(n % 10) - 1;
    return op >= 0 && op <= 0x3F && centring >= 0 && centring <= 3;
}

}  // namespace

bool CStructure::ResolveCode(const SymmetryCode& code, CAtom& atom) const
{
    // The validity test comes first, so InitAtomFromCode is not reached with a code that fails it.
    return IsValidSymmetryCode(code) && InitAtomFromCode(atom, code);
}

int CStructure::FillStructure(int kind, const float* region, int quiet)
{
    CAtomCodeIndex index(atoms);
    return FillStructure(kind, region, quiet, index);
}

// The region's layout depends on kind: 1 is a fractional box, 2 a Cartesian box, 3 a box in view
// axes, each as three minima and three maxima; 4 is a sphere as centre, inner and outer radius.
// Returns -1 when the request is refused, otherwise the number of atoms added, or the result of
// adding cell edges when no atom was.
int CStructure::FillStructure(int kind, const float* region, int quiet, CAtomCodeIndex& index)
{
    if (kind < 1 || kind > 4 || region == nullptr)
        return -1;

    int tests = 0;
    float box[6];  // fractional search box
    float limits[6];  // Cartesian or view box of the tests
    float sphere[5] = {};  // centre, rmin, rmax
    switch (kind) {
    case 1:
        std::copy_n(region, 6, box);
        break;
    case 2:
        tests = TestCartesianBox;
        std::copy_n(region, 6, limits);
        // In a cell with oblique axes the fractional box around a Cartesian one also takes in
        // positions outside it, so the limits are kept for the exact test in passes.
        TransformBoundingBox(limits, box, cell.inverse);
        break;
    case 3: {
        tests = TestViewBox;
        std::copy_n(region, 6, limits);
        // The x and y limits are given relative to the rotation centre; the z limits are used as
        // they come.
        const float* centre = displayData.rotationCentre;
        limits[0] += centre[0];
        limits[3] += centre[0];
        limits[1] += centre[1];
        limits[4] += centre[1];
        float view[16], inverse[16], cartesian[6];
        GetViewTransform(view);
        // The limits go back from view axes to Cartesian and from there to fractional axes. The
        // boxes on the way serve the search alone; passes transforms a position forward and
        // compares it with the limits themselves.
        MatInvert(view, inverse);
        TransformBoundingBox(limits, cartesian, inverse);
        TransformBoundingBox(cartesian, box, cell.inverse);
        break;
    }
    default: {
        tests = TestSphereShell;
        std::copy_n(region, 5, sphere);
        // The search cube uses the outer radius; the inner one matters only in passes.
        const float r = sphere[4];
        const float cube[6] = {sphere[0] - r, sphere[1] - r, sphere[2] - r,
                               sphere[0] + r, sphere[1] + r, sphere[2] + r};
        TransformBoundingBox(cube, box, cell.inverse);
        break;
    }
    }
    // Without a valid cell no translations are made, so the limit that codes set on them does not
    // apply.
    if (cellValid && !SearchBoxFitsCodes(box))
        return -1;

    float view[16];
    if (tests & TestViewBox)
        GetViewTransform(view);
    const double rmin2 = double(sphere[3]) * double(sphere[3]);
    const double rmax2 = double(sphere[4]) * double(sphere[4]);
    // A fractional box sets no test bit, so whatever the lattice search finds in it passes.
    auto passes = [&](const float* p) {
        if (tests & TestCartesianBox)
            return IsInBox(p, limits);
        if (tests & TestSphereShell) {
            double d2 = 0;
            for (int axis = 0; axis < 3; ++axis) {
                const double d = double(p[axis]) - double(sphere[axis]);
                d2 += d * d;
            }
            // Comparing squares avoids a root: with radii 2 and 3, an atom at 2.5 has 6.25, which
            // lies between 4 and 9. Both limits are included, so an inner radius of 0 accepts an
            // atom at the centre.
            return rmin2 <= d2 && d2 <= rmax2;
        }
        if (tests & TestViewBox) {
            float v[3];
            TransformPoint(view, p, v);
            return IsInBox(v, limits);
        }
        return true;
    };

    const bool filterActive = IsBuildFilterActive() != FALSE;
    const int n = int(atomSites.sites.GetSize());
    if (kind == 1 && cellValid && !filterActive) {
        // A range of whole cells takes every lattice image of every site in it: room for them at
        // once, so that a large structure is not moved as it grows. The images are counted,
        // since a site on a face of the range has one on either side; in a larger range a site
        // has about as many as it has cells.
        double cells = 1.0;
        // An axis whose maximum lies below its minimum counts as 0; two such axes would otherwise
        // multiply to a positive volume.
        for (int axis = 0; axis < 3; ++axis)
            cells *= std::max(0.0, double(box[3 + axis]) - double(box[axis]));
        // With 100 sites, a range of 3 x 3 x 3 cells reserves 8 * 100 = 800 atoms, while one of 2
        // x 2 x 2 is counted exactly below.
        INT_PTR room = INT_PTR(std::min(cells, MaxReservedCells) * n);
        if (cells <= MaxReservedCells) {
            room = 0;
            for (int i = 0; i < n; ++i)
                ForEachLatticeImage(atomSites.sites[i].xyz, box, [&](const float*, const int*) { ++room; });
        }
        atoms.atoms.Reserve(atoms.atoms.GetSize() + room);
    }
    int added = 0;
    for (int i = 0; i < n; ++i) {
        const CAtomSite& site = atomSites.sites[i];
        if (filterActive && IsSiteFiltered(site))
            continue;
        // The index is checked before PrepareSiteAtom uses it.
        if (site.parmIndex < 0 || site.parmIndex >= parms.sites.GetSize())
            continue;
        CAtom atom;
        PrepareSiteAtom(site.parmIndex, atom);
        // A negative result stops the fill. The atoms added so far stay and are counted, and the
        // cell edges below are still drawn.
        if (!quiet && CurrentProgress().StepProgress(i, n, added, 0) < 0)
            break;

        // Without a cell the site's coordinates are already Cartesian, so they are tested and
        // copied as they stand, and the site gives at most one atom.
        if (!cellValid) {
            if (!passes(site.xyz))
                continue;
            atom.code.parmIndex = site.parmIndex;
            std::copy_n(site.xyz, 3, atom.position);
            if (index.AddAtom(atom) >= 0)
                ++added;
            continue;
        }
        // One prepared atom serves all images of the site, so the position and code must be set
        // again for each image before it is added.
        ForEachLatticeImage(site.xyz, box, [&](const float* image, const int* t) {
            TransformPoint(cell.matrix, image, atom.position);
            if (!passes(atom.position))
                return;
            SetSiteImageCode(site, t, atom);
            if (index.AddAtom(atom) >= 0)
                ++added;
        });
    }

    int edges = 0;
    if (theConf.Build.AutoCell && (kind == 1 || kind == 2) && cellValid) {
        int range[6];
        // Rounds to the nearest whole cell. The floor is needed below zero: -0.6 + 0.5 = -0.1
        // becomes -1, where a plain cast would give 0.
        for (int k = 0; k < 6; ++k)
            range[k] = int(std::floor(box[k] + 0.5f));
        edges = AddCellEdges(range, theResources.CellEdgeDesign);
    }
    return added > 0 ? added : edges;
}

int CStructure::FillFixedSpheres(int count, const int* atomIndices, float rmin, float rmax)
{
    if (count < 1 || atomIndices == nullptr)
        return -1;
    // One index for all spheres, so that each fill knows the atoms the earlier ones added and the
    // index is not rebuilt per sphere.
    CAtomCodeIndex index(atoms);
    int total = 0;
    for (int i = 0; i < count; ++i) {
        const int a = atomIndices[i];
        if (a < 0 || a >= atoms.atoms.GetSize())
            continue;
        const CAtom& atom = atoms.atoms[a];
        if (atom.IsHidden() || atom.code.parmIndex == -1)
            continue;
        if (CurrentProgress().StepProgress(i, count, total, 0) < 0)
            break;
        // The centre is copied out before the fill, because adding atoms may move the list and
        // leave the reference to this atom invalid. The fill runs quietly, so progress is stepped
        // by this loop alone.
        const float region[6] = {atom.position[0], atom.position[1], atom.position[2], rmin, rmax, 0.0f};
        // A sphere refused for its translations adds nothing to the count of atoms.
        total += std::max(FillStructure(4, region, 1, index), 0);
    }
    return total;
}

// The range is ordered by axis, as minimum and maximum of x, then of y, then of z, unlike the
// boxes of FillStructure. Operators and centrings are counted from zero. Combinations that do not
// resolve are passed over.
int CStructure::AddAtomsFromParameters(int siteCount, int operatorCount, int centringCount, const int* siteIndices,
                                       const int* operatorIndices, const int* centringIndices, const int* range)
{
    if (siteIndices == nullptr || operatorIndices == nullptr || centringIndices == nullptr || range == nullptr)
        return 0;
    // Checked before the loops, since the casts to signed char there would turn a larger
    // translation into a different one.
    for (int k = 0; k < 6; ++k)
        if (!FitsCodeTranslation(range[k]))
            return 0;
    // The first factor is widened so that the product is formed in 64 bits. A range of -1 to 1 in
    // x and 0 to 0 in y and z, with 2 sites, 4 operators and 1 centring, makes 3 * 2 * 4 = 24
    // steps.
    const std::int64_t total = std::int64_t(range[5] - range[4] + 1) * (range[3] - range[2] + 1) *
                               (range[1] - range[0] + 1) * siteCount * operatorCount * centringCount;
    // The counts are tested singly as well, because two negative ones would give a positive total.
    if (total <= 0 || siteCount <= 0 || operatorCount <= 0 || centringCount <= 0)
        return 0;

    CAtomCodeIndex index(atoms);
    std::int64_t step = 0;
    int added = 0;
    for (int tz = range[4]; tz <= range[5]; ++tz)
        for (int ty = range[2]; ty <= range[3]; ++ty)
            for (int tx = range[0]; tx <= range[1]; ++tx)
                for (int c = 0; c < centringCount; ++c)
                    for (int o = 0; o < operatorCount; ++o)
                        for (int s = 0; s < siteCount; ++s) {
                            // Stepped before the operator check, so skipped combinations count
                            // towards the total too. Atoms added before a stop remain.
                            if (StepLongProgress(step++, total, added) < 0)
                                return added;
                            const int op = operatorIndices[o];
                            const int centring = centringIndices[c];
                            // A code holds six bits of operator and two of centring.
                            if (op < 0 || op > 0x3F || centring < 0 || centring > 3)
                                continue;
                            CAtom atom;
                            atom.code.parmIndex = siteIndices[s];
                            atom.code.translation[0] = static_cast<signed char>(tx);
                            atom.code.translation[1] = static_cast<signed char>(ty);
                            atom.code.translation[2] = static_cast<signed char>(tz);
                            atom.code.SetOperation(op, centring);
                            // The code passed is part of the atom being filled in, so
                            // InitAtomFromCode must not reset the atom before it has read the
                            // code.
                            if (ResolveCode(atom.code, atom) && index.AddAtom(atom) >= 0)
                                ++added;
                        }
    return added;
}

// allValid tells whether the tokens could be read, not whether they named an atom: a code that
// parses but does not resolve leaves it 1. It is 0 for null, empty or separator-only text. A bad
// token does not stop those after it.
int CStructure::AddAtomFromCodeText(const char* text, int* allValid)
{
    if (allValid != nullptr)
        *allValid = 0;
    if (text == nullptr || *text == '\0')
        return 0;

    std::vector<CString> tokens;
    const char* p = text;
    while (*p != '\0') {
        const size_t skip = std::strspn(p, CodeSeparators);
        p += skip;
        const size_t length = std::strcspn(p, CodeSeparators);
        if (length > 0)
            tokens.emplace_back(CString(p, int(length)));
        p += length;
    }
    if (tokens.empty())
        return 0;
    if (allValid != nullptr)
        *allValid = 1;

    CAtomCodeIndex index(atoms);
    int added = 0;
    auto add = [&](const SymmetryCode& code) {
        CAtom atom;
        if (ResolveCode(code, atom) && index.AddAtom(atom) >= 0)
            ++added;
    };
    for (CString& token : tokens) {
        // A dash makes the token a range. Since blanks separate tokens, a range has to be written
        // without them.
        const int dash = token.Find('-');
        SymmetryCode first, last;
        if (dash < 0) {
            if (ParseCodeToken(token, first))
                add(first);
            else if (allValid != nullptr)
                *allValid = 0;
            continue;
        }
        CString head = token.Left(dash);
        CString tail = token.Mid(dash + 1);
        if (!ParseCodeToken(head, first) || !ParseCodeToken(tail, last)) {
            if (allValid != nullptr)
                *allValid = 0;
            continue;
        }
        // Operators and centrings run up to, not including, the second code's.
        SymmetryCode code;
        // Ends in 011 and 032 give operators 0 and 1 with centring 0; translations and sites
        // include their last value. The counters are int, so a last translation of 127 still ends
        // its loop, where a signed char could not pass it.
        for (int tz = first.translation[2]; tz <= last.translation[2]; ++tz)
            for (int ty = first.translation[1]; ty <= last.translation[1]; ++ty)
                for (int tx = first.translation[0]; tx <= last.translation[0]; ++tx)
                    for (int c = first.Centring(); c < last.Centring(); ++c)
                        for (int o = first.Operator(); o < last.Operator(); ++o)
                            for (LONG s = first.parmIndex; s <= last.parmIndex; ++s) {
                                code.parmIndex = s;
                                code.translation[0] = static_cast<signed char>(tx);
                                code.translation[1] = static_cast<signed char>(ty);
                                code.translation[2] = static_cast<signed char>(tz);
                                code.SetOperation(o, c);
                                add(code);
                            }
    }
    return added;
}

// Places the ends of every rule and joins them, then gives each site still without an atom one of
// its own. The result adds what ConnectAtoms returns to the number of new atoms.
int CStructure::AddAllAtoms()
{
    CAtomCodeIndex index(atoms);
    int count = 0;
    // Adds the atom of a code; the index of the atom added or already there, -1 when the code
    // does not resolve.
    auto place = [&](const SymmetryCode& code) {
        CAtom atom;
        if (!ResolveCode(code, atom))
            return -1;
        int found = -1;
        if (index.AddAtom(atom, &found) >= 0)
            ++count;
        return found;
    };

    for (INT_PTR i = 0; i < conns.conns.GetSize(); ++i) {
        const CConn rule = conns.conns[i];
        // A rule whose two ends are the same code places one atom and has nothing to join.
        if (rule.first == rule.second) {
            place(rule.first);
            continue;
        }
        const int pair[2] = {place(rule.first), place(rule.second)};
        if (pair[0] < 0 || pair[1] < 0)
            continue;
        CBondDesign red = theResources.StandardBondDesign;
        red.interiorColour = 255;
        count += ConnectAtoms(2, pair, nullptr, int(i), rule.IsRotatable() ? &red : nullptr);
    }

    // Taken from the whole atom list after the rules have run, so atoms that were there before the
    // call also count as present.
    std::vector<bool> present(size_t(parms.sites.GetSize()), false);
    for (INT_PTR a = 0; a < atoms.atoms.GetSize(); ++a) {
        const LONG p = atoms.atoms[a].code.parmIndex;
        if (p >= 0 && p < LONG(present.size()))
            present[size_t(p)] = true;
    }
    for (size_t p = 0; p < present.size(); ++p) {
        if (present[p])
            continue;
        SymmetryCode code;
        code.parmIndex = LONG(p);
        place(code);
    }
    return count;
}

// Joins atoms already in the list along the rules between two different sites, repeating each bond
// for the symmetry images that are present.
int CStructure::ConnectRuleAtoms()
{
    const INT_PTR siteCount = parms.sites.GetSize();
    std::vector<std::vector<int>> rulesOfSite(static_cast<size_t>(siteCount));
    bool any = false;
    for (INT_PTR i = 0; i < conns.conns.GetSize(); ++i) {
        const CConn& rule = conns.conns[i];
        const LONG p = rule.first.parmIndex, q = rule.second.parmIndex;
        if (!rule.first.IsIdentity() || !rule.second.IsIdentity() || p == q || p < 0 || q < 0 || p >= siteCount ||
            q >= siteCount)
            continue;
        // Filed under the first site only, so a rule is not tried a second time from its other
        // end.
        rulesOfSite[size_t(p)].push_back(int(i));
        any = true;
    }
    if (!any)
        return 0;
    CAtomCodeIndex index(atoms);
    CBondDesign red = theResources.StandardBondDesign;
    red.interiorColour = 255;
    int count = 0;
    const INT_PTR atomCount = atoms.atoms.GetSize();
    for (INT_PTR a = FirstRealAtom; a < atomCount; ++a) {
        const SymmetryCode code = atoms.atoms[a].code;
        if (atoms.atoms[a].IsHidden() || code.parmIndex < 0 || code.parmIndex >= siteCount)
            continue;
        for (const int r : rulesOfSite[size_t(code.parmIndex)]) {
            // Both ends of these rules are identity codes, so any image of the bond has the same
            // operation and translation at both ends. An atom of the first site moved by one cell
            // in x looks for the second site moved by one cell in x.
            SymmetryCode partner = code;
            partner.parmIndex = conns.conns[r].second.parmIndex;
            const int pair[2] = {int(a), index.Find(partner)};
            if (pair[1] >= 0)
                count += ConnectAtoms(2, pair, nullptr, r, conns.conns[r].IsRotatable() ? &red : nullptr);
        }
    }
    return count;
}
