/*
 * Takes a structure into the default setting of a space group and reduces its atoms to one site
 * for each set of merged images. StandardiseInGroup makes sure that the structure has the group,
 * searches again in the group's default setting and hands that result to Standardise. Standardise
 * takes the axes, origin and idealised cell from the spglib dataset, moves the atoms and averages
 * the images that fall together. On false, the caller's result is left as it was.
 */
#include "analysis/findsymmetry/programs/standardstructure.h"

#include "orvix/orvix_record.h"

#include <spglib.h>

#include <map>

namespace symmetryprograms {

namespace {

// The most operations a space group has in its conventional cell: 48 rotations times 4 centrings,
// as in Fm-3m. spglib fills arrays of this size.
constexpr int MaxOperations = 192;

std::vector<Operation> GroupOperations(int hallNumber)
{
    int rotations[MaxOperations][3][3];
    double translations[MaxOperations][3];
    const int count = spg_get_symmetry_from_database(rotations, translations, hallNumber);
    // spglib returns 0 for a Hall number it does not know; the list is then empty.
    std::vector<Operation> operations(count > 0 ? count : 0);
    for (int n = 0; n < count; ++n)
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                operations[n].rotation[i][j] = rotations[n][i][j];
            operations[n].translation[i] = translations[n][i];
        }
    return operations;
}

}  // namespace

// The dataset must come from this same structure, since equivalent_atoms is indexed like
// structure.atoms. Both checks that can fail stand before result is cleared.
bool Standardise(const Structure& structure, const SymmetryFound& found, double merging, StandardStructure& result)
{
    if (!found.dataset)
        return false;
    const SpglibDataset& dataset = *found.dataset;
    OrvixRecord record;
    if (!record.Fill(DefaultCode(found.number)))
        return false;
    result = {};
    result.symbol = record.FullSymbol();
    Matrix toNew{};  // x' = toNew x + originShift
    Matrix idealised{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            toNew[i][j] = dataset.transformation_matrix[i][j];
            idealised[i][j] = dataset.std_lattice[i][j];
        }
        result.originShift[i] = dataset.origin_shift[i];
    }
    // If coordinates go by toNew, the axes go by its inverse, whose columns are the new axes in
    // terms of the old; the transpose makes them rows. With a doubled a, toNew has 0.5 and newAxes
    // 2 in the first place.
    result.newAxes = Transpose(Inverse(toNew));
    result.cell = CellOfLattice(idealised);
    const Matrix lattice = LatticeOfCell(result.cell);
    const std::vector<Operation> operations = GroupOperations(dataset.hall_number);

    std::vector<Vector> positions;
    for (const Atom& atom : structure.atoms) {
        Vector x = Multiply(toNew, atom.xyz);
        for (int i = 0; i < 3; ++i)
            x[i] += result.originShift[i];
        positions.push_back(Wrapped(x));
    }
    // Each atom not yet merged starts a site; every image of an atom of the same orbit that comes
    // within the tolerance joins it, the images giving the mean. Atoms of other orbits never join,
    // however near.
    std::vector<bool> merged(positions.size(), false);
    std::map<int, int> serials;
    for (std::size_t first = 0; first < positions.size(); ++first) {
        if (merged[first])
            continue;
        // The distances are taken from this fixed position and not from the growing mean, so the
        // order of the images does not change which of them join.
        const Vector& centre = positions[first];
        Vector sum{};
        int count = 0;
        for (std::size_t other = first; other < positions.size(); ++other) {
            if (dataset.equivalent_atoms[other] != dataset.equivalent_atoms[first] || (merged[other] && other != first))
                continue;
            bool joins = false;
            // An atom's own images count too, which draws it onto a symmetry element: with a
            // mirror at x = 0 and an atom at 0.01, the images 0.01 and -0.01 give a mean of 0.
            for (const Operation& op : operations) {
                const Vector image = Apply(op, positions[other]);
                Vector d{};
                for (int i = 0; i < 3; ++i)
                    d[i] = image[i] - centre[i];
                const Vector near = Reduced(d);
                if (Length(Multiply(lattice, near)) > merging)
                    continue;
                // The image is added in its copy nearest to the centre. For 0.01 and 0.99 that is
                // 0.01 and -0.01, mean 0; the plain values would give 0.5.
                for (int i = 0; i < 3; ++i)
                    sum[i] += centre[i] + near[i];
                ++count;
                joins = true;
            }
            merged[other] = merged[other] || joins;
        }
        StandardStructure::Site site;
        site.atom = structure.atoms[first];
        for (int i = 0; i < 3; ++i)
            site.atom.xyz[i] = count > 0 ? sum[i] / count : centre[i];
        // The mean can lie just outside the cell, as -0.01 does, and is brought back to 0.99.
        site.atom.xyz = Wrapped(site.atom.xyz);
        site.serial = ++serials[site.atom.type];
        result.sites.push_back(site);
    }
    return true;
}

bool StandardiseInGroup(const Structure& structure, const Tolerances& tolerances, int group, double merging,
                        StandardStructure& result)
{
    // The group found must be exactly the one asked for: a structure of higher symmetry is refused
    // too, even if the group is a subgroup of its own.
    const int hall = DefaultHallNumber(group);
    // spglib asked for a setting of a group the structure lacks searches for minutes: the group is
    // checked first.
    if (hall <= 0 || FindSymmetry(structure, tolerances).number != group)
        return false;
    const SymmetryFound found = FindSymmetry(structure, tolerances, hall);
    return found.number == group && Standardise(structure, found, merging, result);
}

}  // namespace symmetryprograms
