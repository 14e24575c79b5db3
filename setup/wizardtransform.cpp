// Moving the placed atoms and molecules of the wizard into a new space group: every position of
// the old group in the whole cell, then one representative per orbit of the new group, each site
// with its Wyckoff position in the new group.
#include "setup/wizardtransform.h"

#include "setup/diff42wizsheet.h"

#include "model/base/cell.h"
#include "model/base/matrix.h"
#include "model/base/symmetry.h"
#include "orvix/orvix_record.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

// Carries the wizard's placed atoms and rigid molecules from one group's symmetry to another's,
// rewriting both lists in place. Load copies a group's operators, centring translations and
// Wyckoff positions out of its record, and leaves the old tables alone when the record does not
// answer to the code. A symmetry operation is everywhere one operator followed by one centring
// translation, with at least the zero translation present. TransformPlacedAtoms loads both groups
// before either list is touched; atoms and molecules then go separately through expanding, marking
// equivalents and keeping the survivors.
bool SpaceGroupOperations::Load(int code)
{
    OrvixRecord record;
    if (!record.Fill(code) || record.Code() != code)
        return false;
    operators.clear();
    centrings.clear();
    positions.clear();
    for (int i = 0; i < std::min(record.OperatorCount(), OrvixRecord::kMaxOperators); ++i)
        operators.push_back(record.Operator(i));
    float translations[CSymmetry::MaxCentrings][3] = {};
    const int count = std::max(CSymmetry::GetCentringTranslations(record.LatticeType(), translations), 1);
    for (int c = 0; c < count; ++c)
        centrings.push_back({translations[c][0], translations[c][1], translations[c][2]});
    for (int w = 0; w < std::min(record.WyckoffCount(), OrvixRecord::kMaxWyckoff); ++w)
        positions.push_back(
            {record.WyckoffMultiplicity(w), char(std::tolower(record.WyckoffLetter(w))), record.WyckoffMatrix(w)});
    return true;
}

namespace {

using Point = SpaceGroupOperations::Point;
constexpr float Tolerance = 1e-5f;
constexpr float UnsetCoordinate = -999.0f;

// Brings a coordinate into 0 <= r < 1: -0.25 becomes 999.75 - 999 = 0.75. A tiny negative value
// such as -1e-9 rounds to 1.0f when narrowed to float, and the last line turns that into 0.
float Reduced(float v)
{
    const float r = float(v + 1000.0 - std::floor(v + 1000.0));
    return r >= 1.0f ? 0.0f : r;
}

// The matrix is stored by rows, four numbers each: three factors and then the translation, so row
// 1 uses elements 4 to 7.
Point Apply(const OrvixRecord::Matrix& m, const Point& p)
{
    Point out;
    for (int row = 0; row < 3; ++row)
        out[size_t(row)] = m[size_t(4 * row)] * p[0] + m[size_t(4 * row + 1)] * p[1] + m[size_t(4 * row + 2)] * p[2] +
                           m[size_t(4 * row + 3)];
    return out;
}

Point Translated(const Point& p, const Point& t)
{
    return {p[0] + t[0], p[1] + t[1], p[2] + t[2]};
}

Point ReducedPoint(const Point& p)
{
    return {Reduced(p[0]), Reduced(p[1]), Reduced(p[2])};
}

// Compares modulo whole cells, axis by axis. The tolerance is a fraction of the cell edge, not a
// length: 0.999998 and 0 differ by 0.000002 and match.
bool SamePlace(const Point& p, const Point& q)
{
    for (size_t i = 0; i < 3; ++i) {
        // Reduced values close to 1 and to 0 are the same place.
        const float d = std::fabs(Reduced(p[i]) - Reduced(q[i]));
        if (std::min(d, 1.0f - d) >= Tolerance)
            return false;
    }
    return true;
}

// True when some operation of the group takes p onto q.
bool Equivalent(const SpaceGroupOperations& group, const Point& p, const Point& q)
{
    // Lattice translations need no loop because SamePlace reduces both points. Testing p onto q is
    // enough, as a group also holds the inverse of each operation.
    for (const Point& t : group.centrings)
        for (const OrvixRecord::Matrix& s : group.operators)
            if (SamePlace(Translated(Apply(s, p), t), q))
                return true;
    return false;
}

Point PositionOf(const CParm& site)
{
    return {site.xyz[0], site.xyz[1], site.xyz[2]};
}

bool HasUndefinedCoordinate(const CParm& site)
{
    return std::any_of(site.xyz, site.xyz + 3, [](float v) { return v == UnsetCoordinate; });
}

// Gives the site the Wyckoff position of the new group it lies on; the last record that holds
// it wins, so that a site on a special position ends with the special letter.
void AssignWyckoffPosition(const SpaceGroupOperations& group, CParm& site)
{
    // The letter stays '?' when no position of the group matches.
    site.wyckoffLetter = '?';
    site.specialPosition = 0;
    const Point p = PositionOf(site);
    for (const SpaceGroupOperations::Position& position : group.positions) {
        for (const OrvixRecord::Matrix& s : group.operators) {
            for (const Point& t : group.centrings) {
                // A position's matrix describes just one of its equivalent places, so all images
                // of the site are tried, not only the site itself.
                const Point q = ReducedPoint(Translated(Apply(s, p), t));
                // A point lies on the position when the matrix reproduces it. A matrix giving
                // 0,y,z keeps (0, 0.2, 0.3) but moves (0.1, 0.2, 0.3), which is therefore
                // rejected.
                if (!SamePlace(ReducedPoint(Apply(position.onto, q)), q))
                    continue;
                site.wyckoffLetter = position.letter;
                site.multiplicity = BYTE(position.multiplicity);
                // Relies on the group's list starting with the general position; any other letter
                // counts as special.
                site.specialPosition = position.letter != group.positions.front().letter;
                break;
            }
        }
    }
}

}  // namespace

// Returns 1 when the new multiplicities account for every expanded atom, -2 when the new group has
// no Wyckoff positions and -3 when the count differs. The list has been replaced in all three
// cases.
int TransformPlacedSites(CArray<CParm>& placed, const SpaceGroupOperations& from, const SpaceGroupOperations& to)
{
    std::vector<CParm> expanded;
    std::vector<CParm> undefined;
    for (INT_PTR i = 0; i < placed.GetSize(); ++i) {
        const CParm& site = placed[i];
        // A site without all its coordinates cannot be moved through the symmetry; it is kept
        // as it is, without a position in the new group, for the user to place again.
        if (HasUndefinedCoordinate(site)) {
            undefined.push_back(site);
            undefined.back().wyckoffLetter = '?';
            continue;
        }
        for (const Point& t : from.centrings)
            for (const OrvixRecord::Matrix& r : from.operators) {
                const Point p = ReducedPoint(Translated(Apply(r, PositionOf(site)), t));
                // Several operations take an atom on a special position onto itself. An atom at
                // 0,0,0 under an inversion centre there must enter once, not twice, or the count
                // at the end would be wrong.
                if (std::any_of(expanded.begin(), expanded.end(),
                                [&](const CParm& e) { return SamePlace(PositionOf(e), p); }))
                    continue;
                CParm copy = site;
                std::copy(p.begin(), p.end(), copy.xyz);
                std::fill(copy.esd, copy.esd + 3, UnsetCoordinate);
                expanded.push_back(copy);
            }
    }
    // The first atom of an orbit in this order becomes its representative, so the choice depends
    // on element, charge and coordinates, not on the order of placing.
    std::stable_sort(expanded.begin(), expanded.end(), [](const CParm& a, const CParm& b) {
        return std::tie(a.element, a.charge, a.xyz[0], a.xyz[1], a.xyz[2]) <
               std::tie(b.element, b.charge, b.xyz[0], b.xyz[1], b.xyz[2]);
    });

    // Marking instead of erasing keeps the indices valid and leaves expanded.size() as the full
    // cell count for the final check.
    std::vector<bool> deleted(expanded.size(), false);
    for (size_t k = 0; k < expanded.size(); ++k) {
        if (deleted[k])
            continue;
        for (size_t l = 0; l < expanded.size(); ++l) {
            if (l == k || deleted[l] || expanded[l].element != expanded[k].element ||
                expanded[l].charge != expanded[k].charge)
                continue;
            if (Equivalent(to, PositionOf(expanded[k]), PositionOf(expanded[l])))
                deleted[l] = true;
        }
    }

    placed.RemoveAll();
    int multiplicities = 0;
    for (size_t k = 0; k < expanded.size(); ++k) {
        if (deleted[k])
            continue;
        CParm& site = expanded[k];
        AssignWyckoffPosition(to, site);
        // 192 is the largest multiplicity in any space group, 48 operators times 4 centrings.
        if (site.multiplicity >= 1 && site.multiplicity <= 192)
            multiplicities += site.multiplicity;
        placed.Add(site);
    }
    // These sites come last and enter neither side of the count.
    for (const CParm& site : undefined)
        placed.Add(site);
    if (to.positions.empty())
        return -2;
    // An atom at 0.1,0.2,0.3 in P1 expands to 1 atom; in P-1 its multiplicity is 2, so the new
    // group would add an atom and the result is -3. The reverse move expands to 2 atoms of
    // multiplicity 1 each and gives 1.
    return multiplicities == int(expanded.size()) ? 1 : -3;
}

namespace {

// One copy of a placed molecule: its atoms' fractional positions, in atom order.
struct MoleculeCopy {
    // Index into the molecule list, which has to stay unchanged while copies are in use; elements
    // and charges are looked up through it.
    INT_PTR source;
    std::vector<Point> atoms;
};

}  // namespace

// Needs all six cell values set, since atom offsets are Cartesian while the symmetry works on
// fractional coordinates. Molecules with a negative anchorAtom pass through unchanged.
void TransformPlacedMolecules(CArray<CDiff42Rigid>& molecules, const float* cell, const SpaceGroupOperations& from,
                              const SpaceGroupOperations& to)
{
    float m[16];
    float inverse[16];
    CCell::BuildOrthogonalisationMatrix(cell[0], cell[1], cell[2], cell[3], cell[4], cell[5], m);
    MatInvert(m, inverse);

    std::vector<MoleculeCopy> copies;
    for (INT_PTR i = 0; i < molecules.GetSize(); ++i) {
        const CDiff42Rigid& molecule = molecules[i];
        // Past this test a copy has at least one atom and a valid anchor, which the comparison and
        // the rebuilding below depend on.
        if (molecule.anchorAtom < 0 || molecule.anchorAtom >= molecule.atoms.GetSize())
            continue;
        float centre[3];
        TransformPoint(m, molecule.position, centre);
        const tagDIFF42RIGIDATOM& anchor = molecule.atoms[molecule.anchorAtom];
        // The copies are created before their atoms because the atom loop is the outer one. With 2
        // centrings of 4 operators, operator 2 under centring 1 always fills copy first + 6.
        const size_t first = copies.size();
        for (size_t n = 0; n < from.centrings.size() * from.operators.size(); ++n)
            copies.push_back({i, {}});
        for (INT_PTR a = 0; a < molecule.atoms.GetSize(); ++a) {
            const tagDIFF42RIGIDATOM& atom = molecule.atoms[a];
            // molecule.position is where the anchor atom sits, so an atom is placed by its offset
            // from the anchor: centre 4, atom 2.5 and anchor 1 give 5.5.
            const float cartesian[3] = {atom.x + centre[0] - anchor.x, atom.y + centre[1] - anchor.y,
                                        atom.z + centre[2] - anchor.z};
            Point f;
            TransformPoint(inverse, cartesian, f.data());
            size_t copy = first;
            // Each atom must meet the operations in this same order, or a copy would mix atoms of
            // different images. The points are not reduced, as wrapping atoms one by one would
            // tear the molecule apart at a cell face.
            for (const Point& t : from.centrings)
                for (const OrvixRecord::Matrix& r : from.operators)
                    copies[copy++].atoms.push_back(Translated(Apply(r, f), t));
        }
    }

    std::vector<bool> deleted(copies.size(), false);
    for (size_t k = 0; k < copies.size(); ++k) {
        if (deleted[k])
            continue;
        const CDiff42Rigid& kMolecule = molecules[copies[k].source];
        for (size_t l = 0; l < copies.size(); ++l) {
            if (l == k || deleted[l] || copies[l].atoms.size() != copies[k].atoms.size())
                continue;
            const CDiff42Rigid& lMolecule = molecules[copies[l].source];
            // The marks belong to this comparison alone: matches with different copies never
            // add up to a molecule that no single copy covers.
            bool allMatched = true;
            // Atoms are paired by index, so two molecules match only when they list their atoms in
            // the same order.
            for (size_t a = 0; a < copies[k].atoms.size(); ++a) {
                const tagDIFF42RIGIDATOM& ka = kMolecule.atoms[INT_PTR(a)];
                const tagDIFF42RIGIDATOM& la = lMolecule.atoms[INT_PTR(a)];
                if (ka.element != la.element || ka.charge != la.charge ||
                    !Equivalent(to, copies[k].atoms[a], copies[l].atoms[a])) {
                    allMatched = false;
                    break;
                }
            }
            if (allMatched)
                deleted[l] = true;
        }
    }

    // Built apart from the old list, which the copies still refer to; it replaces that list only
    // at the end.
    CArray<CDiff42Rigid> result;
    for (INT_PTR i = 0; i < molecules.GetSize(); ++i)
        if (molecules[i].anchorAtom < 0)
            result.Add(molecules[i]);
    for (size_t k = 0; k < copies.size(); ++k) {
        if (deleted[k])
            continue;
        CDiff42Rigid molecule = molecules[copies[k].source];
        // Only the anchor is wrapped into the cell, and the rest follows through its offsets.
        const Point anchor = ReducedPoint(copies[k].atoms[size_t(molecule.anchorAtom)]);
        std::copy(anchor.begin(), anchor.end(), molecule.position);
        float anchorCartesian[3];
        // The offsets are taken from the unreduced anchor. With the anchor at x = 1.2 and an atom
        // at 1.3, the position becomes 0.2 and the offset still spans 0.1; the reduced anchor
        // would push the atom a whole cell away.
        TransformPoint(m, copies[k].atoms[size_t(molecule.anchorAtom)].data(), anchorCartesian);
        for (INT_PTR a = 0; a < molecule.atoms.GetSize(); ++a) {
            float cartesian[3];
            TransformPoint(m, copies[k].atoms[size_t(a)].data(), cartesian);
            molecule.atoms[a].x = cartesian[0] - anchorCartesian[0];
            molecule.atoms[a].y = cartesian[1] - anchorCartesian[1];
            molecule.atoms[a].z = cartesian[2] - anchorCartesian[2];
        }
        result.Add(molecule);
    }
    molecules.Copy(result);
}

// Returns 0 when there is nothing to do and -1, with both lists untouched, when either group
// cannot be loaded. Otherwise the result is that of the atoms, or 1 when only molecules are
// placed.
int CDiff42WizSheet::TransformPlacedAtoms(int oldCode, int newCode)
{
    CArray<CParm>& placed = m_atomsPage.m_placedAtoms;
    CArray<CDiff42Rigid>& molecules = m_moleculePage.m_molecules;
    if (oldCode == newCode || (placed.GetSize() == 0 && molecules.GetSize() == 0))
        return 0;
    SpaceGroupOperations from;
    SpaceGroupOperations to;
    if (!from.Load(oldCode) || !to.Load(newCode))
        return -1;
    const int result = placed.GetSize() > 0 ? TransformPlacedSites(placed, from, to) : 1;
    if (molecules.GetSize() > 0)
        TransformPlacedMolecules(molecules, m_cellPage.m_cell, from, to);
    return result;
}
