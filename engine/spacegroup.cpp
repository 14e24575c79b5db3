/*
 * Reads a space group from a file into the shared symmetry tables and adds or removes free atoms
 * until a type's count meets the composition. load_space_group drives the reading in the file's
 * order: code and symbol, centring, operators, then Wyckoff positions, whose multiplicities are
 * checked against the operators and centrings read before them. Operators and positions pass
 * through one expression parser, which turns a coordinate into a row of two signed terms. Atoms
 * refer to positions by index, so a group is loaded only while there are no atoms. Placement then
 * draws positions at random and keeps the parallel atom arrays in step.
 */
#include "spacegroup.h"

#include "elements.h"
#include "jobfolder.h"
#include "moves.h"
#include "parameters.h"
#include "random.h"
#include "reporter.h"
#include "textinput.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

namespace {

const char* const blanks = " \t";

bool is_blank(const std::string& piece)
{
    return piece.find_first_not_of(blanks) == std::string::npos;
}

// Non-empty pieces between separators, as a tokenizer that skips repeated separators sees them.
std::vector<std::string> split_pieces(const std::string& text, const char* separators)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos)
            end = text.size();
        // Empty pieces between neighbouring separators are dropped here. Pieces of blanks alone
        // are kept, and meaningful_pieces sorts them out.
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// At most three pieces, of which at most two hold text.
std::vector<std::string> meaningful_pieces(const std::vector<std::string>& pieces)
{
    std::vector<std::string> kept;
    for (const std::string& piece : pieces)
        if (!is_blank(piece))
            kept.push_back(piece);
    // The third piece leaves room for a blank one: " -x+0.5" cut at its signs gives " ", "x" and
    // "0.5", of which two hold text. A row has room for two terms, so a third with text stops the
    // run.
    if (pieces.size() > 3 || kept.size() > 2)
        stop_fatal("Error in interpretation of space group data.");
    return kept;
}

// Text between the first "(" and the following ")"; false when the line has no such pair.
bool text_in_parentheses(const std::string& line, std::string& text)
{
    std::size_t open = line.find('(');
    if (open == std::string::npos)
        return false;
    std::size_t close = line.find(')', open + 1);
    if (close == std::string::npos)
        return false;
    text = line.substr(open + 1, close - open - 1);
    return true;
}

void set_centring(char letter)
{
    static const struct {
        char letter;
        int count;
        double vectors[3][3];
    } centrings[] = {
        {'P', 1, {}},
        {'A', 2, {{0, 0.5, 0.5}}},
        {'B', 2, {{0.5, 0, 0.5}}},
        {'C', 2, {{0.5, 0.5, 0}}},
        {'I', 2, {{0.5, 0.5, 0.5}}},
        // Eight decimals, not exact thirds: images are compared with these values.
        {'R', 3, {{0.66666667, 0.33333333, 0.33333333}, {0.33333333, 0.66666667, 0.66666667}}},
        {'F', 4, {{0.5, 0.5, 0}, {0.5, 0, 0.5}, {0, 0.5, 0.5}}},
    };
    for (const auto& centring : centrings) {
        if (centring.letter != letter)
            continue;
        lattice_letter = letter;
        centring_count = centring.count;
        for (int c = 0; c < 3; ++c)
            centring_vectors[0][c] = 0;
        // Vector 0 is the lattice point itself, so the table's entry v - 1 belongs at v.
        for (int v = 1; v < centring.count; ++v)
            for (int c = 0; c < 3; ++c)
                centring_vectors[v][c] = centring.vectors[v - 1][c];
        return;
    }
    stop_fatal("Error in space group file (centering data) !");
}

// A constant term of a file's row is a translation: reduced to [0, 1), an image or position lies a
// few cells from the cell at most, whatever the file gives.
void reduce_translations(coordinate_row& row)
{
    // Negative terms are codes for x, y or z and a zero term adds nothing, so both stay as they
    // are.
    for (auto [sign, term] : {std::pair{&row.s1, &row.t1}, std::pair{&row.s2, &row.t2}})
        if (*term > 0) {
            // The sign goes into the value before the reduction: -0.25 has the floor -1 and
            // becomes +0.75, the same translation modulo a cell.
            const double translation = *sign * *term;
            *sign = 1;
            *term = translation - std::floor(translation);
        }
}

// Takes what follows the first ")" as three expressions separated by commas, or the whole line
// when it has no ")". A missing expression is parsed as empty text and a fourth one is ignored.
void read_operator(const std::string& line)
{
    if (symmetry_operator_count == max_symmetry_operators)
        stop_fatal("Too many symmetry operators in space group.");
    std::size_t close = line.find(')');
    std::string text = close == std::string::npos ? line : line.substr(close + 1);
    std::string expressions[3];
    std::size_t start = 0;
    for (int c = 0; c < 3 && start <= text.size(); ++c) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        expressions[c] = text.substr(start, end - start);
        start = end + 1;
    }
    coordinate_row* rows = symmetry_operators[symmetry_operator_count];
    // The parser writes terms and minus signs but no plus signs, so each row has to start from its
    // defaults.
    for (int c = 0; c < 3; ++c) {
        rows[c] = coordinate_row{};
        parse_coordinate_expression(expressions[c], rows[c], nullptr);
        reduce_translations(rows[c]);
    }
    ++symmetry_operator_count;
}

void read_wyckoff_position(const std::string& line)
{
    // "4e 1 x,y,z" gives five words: the code, the site symmetry and three coordinates. Blanks
    // separate words too, so a coordinate has to be written without any. A short line is filled up
    // with empty words.
    std::vector<std::string> words = split_pieces(line, " ,");
    words.resize(5);
    wyckoff_position& position = wyckoff_positions[wyckoff_count];
    short multiplicity = 0;
    char letter = ' ';
    // "4e" gives 4 and 'e'. Without a leading number the multiplicity stays 0, which the check
    // below refuses.
    std::sscanf(words[0].c_str(), "%hd%1c", &multiplicity, &letter);
    // An atom on the position has this many images in the cell: at least its own, at most one
    // for each operator and centring.
    if (multiplicity < 1 || multiplicity > symmetry_operator_count * centring_count)
        stop_fatal("Error in space group file (Wyckoff positions) !");
    position.multiplicity = multiplicity;
    position.letter = letter;
    position.site_symmetry = words[1];
    position.free_mask = 0;
    for (int c = 0; c < 3; ++c) {
        position.coordinates[c] = coordinate_row{};
        parse_coordinate_expression(words[2 + c], position.coordinates[c], &position.free_mask);
        reduce_translations(position.coordinates[c]);
    }
    if (++wyckoff_count == max_wyckoff_positions)
        stop_fatal("Too many positions in space group.");
}

// The tolerance is absolute and serves both the cell's lengths and its angles in degrees.
bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-8;
}

}  // namespace

// The negative codes cannot clash with constants, because the caller has cut the text at its signs
// and a constant arrives without one.
double parse_coordinate_term(const std::string& text)
{
    if (text.find_first_of("xX") != std::string::npos)
        return -1;
    if (text.find_first_of("yY") != std::string::npos)
        return -2;
    if (text.find_first_of("zZ") != std::string::npos)
        return -3;
    return read_real(text);
}

// Cuts the same text twice, once at the signs to get the terms and once at letters and digits to
// get the signs. "-x+0.5" gives the terms x and 0.5 with the signs - and +, hence s1 = -1, t1 = -1
// and t2 = 0.5.
void parse_coordinate_expression(const std::string& expression, coordinate_row& row, short* free_mask)
{
    std::string text = expression;
    // Control characters end the expression, such as the carriage return left from a file with
    // Windows line ends.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!std::isprint(static_cast<unsigned char>(text[i]))) {
            text.resize(i);
            break;
        }
    std::vector<std::string> terms = meaningful_pieces(split_pieces(text, "+-"));
    std::vector<std::string> signs = meaningful_pieces(split_pieces(text, "xyzXYZ0123456789."));
    // A lone term goes into the second place, because a lone sign is applied there too.
    if (terms.size() == 1) {
        row.t2 = parse_coordinate_term(terms[0]);
    } else if (terms.size() == 2) {
        row.t1 = parse_coordinate_term(terms[0]);
        row.t2 = parse_coordinate_term(terms[1]);
    }
    // With two terms, a single sign stands between them and belongs to the second: "x-0.5" sets s2
    // alone.
    if (signs.size() == 1) {
        if (signs[0].find('-') != std::string::npos)
            row.s2 = -1;
    } else if (signs.size() == 2) {
        if (signs[0].find('-') != std::string::npos)
            row.s1 = -1;
        if (signs[1].find('-') != std::string::npos)
            row.s2 = -1;
    }
    // x, y and z set bits 1, 2 and 3, that is 2, 4 and 8; the sign does not matter, as it is kept
    // in s2. A coordinate with a translation, such as x+0.5, adds no bit.
    if (free_mask && terms.size() == 1 && row.t2 < 0)
        *free_mask = static_cast<short>(*free_mask | (1 << static_cast<int>(-row.t2)));
}

std::string load_space_group(const std::string& name)
{
    // Atoms hold indices into the table of positions, which would mean other positions after a new
    // group is read.
    if (atom_count > 0)
        stop("Set space group before creating atoms !");
    symmetry_operator_count = 0;
    for (auto& rows : symmetry_operators)
        for (coordinate_row& row : rows)
            row = coordinate_row{0, 0, 0, 0};
    // Noted before the file is read: the group is never used half read.
    note_group_changes();
    space_group_file = name;

    std::ifstream in;
    std::string opened = open_job_file(in, name, ".sdt");
    if (opened.empty())
        stop("File '%s' not found.\n", name.c_str());

    std::string line;
    if (!read_line(in, line))
        stop("Symmetry file contains no data !\n");
    std::string symbol;
    if (!text_in_parentheses(line, symbol))
        stop_fatal("Error in space group file (space group symbol) !");
    space_group_code = static_cast<int>(read_integer(line));
    space_group_name = symbol;

    std::string centring;
    if (!read_line(in, line) || !text_in_parentheses(line, centring) || centring.empty())
        stop_fatal("Error in space group file (centering data) !");
    set_centring(centring[0]);

    bool positions = false;
    // The line after the centring is read and dropped. Operators follow up to the line containing
    // "Positions" or the end of the file.
    if (read_line(in, line))
        while (read_line(in, line)) {
            if (line.find("Positions") != std::string::npos) {
                positions = true;
                break;
            }
            read_operator(line);
        }

    if (symmetry_operator_count == 0)
        stop("Symmetry file contains no data !\n");
    wyckoff_count = 0;
    // The list ends at an empty line or one that starts with a blank; what follows is not read.
    if (positions)
        while (read_line(in, line) && !line.empty() && line[0] != ' ')
            read_wyckoff_position(line);
    // The count stays 0, so searches by multiplicity and letter find nothing, while the draw in
    // add_free_atom comes to index 0 and so to this entry.
    if (wyckoff_count == 0) {
        warn("No Wyckoff positions available for current space group! Atoms will be placed on general position.");
        wyckoff_positions[0].multiplicity = static_cast<short>(symmetry_operator_count);
    }
    derive_crystal_system();
    fit_cell_arrays();
    return opened;
}

// The code depends on the cell as well as the group, so it has to be derived again when the cell
// changes. For several systems the lengths or angles decide which axis is the special one, and the
// first test that holds wins.
void derive_crystal_system()
{
    // The last two digits of the code are dropped: 1401 gives group 14.
    int n = space_group_code / 100;
    const double a = cell_parameters[0], b = cell_parameters[1], c = cell_parameters[2];
    const double alpha = cell_parameters[3], beta = cell_parameters[4], gamma = cell_parameters[5];
    if (n >= 1 && n <= 2)
        crystal_system_code = 0;
    else if (n >= 3 && n <= 15)
        crystal_system_code = !near(alpha, 90) ? 1 : !near(gamma, 90) ? 3 : 2;
    else if (n >= 16 && n <= 74)
        crystal_system_code = 11;
    else if (n >= 75 && n <= 142)
        crystal_system_code = near(a, c) ? 13 : near(b, c) ? 14 : 12;
    else if (n >= 143 && n <= 167) {
        // Equal edges and equal angles are tested first, since a rhombohedral cell with angles
        // other than 90 would otherwise be caught by the test of alpha.
        if (near(a, b) && near(b, c) && near(alpha, beta) && near(beta, gamma))
            crystal_system_code = 10;
        else if (!near(alpha, 90))
            crystal_system_code = 7;
        else if (!near(beta, 90))
            crystal_system_code = 8;
        else if (!near(gamma, 90))
            crystal_system_code = 9;
    } else if (n >= 168 && n <= 194)
        crystal_system_code = !near(alpha, 90) ? 4 : !near(beta, 90) ? 5 : 6;
    else if (n >= 195 && n <= 230)
        crystal_system_code = 15;
    else
        crystal_system_code = 0;
}

int find_wyckoff_position(int multiplicity, char letter)
{
    for (int w = 0; w < wyckoff_count; ++w)
        if (wyckoff_positions[w].multiplicity == multiplicity && wyckoff_positions[w].letter == letter)
            return w;
    return -1;
}

int lookup_wyckoff_code(const std::string& code)
{
    int multiplicity = 0;
    char letter = ' ';
    // Three digits are enough for 192, the largest multiplicity of a space group. A code without a
    // number leaves 0, which no position read from a file has, so the search fails and the run
    // stops.
    std::sscanf(code.c_str(), "%3d%1c", &multiplicity, &letter);
    int w = find_wyckoff_position(multiplicity, letter);
    if (w < 0)
        stop("Position %3d%1c not found in space group %s. (Non-standard setting ?)", multiplicity, letter,
             space_group_name.c_str());
    return w;
}

int atoms_placed(int type)
{
    int placed = 0;
    for (int i = 0; i < atom_count; ++i)
        if (atoms[i].type_index == type)
            placed +=
                static_cast<int>(wyckoff_positions[atoms[i].wyckoff_index].multiplicity * atoms[i].occupancy + 0.5);
    return placed;
}

namespace {

// Atoms of other types count too: on a position without a free coordinate, a second atom would lie
// on the first.
bool position_occupied(int w)
{
    for (int i = 0; i < atom_count; ++i)
        if (atoms[i].wyckoff_index == w)
            return true;
    return false;
}

// One free atom of the type on a drawn position; false when nine draws found none.
bool add_free_atom(int type, int missing)
{
    for (int draw = 0; draw < 9; ++draw) {
        int w = static_cast<int>(random_unit() * wyckoff_count);
        const wyckoff_position& position = wyckoff_positions[w];
        // A position with more images than are missing would overshoot the target. A refused draw
        // still uses up one of the nine.
        if (position.multiplicity > missing || (position.free_mask == 0 && position_occupied(w)))
            continue;
        ensure_atom_room(atom_count + 1);
        int atom = atom_count;
        init_atom_record(atoms[atom]);
        atoms[atom].type_index = static_cast<short>(type);
        atoms[atom].wyckoff_index = static_cast<short>(w);
        fix_mask[atom] = 0;
        molecule_index[atom] = 0;
        for (bond_entry& bond : atoms[atom].bonds)
            bond = bond_entry{-1, {0, 0, 0}, 0, 0, 0};
        ++atom_count;
        incremental_update = 0;
        shift_atom_in_position(atom, w, 1);
        return true;
    }
    return false;
}

// Removes one free atom of the type other than r; false when there is none to remove.
bool remove_free_atom(int type, int excess, int& r)
{
    std::vector<int> candidates[3];  // multiplicity equal to the excess, below it, any
    for (int i = 0; i < atom_count; ++i) {
        // Atom r, bonded atoms and atoms with a fix mask are kept out of the choice.
        if (i == r || atoms[i].type_index != type || atoms[i].bond_count != 0 || fix_mask[i] != 0)
            continue;
        int multiplicity = wyckoff_positions[atoms[i].wyckoff_index].multiplicity;
        if (multiplicity == excess)
            candidates[0].push_back(i);
        if (multiplicity < excess)
            candidates[1].push_back(i);
        candidates[2].push_back(i);
    }
    // The first list that is not empty decides. With an excess of 4, a multiplicity of 4 is
    // preferred, then a smaller one; if there are only atoms of 8, one of them goes and a later
    // pass can add the missing 4.
    for (const std::vector<int>& choice : candidates) {
        if (choice.empty())
            continue;
        int removed = choice[static_cast<int>(random_unit() * choice.size())];
        // The three arrays are indexed by the same atom number, so they close the gap together and
        // the order of the atoms stays.
        for (int i = removed; i + 1 < atom_count; ++i) {
            atoms[i] = atoms[i + 1];
            fix_mask[i] = fix_mask[i + 1];
            molecule_index[i] = molecule_index[i + 1];
        }
        --atom_count;
        incremental_update = 0;
        // Atoms behind the removed one moved down by one, and the caller's index has to follow its
        // atom.
        if (removed < r)
            --r;
        return true;
    }
    return false;
}

}  // namespace

long long placement_target(int atom)
{
    // Held as long long so that the product with the formula units is not computed in a narrower
    // type.
    const long long target = atom_types[atoms[atom].type_index].number_of_atoms;
    return atoms[atom].bond_count == 0 ? target * formula_units : target;
}

// Each pass adds at most one atom and removes at most one, counting again after each step. With a
// target of 8 and 4 placed, an atom of multiplicity 4 ends the loop. A pass whose draws all fail
// is followed by another until the passes run out; unless strict is 1, the count may then still
// differ from the target.
void place_atom_on_position(int atom, int strict)
{
    // Type and target are taken before the loop, since a removal may shift the atom's index.
    int type = atoms[atom].type_index;
    const long long target = placement_target(atom);
    int passes = strict == 1 ? 100 : 10;
    int placed = atoms_placed(type);
    while (placed != target && passes-- > 0) {
        if (placed < target)
            add_free_atom(type, static_cast<int>(target - placed));
        placed = atoms_placed(type);
        if (placed > target)
            remove_free_atom(type, static_cast<int>(placed - target), atom);
        placed = atoms_placed(type);
    }
    if (placed != target && strict == 1)
        stop("No suitable position found for %2s(%4.1f) ! (#2)\n", element_symbols[atom_types[type].element],
             atom_types[type].charge);
}
