/*
 * Fills the model's shared atom, type, bond and molecule tables, either from a .cfg structure file
 * or one creation request at a time. Loading reads the cell and space group first, gathers atom
 * and bond lines into temporary lists, then writes the atoms, stores each bond from both ends and
 * numbers the molecules. Creation needs a cell to be set already, and places atoms on a given
 * Wyckoff position or on randomly drawn ones. Both paths count atoms per type through the same
 * helper and bring coordinates into the cell before storing them.
 */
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
#include "spacegroup.h"
#include "textinput.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// One atom line as read. Coordinates are still those of the file, and wyckoff is already an index
// into wyckoff_positions, so the space group must be in place before such a line is parsed.
struct cfg_atom {
    int element;
    double charge;
    int wyckoff;
    double x, y, z;
    double occupancy;
    int fix;
};

// One bond line as read. The translation belongs to the direction from first to second; the
// opposite direction uses its negative.
struct cfg_bond {
    long long first, second;  // 1-based as in the file, checked against the atoms before use
    short translation[3];
    double order;
};

void open_input(std::ifstream& in, const std::string& name, const char* extension)
{
    if (open_job_file(in, name, extension).empty())
        stop("File '%s' not found.\n", name.c_str());
}

std::vector<std::string> words_of(const std::string& line)
{
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// Subtracting the floor also works for negative values: 1.25 becomes 0.25 and -0.25 becomes 0.75.
void bring_into_cell(double& c)
{
    c -= std::floor(c);
}

void read_cfg_atom(const std::vector<std::string>& words, std::vector<cfg_atom>& list)
{
    // An atom cut off before its occupancy is dropped, like one the file ends in.
    if (words.size() < 7)
        return;
    std::string symbol = words[0];
    cfg_atom atom;
    atom.element = find_element(symbol);
    // Checked as the script checks them: the charge names the type and is formatted, the
    // occupancy multiplies the position's multiplicity into an atom count.
    atom.charge = clamp_double_in_range(read_real(words[1]), -4, 8, "charge");
    atom.wyckoff = lookup_wyckoff_code(words[2]);
    atom.x = read_real(words[3]);
    atom.y = read_real(words[4]);
    atom.z = read_real(words[5]);
    atom.occupancy = clamp_double_in_range(read_real(words[6]), 0, 1, "occupancy");
    // The fix column is optional, and a line without it leaves the mask at 0.
    atom.fix = words.size() > 7 ? static_cast<int>(read_integer(words[7])) : 0;
    list.push_back(atom);
}

// Needs at least one word, which the caller ensures by skipping blank lines. Missing translations
// and order become 0. A missing second atom also becomes 0, which fails the later check for
// numbers from 1 upwards and stops the load.
void read_cfg_bond(const std::vector<std::string>& words, std::vector<cfg_bond>& list)
{
    cfg_bond bond{};
    bond.first = read_integer(words[0]);
    bond.second = words.size() > 1 ? read_integer(words[1]) : 0;
    for (int a = 0; a < 3; ++a)
        bond.translation[a] =
            static_cast<short>(words.size() > static_cast<std::size_t>(2 + a) ? read_integer(words[2 + a]) : 0);
    bond.order = words.size() > 5 ? read_real(words[5]) : 0;
    list.push_back(bond);
}

// The translation is part of a bond's identity: the same two atoms may be bonded several times
// through different cell images, and only an exact match counts as a duplicate.
bool has_bond(int atom, int partner, const short translation[3])
{
    const atom_record& record = atoms[atom];
    for (int b = 0; b < record.bond_count; ++b) {
        const bond_entry& bond = record.bonds[b];
        if (bond.partner == partner && bond.translation[0] == translation[0] && bond.translation[1] == translation[1] &&
            bond.translation[2] == translation[2])
            return true;
    }
    return false;
}

// The type of element and charge, registered or grown by the given number of atoms.
int type_for(int element, double charge, int number)
{
    int type = find_atom_type(element, charge);
    if (type < 0) {
        // Scattering factors are recomputed only when a type is new. A known type merely has its
        // atom count raised.
        type = register_atom_type(element, charge, number);
        compute_scattering_factors();
        return type;
    }
    atom_types[type].number_of_atoms = static_cast<short>(atom_types[type].number_of_atoms + number);
    return type;
}

// Spreads the number over everything reachable through bonds. The numbers array doubles as the
// visited mark, so number must not be 0 or the walk could not tell visited atoms from new ones.
void walk_molecule(int atom, int number, std::vector<int>& numbers)
{
    visit_bonded_atoms(
        atom, [&](int a) { return numbers[a] != 0; }, [&](int a) { numbers[a] = number; });
}

// Elements appear in type order and a count of 1 is written out. Types of one element that differ
// in charge give separate entries instead of being summed.
std::string molecule_formula(int number, const std::vector<int>& numbers)
{
    std::string formula;
    for (int t = 0; t < atom_type_count; ++t) {
        int count = 0;
        for (int i = 0; i < atom_count; ++i)
            if (numbers[i] == number && atoms[i].type_index == t)
                ++count;
        if (count > 0)
            formula += format_text("%s%d", element_symbols[atom_types[t].element], count);
    }
    return formula;
}

}  // namespace

void require_cell()
{
    if (!cell_is_set())
        stop("Set cell parameters before creating atoms !");
}

// Partner -1 marks an empty slot, since 0 is a valid atom index. Only this atom's side is cleared;
// entries that partners hold for it stay.
void clear_bond_slots(int atom)
{
    atoms[atom].bond_count = 0;
    for (bond_entry& bond : atoms[atom].bonds)
        bond = bond_entry{-1, {0, 0, 0}, 0, 0, 0};
}

// Writes one direction only and does not look for duplicates. The caller has to test with has_bond
// and add the partner's entry with the negated translation.
void add_bond(int atom, int partner, const short translation[3], double order)
{
    atom_record& record = atoms[atom];
    if (record.bond_count == max_bonds)
        stop("Too many bonds at atom no. %d (%s) ! Maximum number of bonds per atom is %d !", atom + 1,
             element_symbols[atom_types[record.type_index].element], max_bonds);
    record.bonds[record.bond_count++] =
        bond_entry{partner, {translation[0], translation[1], translation[2]}, 0, 0, order};
    bonds_present = 1;
}

// Molecules are numbered from 1 in the order of their lowest atom index. Because bonds are stored
// at both ends, starting from any member reaches the whole molecule. With naming set, the name
// list and the three counters are rebuilt as well.
void number_molecules(bool naming)
{
    std::vector<int> numbers(static_cast<std::size_t>(atom_count), 0);
    int molecules = 0;
    for (int i = 0; i < atom_count; ++i)
        if (numbers[i] == 0 && atoms[i].bond_count > 0)
            walk_molecule(i, ++molecules, numbers);
    // Atoms without bonds keep the molecule_index they had, so a caller that wants them at 0 must
    // set that beforehand, as load_cfg does.
    for (int i = 0; i < atom_count; ++i)
        if (atoms[i].bond_count > 0)
            molecule_index[i] = numbers[i];
    if (!naming)
        return;
    molecule_count = 0;
    molecule_command_count = 0;
    free_molecule_count = 0;
    molecule_names.clear();
    for (int m = 1; m <= molecules; ++m) {
        molecule_names.push_back(molecule_formula(m, numbers));
        ++molecule_count;
        ++molecule_command_count;
        ++free_molecule_count;
    }
}

void load_cfg(const std::string& name)
{
    potentials_loaded = 0;
    // The old atoms are dropped before the file is opened and before a new space group is loaded.
    atom_count = 0;
    std::ifstream in;
    open_input(in, name, ".cfg");

    std::string first, line;
    in >> first;
    read_line(in, line);  // the blank space after the first word
    space_group_file = first;
    std::string cell_line;
    std::vector<std::string> cell_words;
    // The line after the space group is read and ignored; the cell is taken from the one following
    // it.
    if (read_line(in, line) && read_line(in, cell_line))
        cell_words = words_of(cell_line);
    if (first.empty() || cell_words.size() < 6)
        stop("Error in configuration file '%s' (cell data) !", name.c_str());
    double cell[6];
    for (int i = 0; i < 6; ++i)
        cell[i] = read_real(cell_words[i]);

    if (std::fabs(cell_parameters[3]) > 1e-8)
        warn("Previous cell parameters and diffraction data are overwritten !");
    const char* names[6] = {"a", "b", "c", "alpha", "beta", "gama"};
    // Lengths are limited to 1 to 1000 and angles to 10 to 180, checked from the last value to the
    // first.
    for (int i = 5; i >= 0; --i)
        cell[i] = clamp_double_in_range(cell[i], i < 3 ? 1 : 10, i < 3 ? 1000 : 180, names[i]);
    set_cell_if_closed(cell);

    // The space group has to be loaded before the atom lines are read, because their Wyckoff codes
    // are looked up while parsing.
    if (first != "p1" && first != "P1")
        space_group_file = load_space_group(first);

    std::vector<cfg_atom> atom_lines;
    std::vector<cfg_bond> bond_lines;
    while (read_line(in, line)) {
        std::vector<std::string> words = words_of(line);
        if (words.empty())
            continue;
        // The first character decides the kind of line: bond lines begin with an atom number, atom
        // lines with an element symbol. Both kinds may be mixed, since bonds are resolved only
        // after all atoms are known.
        if (std::isdigit(static_cast<unsigned char>(words[0][0])))
            read_cfg_bond(words, bond_lines);
        else
            read_cfg_atom(words, atom_lines);
    }

    atom_count = static_cast<int>(atom_lines.size());
    ensure_atom_room(atom_count + 1);
    // Types are built anew from the file. Each atom adds its position's multiplicity, so two atoms
    // of one type on positions of multiplicity 4 and 8 give that type 12 atoms.
    atom_type_count = 0;
    for (int i = 0; i < atom_count; ++i) {
        const cfg_atom& line_atom = atom_lines[i];
        atom_record& record = atoms[i];
        init_atom_record(record);
        record.type_index = static_cast<short>(
            type_for(line_atom.element, line_atom.charge, wyckoff_positions[line_atom.wyckoff].multiplicity));
        record.wyckoff_index = static_cast<short>(line_atom.wyckoff);
        record.occupancy = line_atom.occupancy;
        double position[3] = {line_atom.x, line_atom.y, line_atom.z};
        for (double& c : position)
            bring_into_cell(c);
        record.x = record.reference_x = position[0];
        record.y = record.reference_y = position[1];
        record.z = record.reference_z = position[2];
        clear_bond_slots(i);
        fix_mask[i] = line_atom.fix;
        molecule_index[i] = 0;
    }
    for (int t = 0; t < atom_type_count; ++t)
        for (auto& row : atom_types[t].pair_parameters)
            for (double& value : row)
                value = 0;

    for (const cfg_bond& bond : bond_lines) {
        if (bond.first < 1 || bond.first > atom_count || bond.second < 1 || bond.second > atom_count)
            stop("Illegal atom number in bond line");
        int a = static_cast<int>(bond.first - 1), b = static_cast<int>(bond.second - 1);
        // A line "1 2 1 0 0 1.5" gives atom 0 a bond to atom 1 with translation 1 0 0, and atom 1
        // a bond to atom 0 with -1 0 0. If the file also lists "2 1 -1 0 0 1.5", both has_bond
        // tests succeed and nothing is stored twice.
        const short back[3] = {short(-bond.translation[0]), short(-bond.translation[1]), short(-bond.translation[2])};
        if (!has_bond(a, b, bond.translation))
            add_bond(a, b, bond.translation, bond.order);
        if (!has_bond(b, a, back))
            add_bond(b, a, back, bond.order);
    }
    number_molecules(true);
}

void new_atoms(int element, double charge, int number, int position, double x, double y, double z, int fix)
{
    require_cell();
    potentials_loaded = 0;
    ensure_atom_room(2);
    // With a given position, number counts occupied sites, so 2 on a multiplicity of 4 adds 8
    // atoms. With a negative position it is the atom count itself.
    long long added =
        position >= 0 ? static_cast<long long>(number) * wyckoff_positions[position].multiplicity : number;
    int type = type_for(element, charge, static_cast<int>(added));

    // A negative coordinate asks for a random one. It is drawn once, before the loop, so every
    // pass starts from the same values.
    double given[3] = {x, y, z};
    for (double& c : given)
        if (c < 0)
            c = random_unit();

    // Taken after type_for, so atoms requested earlier for this type count too: 2 existing plus 4
    // new with 2 formula units make 12 wanted in the cell.
    const long long wanted = static_cast<long long>(atom_types[type].number_of_atoms) * formula_units;
    for (int pass = 0;; ++pass) {
        // A given position is placed exactly once. Random placement repeats until the type has its
        // wanted atoms, or gives up quietly after 10000 passes.
        if (position < 0 ? !(atoms_placed(type) < wanted && pass < 10000) : pass > 0)
            break;
        // The placement of the previous pass may have filled the arrays.
        ensure_atom_room(atom_count + 1);
        int atom = atom_count;
        atom_record& record = atoms[atom];
        init_atom_record(record);
        fix_mask[atom] = fix;
        molecule_index[atom] = 0;
        double placed[3] = {given[0], given[1], given[2]};
        for (double& c : placed)
            bring_into_cell(c);
        record.x = record.reference_x = placed[0];
        record.y = record.reference_y = placed[1];
        record.z = record.reference_z = placed[2];
        record.type_index = static_cast<short>(type);
        clear_bond_slots(atom);

        // A position drawn at random takes no more atoms than the type still lacks: one of higher
        // multiplicity would put more of them into the cell than the composition holds, which no
        // later placement or move could take back.
        const long long missing = wanted - atoms_placed(type);
        int chosen = -1;
        for (int draw = 0; draw < 9999 && chosen < 0; ++draw) {
            int w = position >= 0 ? position : static_cast<int>(random_unit() * wyckoff_count);
            bool taken = position < 0 && wyckoff_positions[w].multiplicity > missing;
            // A position without free coordinates is a single fixed site, so one atom fills it.
            // This holds for a given position as well: if it is occupied, every draw fails and the
            // stop below is reached. The new atom is not yet counted in atom_count, so the scan
            // does not meet it.
            if (wyckoff_positions[w].free_mask == 0)
                for (int j = 0; j < atom_count && !taken; ++j)
                    taken = atoms[j].wyckoff_index == w;
            if (!taken)
                chosen = w;
        }
        if (chosen < 0)
            stop("No suitable Wyckoff position found for %2s(%4.1f) ! (#1)\n",
                 element_symbols[atom_types[type].element], atom_types[type].charge);
        record.wyckoff_index = static_cast<short>(chosen);
        // The atom is counted only once its position is settled. After the following call makes
        // room, it is addressed by index and no longer through record, which would dangle if
        // growing moved the array.
        ++atom_count;
        ensure_atom_room(atom_count + 1);
        shift_atom_in_position(atom, chosen, position < 0 ? 1 : 2);
        if (position < 0)
            place_atom_on_position(atom, 0);
    }
}

void new_bond(int, int, double)
{
    stop_fatal("Subroutine newbond not ready !");
}
