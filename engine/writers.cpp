/*
 * Writes the current structure out of the engine's global tables: as a configuration file with
 * separate files for its molecules, as a CIF, as two plain atom lists and as a printout in the
 * protocol. The cell matrix is turned back into edges and angles by cell_from_matrix. The
 * configuration, the CIF and the printout show atoms through output_position, which picks among
 * the images built by expand_cell, so expand_cell has to run first; the two plain lists take the
 * stored coordinates. A file writer commits its output_file after the last line, and a file that
 * can't be created is passed over.
 */
#include "writers.h"

#include "cellatoms.h"
#include "elements.h"
#include "metric.h"
#include "model.h"
#include "moves.h"
#include "parameters.h"
#include "reporter.h"
#include "results.h"

#include <cmath>
#include <cstdio>

namespace {

// Goes from the atom to its type and from the type to its element. The index counts from 0, unlike
// the atom numbers printed in the files.
const char* symbol_of(int atom)
{
    return element_symbols[atom_types[atoms[atom].type_index].element];
}

const wyckoff_position& position_of(int atom)
{
    return wyckoff_positions[atoms[atom].wyckoff_index];
}

// Writes a .pmo file per molecule, in Cartesian coordinates. It relies on the atoms of a molecule
// following one another in the atom table and on molecule numbers rising along it: a file starts
// at the first atom whose number exceeds the last one and takes the n entries from there.
void write_molecule_files(const std::string& stem)
{
    int last_molecule = 0;
    for (int d = 0; d < atom_count; ++d) {
        // Atoms without bonds get no molecule file. A number at or below the last one belongs to a
        // molecule already handled: numbers 1, 1, 2, 2 start files at the first and third atom.
        if (atoms[d].bond_count == 0 || molecule_index[d] <= last_molecule)
            continue;
        last_molecule = molecule_index[d];
        // The walk hands back its result in molecule_atom_count, molecule_atoms and
        // molecule_vectors, so the marks and the count of the previous molecule have to go before
        // it starts.
        clear_atom_marks();
        molecule_atom_count = 0;
        const int origin[3] = {0, 0, 0};
        collect_molecule_cartesian(d, origin, d);
        const int n = molecule_atom_count;
        output_file out(stem + "_mol" + std::to_string(last_molecule) + ".pmo");
        std::FILE* file = create_result_file(out);
        if (!file)
            continue;
        // Molecule numbers count from 1 and the names from 0. A molecule beyond the end of the
        // list gets an empty title line, so the atoms still begin on the second line.
        const std::string title =
            last_molecule <= static_cast<int>(molecule_names.size()) ? molecule_names[last_molecule - 1] : "";
        std::fprintf(file, "%s\n", title.c_str());
        const double start[3] = {atoms[d].x, atoms[d].y, atoms[d].z};
        double start_cartesian[3];
        frac_to_cart(start, start_cartesian);
        // The walk may reach the atoms in another order than the table. Looking up k for rising i
        // writes them in table order, which the bond lines below count on when they number atoms
        // as i - d + 1.
        for (int i = d; i < d + n && i < atom_count; ++i) {
            for (int k = 0; k < n; ++k) {
                if (molecule_atoms[k] != i)
                    continue;
                const int type = atoms[i].type_index;
                std::fprintf(file, "%4s %6.1f  %10.5f %10.5f %10.5f\n", element_symbols[atom_types[type].element],
                             atom_types[type].charge, start_cartesian[0] + molecule_vectors[k][0],
                             start_cartesian[1] + molecule_vectors[k][1], start_cartesian[2] + molecule_vectors[k][2]);
            }
        }
        for (int i = d; i < d + n && i < atom_count; ++i)
            for (int b = 0; b < atoms[i].bond_count; ++b) {
                const bond_entry& bond = atoms[i].bonds[b];
                // Keeps the entry seen from the lower atom number. With d = 4, a bond between
                // atoms 4 and 6 is written as 1 and 3.
                if (bond.partner >= i)
                    std::fprintf(file, "%4d  %4d  %4.1f\n", i - d + 1, bond.partner - d + 1, bond.bond_order);
            }
        out.commit();
    }
}

// Indexed by crystal_system_code from 1 to 15; entry 0 also serves the codes outside that range.
// The texts bring their own line end and blank line.
const char* const crystal_systems[] = {
    "triclinic\n\n",
    "monoclinic (monoclinic axis a)\n\n",
    "monoclinic (monoclinic axis b)\n\n",
    "monoclinic (monoclinic axis c)\n\n",
    "hexagonal (alpha = 120 deg)\n\n",
    "hexagonal (beta = 120 deg)\n\n",
    "hexagonal (gamma = 120 deg)\n\n",
    "trigonal (hexagonal setting; alpha = 120 deg)\n\n",
    "trigonal (hexagonal setting; beta = 120 deg)\n\n",
    "trigonal (hexagonal setting; gamma = 120 deg)\n\n",
    "trigonal (rhombohedral setting)\n\n",
    "orthorhombic\n\n",
    "tetragonal (a=b<>c)\n\n",
    "tetragonal (a=c<>b)\n\n",
    "tetragonal (a<>b=c)\n\n",
    "cubic\n\n",
};

// Indexed by the low four bits of fix_mask: 1 is p, 2 is x, 4 is y and 8 is z, so mask 10 reads
// x,z. The texts are all 11 characters wide, which keeps the column after them aligned.
const char* const fix_texts[16] = {
    "           ", "   p       ", "   x       ", "  p,x      ", "   y       ", "  p,y      ",
    "  x,y      ", " p,x,y     ", "   z       ", "  p,z      ", "  x,z      ", " p,x,z     ",
    "  y,z      ", " p,y,z     ", " x,y,z     ", "p,x,y,z    ",
};

}  // namespace

void output_position(int atom, double position[3])
{
    const atom_record& record = atoms[atom];
    // Also what an atom shows that lost every image to an earlier atom on the same site.
    position[0] = record.x, position[1] = record.y, position[2] = record.z;
    // Images are picked atom by atom, which could put bonded atoms into different places of the
    // cell, so these keep their own position.
    if (record.bond_count > 0)
        return;
    // Three coordinates below 1 sum to less than 3, so the first image in the cell already beats
    // this start. Images at (0.1, 0.2, 0.3) and (0.9, 0.8, 0.7) have the sums 0.6 and 2.4, and the
    // first is shown. On a tie the earlier image stays.
    double smallest = 3;
    for (int n = 0; n < image_count[atom]; ++n) {
        const atom_record& image = cell_atoms[image_table[atom][n]];
        if (image.x + image.y + image.z < smallest) {
            smallest = image.x + image.y + image.z;
            position[0] = image.x, position[1] = image.y, position[2] = image.z;
        }
    }
}

void save_cfg(const std::string& base)
{
    // Kept in a variable because the molecule files use it too: the stem run gives run.cfg and
    // run_mol1.pmo.
    const std::string stem = output_stem(base, ".cfg");
    expand_cell();
    output_file out(stem + ".cfg");
    if (std::FILE* file = create_result_file(out)) {
        double cell[6];
        cell_from_matrix(cell);
        // The order of the three header lines matters: ReadReferenceStructure takes the first as
        // the name, passes over the second and reads the cell from the third.
        std::fprintf(file, "%s\n", space_group_file.c_str());
        std::fprintf(file, "%d (%s)\n", space_group_code, space_group_name.c_str());
        std::fprintf(file, "%8.4f %8.4f %8.4f %7.3f %7.3f %7.3f %6.2f\n", cell[0], cell[1], cell[2], cell[3], cell[4],
                     cell[5], tempfact);
        for (int i = 0; i < atom_count; ++i) {
            double position[3];
            output_position(i, position);
            // Multiplicity and letter are printed without a space between them, as in 4a, and so
            // make up one field. That leaves x, y and z as the fourth to sixth fields, where
            // ReadReferenceStructure looks for them.
            std::fprintf(file, "%4s %6.1f  %3d%1c  %10.5f %10.5f %10.5f %7.5f %3d %3d\n", symbol_of(i),
                         atom_types[atoms[i].type_index].charge, position_of(i).multiplicity, position_of(i).letter,
                         position[0], position[1], position[2], atoms[i].occupancy, fix_mask[i], molecule_index[i]);
        }
        for (int i = 0; i < atom_count; ++i)
            for (int b = 0; b < atoms[i].bond_count; ++b) {
                const bond_entry& bond = atoms[i].bonds[b];
                // An entry whose partner comes earlier in the table is left out, so that a bond
                // isn't listed from both ends.
                if (bond.partner >= i)
                    std::fprintf(file, "%4d  %4d  %2d %2d %2d  %3.1f\n", i + 1, bond.partner + 1, bond.translation[0],
                                 bond.translation[1], bond.translation[2], bond.bond_order);
            }
        out.commit();
    }
    // Runs even when the .cfg could not be created; the molecule files are created and committed
    // on their own.
    write_molecule_files(stem);
}

void save_cif_cfg(const std::string& base)
{
    output_file out(output_stem(base, ".cif") + ".cif");
    std::FILE* file = create_result_file(out);
    if (!file)
        return;
    expand_cell();
    double cell[6];
    cell_from_matrix(cell);
    std::fprintf(file, "data_\n");
    std::fprintf(file, "_symmetry_space_group_name_H-M '%s'\n", space_group_name.c_str());
    std::fprintf(file, "_cell_length_a %9.4f\n", cell[0]);
    std::fprintf(file, "_cell_length_b %9.4f\n", cell[1]);
    std::fprintf(file, "_cell_length_c %9.4f\n", cell[2]);
    std::fprintf(file, "_cell_angle_alpha %8.3f\n", cell[3]);
    std::fprintf(file, "_cell_angle_beta %8.3f\n", cell[4]);
    std::fprintf(file, "_cell_angle_gamma %8.3f\n", cell[5]);
    std::fputs(
        "loop_\n_atom_site_label\n_atom_site_symmetry_multiplicity\n_atom_site_Wyckoff_symbol\n"
        "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n_atom_site_occupancy\n",
        file);
    // Types outside and atoms inside group the lines by type; within a type the atoms keep their
    // table order.
    for (int t = 0; t < atom_type_count; ++t)
        for (int i = 0; i < atom_count; ++i) {
            if (atoms[i].type_index != t)
                continue;
            double position[3];
            output_position(i, position);
            // The whole charge, towards zero, formatted as a real so that no value can overflow.
            const double charge = atom_types[t].charge;
            const double whole = std::trunc(charge) + 0.0;  // + 0.0 turns -0 into 0
            // The first format spells out the plus sign, the second takes the minus from the
            // number: charge 4 gives +4 and charge -2 gives -2. A charge of -0.7 is cut to 0 and
            // still takes the first format, which gives +0.
            std::fprintf(
                file,
                charge > -1 ? "%s+%.0f%4d%2c%10.5f%10.5f%10.5f %7.5f\n" : "%s%2.0f%4d%2c%10.5f%10.5f%10.5f %7.5f\n",
                element_symbols[atom_types[t].element], whole, position_of(i).multiplicity, position_of(i).letter,
                position[0], position[1], position[2], atoms[i].occupancy);
        }
    out.commit();
}

void save_kpl_cfg(const std::string& base)
{
    output_file out(output_stem(base, ".kpl") + ".kpl");
    std::FILE* file = create_result_file(out);
    if (!file)
        return;
    double cell[6];
    cell_from_matrix(cell);
    std::string symbol;
    // The symbol goes out without its spaces: P 21/c becomes P21/c.
    for (char c : space_group_name)
        if (c != ' ')
            symbol += c;
    std::fprintf(file, "Z %8.4f %8.4f %8.4f %7.3f %7.3f %7.3f\n", cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]);
    std::fprintf(file, "HMS '%s'\n", symbol.c_str());
    std::fputs("ATOM (   1) 'ORGN'     '    '       .500000   .500000   .500000     .0100    1\n", file);
    std::fputs("ATOM (   2) 'NULL'     '    '       .000000   .000000   .000000     .1000    1\n", file);
    // The two fixed entries above hold numbers 1 and 2, so the atoms start at 3. Their stored
    // coordinates go out unchanged, which is why this writer needs no expand_cell.
    for (int i = 0; i < atom_count; ++i)
        std::fprintf(file, "ATOM (%4d) '%-4s'     '1   '    %10.6f%10.6f%10.6f     .3000    0\n", i + 3, symbol_of(i),
                     atoms[i].x, atoms[i].y, atoms[i].z);
    out.commit();
}

void save_rgs_cfg(const std::string& base)
{
    output_file out(output_stem(base, ".rgs") + ".rgs");
    std::FILE* file = create_result_file(out);
    if (!file)
        return;
    double cell[6];
    cell_from_matrix(cell);
    std::fputs("ndlg\n", file);
    std::fprintf(file, "z %8.4f %8.4f %8.4f %7.3f %7.3f %7.3f\n", cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]);
    std::fputs("se 1\nae 2\n", file);
    for (int i = 0; i < atom_count; ++i)
        std::fprintf(file, "atom %4s 1 %10.5f %10.5f %10.5f\n", symbol_of(i), atoms[i].x, atoms[i].y, atoms[i].z);
    std::fputs("clse; dlg\n", file);
    out.commit();
}

void print_structure()
{
    std::FILE* out = protocol_file;
    if (!out)
        return;
    double cell[6];
    cell_from_matrix(cell);
    std::fputs("Unit cell dimensions:\n\n", out);
    std::fputs("     a          b          c        alpha    beta   gamma\n", out);
    std::fprintf(out, " %8.4f   %8.4f   %8.4f    %6.2f  %6.2f  %6.2f\n", cell[0], cell[1], cell[2], cell[3], cell[4],
                 cell[5]);
    std::fputs("\n", out);
    std::fprintf(out, "Space group   : %s\nCentering     : %c\n", space_group_name.c_str(), lattice_letter);
    std::fputs("Crystal system: ", out);
    std::fputs(crystal_system_code >= 1 && crystal_system_code <= 15 ? crystal_systems[crystal_system_code]
                                                                     : crystal_systems[0],
               out);
    std::fputs("Composition                   :  ", out);
    for (int t = 0; t < atom_type_count; ++t) {
        // Adds up the atoms of the whole cell, rounding at each site before adding: multiplicity 4
        // at occupancy 0.3 is 1.2 and counts 1, at occupancy 0.4 it is 1.6 and counts 2.
        int number = 0;
        for (int i = 0; i < atom_count; ++i)
            if (atoms[i].type_index == t)
                number += static_cast<int>(position_of(i).multiplicity * atoms[i].occupancy + 0.5);
        std::fprintf(out, "%2s%d ", element_symbols[atom_types[t].element], number);
    }
    std::fputs("\n\n", out);
    std::fprintf(out, "%d atoms in asymmetric unit:\n\n", atom_count);
    std::fputs("  no:  el:  chrg:  Position:    x:       y:       z:     fixed:    rigid no:\n", out);
    expand_cell();
    for (int i = 0; i < atom_count; ++i) {
        double position[3];
        output_position(i, position);
        std::fprintf(out, "%4d   %2s   %4.1f    %3d%1c    %7.5f  %7.5f  %7.5f    ", i + 1, symbol_of(i),
                     atom_types[atoms[i].type_index].charge, position_of(i).multiplicity, position_of(i).letter,
                     position[0], position[1], position[2]);
        // Cutting the mask to four bits keeps the index inside the 16 texts, whatever other bits
        // are set.
        std::fputs(fix_texts[fix_mask[i] & 15], out);
        if (molecule_index[i] != 0)
            std::fprintf(out, "   %d", molecule_index[i]);
        std::fputs("\n", out);
    }
    if (bonds_present >= 1) {
        std::fputs("\nCovalent bonds between atoms\n\n", out);
        std::fputs("  no. and no.    in cell      Rot.poss.\n", out);
        for (int i = 0; i < atom_count; ++i)
            for (int b = 0; b < atoms[i].bond_count; ++b) {
                const bond_entry& bond = atoms[i].bonds[b];
                if (bond.partner < i)
                    continue;
                std::fprintf(out, " %3d   - %3d    (%2d,%2d,%2d)", i + 1, bond.partner + 1, bond.translation[0],
                             bond.translation[1], bond.translation[2]);
                // The last column says yes for a bond order of 1, with a small tolerance for
                // rounding, and stays blank for other orders.
                if (std::fabs(bond.bond_order - 1) < 1e-8)
                    std::fputs("       yes", out);
                std::fputs("\n", out);
            }
    }
}
