/*
 * Turns a molecule's atoms and bonds into the sites and connectivity rules of a structure, and
 * gives such a structure a right-angled cell. CreateFromMolecule leaves Cartesian positions
 * centred on their mean; PlaceMoleculeInBoxCell divides them by the box edges to make them
 * fractional. It must therefore run once, on Cartesian positions, as a second run would scale them
 * again.
 */
#include "structure.h"

#include "model/base/elements.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr float MinimumBoxEdge = 5.0f;
constexpr float BoxMargin = 2.5f;

}  // namespace

int CStructure::CreateFromMolecule(const CDiff42Rigid& molecule)
{
    parms.RemoveAll();
    conns.RemoveAll();

    const INT_PTR count = molecule.atoms.GetSize();
    float mean[3] = {0, 0, 0};
    for (INT_PTR i = 0; i < count; ++i) {
        mean[0] += molecule.atoms[i].x;
        mean[1] += molecule.atoms[i].y;
        mean[2] += molecule.atoms[i].z;
    }
    if (count > 0)
        for (float& value : mean)
            value *= 1.0f / float(count);

    char symbol[3];
    for (INT_PTR i = 0; i < count; ++i) {
        const tagDIFF42RIGIDATOM& atom = molecule.atoms[i];
        CParm site;
        site.element = atom.element;
        CString label;
        label.Format("%s%u", ElementNumberToSymbol(symbol, atom.element), unsigned(WORD(atom.number)));
        // The cleared buffer and the length less one leave a terminating zero, even when the label
        // is cut.
        std::memset(site.label, 0, sizeof site.label);
        std::strncpy(site.label, label, sizeof site.label - 1);
        site.charge = atom.charge;
        site.xyz[0] = atom.x - mean[0];
        site.xyz[1] = atom.y - mean[1];
        site.xyz[2] = atom.z - mean[2];
        site.occupancy = 1.0f;
        parms.sites.Add(site);
    }
    for (INT_PTR i = 0; i < molecule.bonds.GetSize(); ++i) {
        const tagDIFF42RIGIDBOND& bond = molecule.bonds[i];
        // A bond naming an atom the molecule does not have would name no site.
        if (bond.atom1 < 0 || bond.atom1 >= count || bond.atom2 < 0 || bond.atom2 >= count)
            continue;
        CConn rule;
        // Each atom became one site in the same order, so an atom's index in the molecule is also
        // its site index.
        rule.first = SymmetryCode{bond.atom1};
        rule.second = SymmetryCode{bond.atom2};
        rule.value = -999.0f;
        std::fill_n(rule.flags, 4, BYTE(0));
        rule.flags[1] = bond.bondValue > 0 ? ConnRotatable : 0;
        conns.conns.Add(rule);
    }
    crystalData.calculatedFormulaWeight = GetFormulaSum(biblio.formulaSum);
    return UpdateFromParameters();
}

// Given edges are used as they are and the atoms are not shifted. Without them the lowest
// coordinate on each axis moves to 0 and the box follows the molecule's extent. With no sites
// either, the cell is 1 x 1 x 1.
int CStructure::PlaceMoleculeInBoxCell(const float* edges)
{
    float box[3] = {1, 1, 1};
    if (edges != nullptr) {
        std::copy_n(edges, 3, box);
    } else if (parms.sites.GetSize() > 0) {
        float low[3], high[3];
        std::copy_n(parms.sites[0].xyz, 3, low);
        std::copy_n(parms.sites[0].xyz, 3, high);
        for (INT_PTR i = 1; i < parms.sites.GetSize(); ++i)
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], parms.sites[i].xyz[axis]);
                high[axis] = std::max(high[axis], parms.sites[i].xyz[axis]);
            }
        for (INT_PTR i = 0; i < parms.sites.GetSize(); ++i)
            for (int axis = 0; axis < 3; ++axis)
                parms.sites[i].xyz[axis] -= low[axis];
        // An extent of 7.0 gives an edge of 9.5; one of 1.2 gives 3.7 and is raised to 5, so a
        // flat molecule still gets a cell with volume.
        for (int axis = 0; axis < 3; ++axis)
            box[axis] = std::max(high[axis] - low[axis] + BoxMargin, MinimumBoxEdge);
    }
    cell.SetParameters(box[0], box[1], box[2], 90.0f, 90.0f, 90.0f);
    symmetry.SetCode(100);
    for (INT_PTR i = 0; i < parms.sites.GetSize(); ++i) {
        CParm& site = parms.sites[i];
        for (int axis = 0; axis < 3; ++axis) {
            // With right angles, dividing by the edge on each axis is the whole conversion to
            // fractional coordinates.
            site.xyz[axis] *= 1.0f / box[axis];
            site.esd[axis] = -999.0f;
        }
    }
    return 1;
}
