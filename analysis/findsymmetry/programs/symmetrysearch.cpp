#include "analysis/findsymmetry/programs/symmetrysearch.h"

#include "analysis/findsymmetry/programs/symmetryelements.h"

#include "orvix/orvix_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace symmetryprograms {

namespace {

constexpr double DegreesPerLatticeTolerance = 50.0;
constexpr int SmallerPrecisionTries = 4;

Dataset Search(const Structure& structure, const Matrix& lattice, double precision, double angle, int hallNumber)
{
    const int count = int(structure.atoms.size());
    std::vector<double> positions(3 * count);
    std::vector<int> types(count);
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k)
            positions[3 * i + k] = structure.atoms[i].xyz[k];
        types[i] = structure.atoms[i].type;
    }
    double basis[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            basis[i][j] = lattice[i][j];
    return Dataset(spgat_get_dataset_with_hall_number(basis, reinterpret_cast<double(*)[3]>(positions.data()),
                                                      types.data(), count, hallNumber, precision, angle));
}

bool IsIdentityRotation(const IntMatrix& rotation)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (rotation[i][j] != (i == j))
                return false;
    return true;
}

std::vector<Operation> OperationsOf(const SpglibDataset& dataset)
{
    std::vector<Operation> operations;
    for (int n = 0; n < dataset.n_operations; ++n) {
        Operation op;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                op.rotation[i][j] = dataset.rotations[n][i][j];
            op.translation[i] = dataset.translations[n][i];
        }
        operations.push_back(op);
    }
    return operations;
}

// Whether a pure translation among the operations moves an atom further than the tolerance.
bool LooseTranslation(const Structure& structure, const Matrix& lattice, const std::vector<Operation>& operations,
                      double tolerance)
{
    for (const Operation& op : operations)
        if (IsIdentityRotation(op.rotation) && Length(Reduced(op.translation)) > 1e-6 &&
            Deviation(structure, lattice, op) > tolerance)
            return true;
    return false;
}

// Whether spglib can reduce the lattice at the tolerance: its search from operations takes the
// reduction for granted and reads a null cell where it fails (a long, skewed cell at a tolerance
// near its plane spacing).
bool ReducesAt(const double basis[3][3], double tolerance)
{
    double reduced[3][3];
    std::copy(&basis[0][0], &basis[0][0] + 9, &reduced[0][0]);
    return spg_delaunay_reduce(reduced, tolerance) != 0;
}

}  // namespace

void DatasetDeleter::operator()(SpglibDataset* dataset) const
{
    spg_free_dataset(dataset);
}

SymmetryFound FindSymmetry(const Structure& structure, const Tolerances& tolerances, int hallNumber)
{
    SymmetryFound found;
    const Matrix lattice = LatticeOfCell(structure.cell);
    if (structure.atoms.empty() || lattice == Matrix{})
        return found;
    const double angle = tolerances.lattice > 0 ? tolerances.lattice * DegreesPerLatticeTolerance : -1.0;
    // spglib needs a tolerance well below the cell's edges: a quarter of the shortest at most.
    const double largest = std::min({structure.cell[0], structure.cell[1], structure.cell[2]}) / 4;
    double precision = std::clamp(tolerances.symmetry, 1e-5, largest);
    for (int attempt = 0; attempt <= SmallerPrecisionTries && !found.dataset; ++attempt) {
        found.dataset = Search(structure, lattice, precision, angle, hallNumber);
        if (found.dataset && tolerances.translation < precision &&
            LooseTranslation(structure, lattice, OperationsOf(*found.dataset), tolerances.translation)) {
            precision = std::max(tolerances.translation, 1e-5);
            found.dataset = Search(structure, lattice, precision, angle, hallNumber);
        }
        if (!found.dataset)
            precision /= 2;
    }
    if (!found.dataset)
        return found;
    found.precision = precision;
    found.number = found.dataset->spacegroup_number;
    found.operations = OperationsOf(*found.dataset);
    return found;
}

int SpaceGroupOfOperations(const RgsCommands& commands)
{
    const std::size_t count = commands.operations.size();
    const Matrix lattice = LatticeOfCell(commands.cell);
    // Operations that make no group are no input for spglib, which can fail on them.
    if (count == 0 || lattice == Matrix{} || !FormsGroup(commands.operations))
        return 0;
    std::vector<int> rotations(9 * count);
    std::vector<double> translations(3 * count);
    for (std::size_t n = 0; n < count; ++n)
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                rotations[9 * n + 3 * i + j] = commands.operations[n].rotation[i][j];
            translations[3 * n + i] = commands.operations[n].translation[i];
        }
    double basis[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            basis[i][j] = lattice[i][j];
    // The operations come idealised from the search: spglib matches them best at a small
    // tolerance, and a large one can make it find no group at all. The tolerance grows tenfold up
    // to the one given until a group is found. spglib is asked only at a tolerance at which the
    // operations still make a group: below it, it can fail on them.
    const double longest = std::max({commands.cell[0], commands.cell[1], commands.cell[2]});
    std::vector<double> tolerances;
    for (int power = -3; std::pow(10.0, power) < commands.tolerance; ++power)
        tolerances.push_back(std::pow(10.0, power));
    tolerances.push_back(commands.tolerance);
    for (const double tolerance : tolerances) {
        if (!FormsGroup(commands.operations, tolerance / (3 * longest)) || !ReducesAt(basis, tolerance))
            continue;
        const SpglibSpacegroupType type = spg_get_spacegroup_type_from_symmetry(
            reinterpret_cast<int(*)[3][3]>(rotations.data()), reinterpret_cast<double(*)[3]>(translations.data()),
            int(count), basis, tolerance);
        if (type.number > 0)
            return type.number;
    }
    return 0;
}

int DefaultCode(int number)
{
    return OrvixCodeFromNumber(number);
}

int DefaultHallNumber(int number)
{
    OrvixRecord record;
    if (!record.Fill(DefaultCode(number)))
        return 0;
    const std::string hall = record.HallSymbol();
    for (int h = 1; h <= 530; ++h) {
        const SpglibSpacegroupType type = spg_get_spacegroup_type(h);
        if (type.number == number && hall == type.hall_symbol)
            return h;
    }
    return 0;
}

}  // namespace symmetryprograms
