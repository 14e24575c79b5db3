/*
 * Finds the LATT whose centring translations equal those of the operations, then walks the
 * operators and keeps one for each coset that LATT and the inversion do not already produce. The
 * set of covered operations steers the walk: an operator is listed only while it is uncovered, and
 * then covers its whole coset.
 */
#include "shelxsymmetry.h"

#include "centrings.h"
#include "symmetryoperations.h"

#include <algorithm>
#include <set>

namespace {

using Operation = SymmetryOperations::Operation;

std::vector<Operation> TranslationsOfLatt(int latt)
{
    float centrings[MaxCentringTranslations][3];
    const int count = CentringTranslations(LattCentrings[latt], centrings);
    const float identity[1][12] = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
    return SymmetryOperations(identity, 1, centrings, count).Operations();
}

Operation Shifted(Operation op, const Operation& translation)
{
    // Translations count 24ths of a cell edge: 18 + 12 gives 30 and wraps to 6, that is 3/4 + 1/2
    // = 1/4.
    for (size_t r = 9; r < 12; ++r)
        op[r] = (op[r] + translation[r]) % 24;
    return op;
}

}  // namespace

ShelxSymmetry ShelxSymmetryOf(const SymmetryOperations& operations, const float (*preferred)[12], int preferredCount)
{
    const std::vector<Operation> centrings = operations.CentringTranslations();
    int latt = 1;
    // With no match latt stays 1, so translations holds the identity alone and centred copies
    // become operators of their own.
    for (int candidate = 2; candidate < 8; ++candidate)
        if (TranslationsOfLatt(candidate) == centrings)
            latt = candidate;
    const std::vector<Operation> translations = TranslationsOfLatt(latt);
    const Operation inversion{-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0};
    const auto& all = operations.Operations();
    const bool centrosymmetric = std::binary_search(all.begin(), all.end(), inversion);

    // Each coset of the lattice translations that LATT adds is written once; with the inversion,
    // its inverted coset is covered as well.
    std::set<Operation> covered;
    const auto cover = [&](const Operation& op) {
        for (const Operation& t : translations) {
            covered.insert(Shifted(op, t));
            if (centrosymmetric)
                covered.insert(Shifted(SymmetryOperations::Product(inversion, op), t));
        }
    };
    // Covered first, so that the identity, the pure centring translations and a present inversion
    // never reach symm: P -1 gives LATT 1 and an empty list.
    cover(Operation{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    ShelxSymmetry symmetry;
    symmetry.latt = centrosymmetric ? latt : -latt;
    const auto consider = [&](const Operation& op) {
        // A preferred operator that the group lacks is dropped.
        if (covered.count(op) || !std::binary_search(all.begin(), all.end(), op))
            return;
        cover(op);
        float matrix[12];
        SymmetryOperations::ToMatrix(op, matrix);
        std::array<float, 12> row;
        std::copy(std::begin(matrix), std::end(matrix), row.begin());
        symmetry.symm.push_back(row);
    };
    for (int i = 0; i < preferredCount; ++i) {
        bool valid = true;
        const Operation op = SymmetryOperations::ToOperation(preferred[i], valid);
        if (valid)
            consider(op);
    }
    for (const Operation& op : all)
        consider(op);
    return symmetry;
}
