/*
 * Reads a molecule from a .pmo file and appends its atoms and bonds to the model. The lines are
 * first collected as atoms and bonds and checked against each other, then the atoms are placed in
 * Cartesian coordinates relative to a central atom, turned if the placement is random, and
 * converted to fractional coordinates. Wrapping them into the cell yields a whole-cell shift per
 * atom. The bonds come after that, because their translations are differences of these shifts.
 */
#include "molecule.h"

#include "configuration.h"
#include "elements.h"
#include "jobfolder.h"
#include "metric.h"
#include "model.h"
#include "moves.h"
#include "parameters.h"
#include "random.h"
#include "reporter.h"
#include "scattering.h"
#include "textinput.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// The position is Cartesian, relative to the file's own origin.
struct pmo_atom {
    int element;
    double charge;
    double position[3];
};

struct pmo_bond {
    long long first, second;  // 1-based within the file, checked against the atoms before use
    double order;
};

// Longest molecule title kept, as the name list holds 80 characters with the terminator.
constexpr std::size_t title_length = 78;

// No atom of a molecule lies farther from the origin of its file than the longest cell edge; the
// whole cells an atom is shifted by must fit the atom record.
constexpr double largest_molecule_coordinate = 1000;

// Accepts a word that merely begins with an integer, so "2.5" gives 2, while "C" fails because no
// digit was consumed. A number too large is clamped to the limit of long long, which the later
// check of bond numbers refuses.
bool scan_integer(const std::string& word, long long& value)
{
    char* end = nullptr;
    value = std::strtoll(word.c_str(), &end, 10);
    return end != word.c_str();
}

// The first word decides the kind of line: "1 2 1.5" is a bond of order 1.5 between atoms 1 and 2,
// "C 0.1 0 0 1.4" an atom with charge 0.1 at (0, 0, 1.4). Lines that fit neither form are skipped
// silently.
void read_molecule_line(const std::string& line, std::vector<pmo_atom>& atom_lines, std::vector<pmo_bond>& bond_lines)
{
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    if (words.empty())
        return;
    long long first = 0;
    if (scan_integer(words[0], first) && first >= 1) {
        long long second = 0;
        double order = 0;
        if (words.size() >= 3 && scan_integer(words[1], second) && scan_real(words[2], order))
            bond_lines.push_back({first, second, order});
        // A line starting with a positive integer is never tried as an atom, even if its bond is
        // incomplete.
        return;
    }
    double values[4];
    if (words.size() < 5)
        return;
    for (int i = 0; i < 4; ++i)
        if (!scan_real(words[1 + i], values[i]))
            return;
    std::string symbol = words[0];
    atom_lines.push_back({find_element(symbol), values[0], {values[1], values[2], values[3]}});
}

}  // namespace

// central counts from 0 in the order of the file's atoms, unlike the bond lines. An x below
// -999999 asks for a random position and orientation, and y and z are then ignored. The caller
// must already have added an entry to molecule_names, as the title overwrites the last one.
void new_rigid(const std::string& name, int molecule, int central, double x, double y, double z, int fix,
               int allow_rotation)
{
    const bool random = x < -999999;
    double centre[3] = {x, y, z};
    // Brings the given position into the cell: -0.25 becomes 0.75.
    if (!random)
        for (double& c : centre)
            c -= std::floor(c);
    require_cell();
    potentials_loaded = 0;
    ensure_atom_room(2);

    std::ifstream in;
    if (open_job_file(in, name, ".pmo").empty())
        stop("File '%s' not found.\n", name.c_str());
    std::string title, line;
    read_line(in, title);
    molecule_names.back() = title.substr(0, title_length);
    std::vector<pmo_atom> atom_lines;
    std::vector<pmo_bond> bond_lines;
    while (std::getline(in, line))
        read_molecule_line(line, atom_lines, bond_lines);

    const int base = atom_count;
    const int count = static_cast<int>(atom_lines.size());
    ensure_atom_room(base + count + 1);
    atom_count += count;
    // With central 0 this also stops on a file without atoms.
    if (central >= count)
        stop("Number of central atom of the molecule is too large !");
    // Checked only after the whole file is read, since a bond line may precede its atoms. The
    // reader has already ensured that first is at least 1.
    for (const pmo_bond& bond : bond_lines)
        if (bond.first > count || bond.second < 1 || bond.second > count)
            stop("Illegal atom number in bond line");
    for (const pmo_atom& atom : atom_lines)
        for (double c : atom.position)
            if (std::fabs(c) > largest_molecule_coordinate)
                stop("Illegal coordinate %g in molecule file '%s' !", c, name.c_str());

    // Stays zero for a random placement, so that the central atom lies at the origin and the
    // rotation turns the molecule about it.
    double shift[3] = {0, 0, 0};
    if (!random)
        frac_to_cart(centre, shift);
    std::vector<std::array<double, 3>> positions(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        for (int a = 0; a < 3; ++a)
            positions[i][a] = atom_lines[i].position[a] - atom_lines[central].position[a] + shift[a];

    for (int i = 0; i < count; ++i) {
        int atom = base + i;
        atom_record& record = atoms[atom];
        init_atom_record(record);
        int type = find_atom_type(atom_lines[i].element, atom_lines[i].charge);
        // Each atom counts once per symmetry operator: with 4 operators, two atoms of a new type
        // give 4 and then 8.
        if (type < 0)
            type = register_atom_type(atom_lines[i].element, atom_lines[i].charge, symmetry_operator_count);
        else
            atom_types[type].number_of_atoms =
                static_cast<short>(atom_types[type].number_of_atoms + symmetry_operator_count);
        record.type_index = static_cast<short>(type);
        record.wyckoff_index = 0;
        clear_bond_slots(atom);
        // With allow_rotation 1 the central atom is left entirely free, whatever fix says; the
        // other atoms take fix.
        fix_mask[atom] = i == central && allow_rotation == 1 ? 0 : fix;
        molecule_index[atom] = molecule;
    }
    // Types the molecule brought need their scattering factors.
    compute_scattering_factors();

    // Every atom gets the same three angles in the same axis order, which keeps the molecule
    // rigid. This has to precede the conversion to fractional coordinates, whose axes need not be
    // perpendicular or equally long.
    if (random) {
        double angles[3];
        for (double& angle : angles)
            angle = (random_unit() - 0.5) * 360;
        for (auto& position : positions)
            for (int axis = 0; axis < 3; ++axis)
                rotate_about_axis(axis, angles[axis], position.data(), position.data());
    }
    for (auto& position : positions)
        cart_to_frac(position.data(), position.data());
    // The given position is already in the cell; the round trip through Cartesian coordinates
    // could move it a rounding error outside.
    if (!random)
        positions[central] = {centre[0], centre[1], centre[2]};

    for (int a = 0; a < 3; ++a) {
        // Drawn before the inner loop, which adds it to the other atoms' offsets; for a given
        // position the shift already contains it.
        if (random)
            positions[central][a] = random_unit();
        for (int i = 0; i < count; ++i) {
            atom_record& record = atoms[base + i];
            double& c = positions[i][a];
            short whole = 0;
            if (i != central) {
                if (random)
                    c += positions[central][a];
                // An atom at -0.3 is stored as 0.7 with a shift of -1, so coordinate plus shift
                // still gives its place in the unbroken molecule.
                double floor_c = std::floor(c);
                c -= floor_c;
                whole = static_cast<short>(floor_c);
            }
            double* coordinate[3] = {&record.x, &record.y, &record.z};
            double* reference[3] = {&record.reference_x, &record.reference_y, &record.reference_z};
            *coordinate[a] = *reference[a] = c;
            record.cell_shift[a] = record.reference_translation[a] = whole;
        }
    }

    for (const pmo_bond& bond : bond_lines) {
        int first = base + static_cast<int>(bond.first) - 1, second = base + static_cast<int>(bond.second) - 1;
        // Each direction is looked up separately, so a bond listed twice, or as both "1 2" and "2
        // 1", is stored once per atom, with the order of its first line.
        auto bonded = [](int atom, int partner) {
            for (int b = 0; b < atoms[atom].bond_count; ++b)
                if (atoms[atom].bonds[b].partner == partner)
                    return true;
            return false;
        };
        const short* s1 = atoms[first].cell_shift;
        const short* s2 = atoms[second].cell_shift;
        // The cells to add to the second atom's wrapped coordinate to reach the image next to the
        // first. With shifts 0 and -1, forward is -1 and back is 1.
        const short forward[3] = {short(s2[0] - s1[0]), short(s2[1] - s1[1]), short(s2[2] - s1[2])};
        const short back[3] = {short(-forward[0]), short(-forward[1]), short(-forward[2])};
        if (!bonded(first, second))
            add_bond(first, second, forward, bond.order);
        if (!bonded(second, first))
            add_bond(second, first, back, bond.order);
    }
    number_molecules(false);
}
