#include "restart.h"

#include "annealing.h"
#include "cellatoms.h"
#include "cost.h"
#include "diffraction.h"
#include "elements.h"
#include "energies.h"
#include "ewald.h"
#include "jobfolder.h"
#include "metric.h"
#include "model.h"
#include "moves.h"
#include "outputfile.h"
#include "parameterreport.h"
#include "parameters.h"
#include "profiles.h"
#include "protocol.h"
#include "random.h"
#include "randommoves.h"
#include "refinement.h"
#include "reporter.h"
#include "results.h"
#include "rfactor.h"
#include "run.h"
#include "snapshots.h"
#include "tempfactor.h"
#include "textinput.h"
#include "textline.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

// The reader's line buffer holds this many characters before the line end; a longer line
// comes back as several lines.
constexpr std::size_t restart_line_length = 78;

std::string restart_name;
std::vector<std::string> restart_lines;
std::size_t next_line = 0;

// The largest magnitude of a coordinate, in cells, and of a factor or shift of a coordinate row,
// that a restart file holds. The script brings the coordinates it is given into the cell; an
// image's code counts 100000 per whole cell in 32 bits, and its shift is 16-bit.
constexpr double largest_coordinate = 10000;
constexpr double largest_row_value = 1000;

// A file cut short, as a full disk or a kill leaves one, holds less than the engine state: it stops
// the run before any of it is used.
[[noreturn]] void restart_incomplete()
{
    if (restart_lines.empty())
        stop("Restart file '%s' is empty !", restart_name.c_str());
    stop("Restart file '%s' is incomplete: it ends after line %d !", restart_name.c_str(),
         static_cast<int>(restart_lines.size()));
}

const std::string& take_line()
{
    if (next_line >= restart_lines.size())
        restart_incomplete();
    return restart_lines[next_line++];
}

// The reals of the restart point written last, by their place in the file, with their texts: a run's
// restart points repeat most of their figures (the pattern, the kept configurations, the replicas
// that did not move), and a figure found again at its place is copied rather than worked out anew.
struct written_real {
    std::uint64_t bits;
    int precision;
    int width;
    int length;  // 0: too long to keep
    char text[32];
};
std::vector<written_real> written_reals;
std::size_t next_real = 0;

// The text of a real in fixed notation with the given decimals, right-aligned in width columns, and
// a line end: the text of "%<width>.<precision>f\n", valid until the next call.
std::string_view fixed_line(double value, int precision, int width)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    if (next_real == written_reals.size())
        written_reals.push_back({});
    written_real& kept = written_reals[next_real++];
    if (kept.length > 0 && kept.bits == bits && kept.precision == precision && kept.width == width)
        return {kept.text, static_cast<std::size_t>(kept.length)};
    static char text[fixed_room + 32];
    char* end = put_fixed(text, value, precision, width);
    *end++ = '\n';
    const auto length = static_cast<std::size_t>(end - text);
    kept = {bits, precision, width, length <= sizeof kept.text ? static_cast<int>(length) : 0, {}};
    std::memcpy(kept.text, text, std::min(length, sizeof kept.text));
    return {text, length};
}

// The text of an integer and a line end, in text.
std::string_view integer_line(long long value, char (&text)[24])
{
    char* end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end++ = '\n';
    return {text, static_cast<std::size_t>(end - text)};
}

void write_text(std::FILE* file, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), file);
}

void write_line(std::FILE* file, const std::string& text)
{
    std::fputs(text.c_str(), file);
    std::fputc('\n', file);
}

// The text of a restart point's engine state, kept from point to point with its memory.
std::string state_text;

// One list of the engine's state serves both directions, so writer and reader cannot drift
// apart. The writer gathers its text and writes it to the file in one piece when done: a restart
// point holds tens of thousands of values, and a call of the file's writes for each cost more than
// finding their texts.
class restart_writing {
public:
    explicit restart_writing(std::FILE* file) : file_(file), text_(std::move(state_text)) { text_.clear(); }
    restart_writing(const restart_writing&) = delete;
    restart_writing& operator=(const restart_writing&) = delete;
    // The file's error flag keeps a failed write for the commit, which checks it.
    ~restart_writing()
    {
        write_text(file_, text_);
        state_text = std::move(text_);
    }
    void integer(int& v) { put_integer(v); }
    void integer(short& v) { put_integer(v); }
    template <typename N>
    void integer(N& v, long long, long long)
    {
        integer(v);
    }
    template <typename N>
    void index(N& v, int)
    {
        integer(v);
    }
    template <typename Test>
    void check(Test)
    {
    }
    void selector(double& v) { real(v); }
    void real(double& v) { text_ += fixed_line(v, 17, 28); }
    void real(double& v, double, double) { real(v); }
    void short_real(double& v) { text_ += fixed_line(v, 6, 0); }
    void short_real(double& v, double, double) { short_real(v); }
    void character(char& v)
    {
        text_ += v;
        text_ += '\n';
    }
    // As the file's text writes take them: up to a null character.
    void word(std::string& v)
    {
        text_ += v.c_str();
        text_ += '\n';
    }
    void text(std::string& v) { word(v); }
    // Lists whose length the reader has to set before it reads the entries.
    template <typename T>
    void sized(std::vector<T>&, int)
    {
    }
    int lines_left() const { return std::numeric_limits<int>::max(); }

private:
    void put_integer(long long v)
    {
        char text[24];
        text_ += integer_line(v, text);
    }

    std::FILE* file_;
    std::string text_;
};

// Every value is checked as the script checks it: one the engine could not have written means a
// damaged file, which stops the run before any of it is used.
class restart_reading {
public:
    // A parameter's variable takes what "set" would accept.
    void integer(int& v)
    {
        v = 0;
        std::sscanf(take_line().c_str(), "%d", &v);
        if (!within_set_range(&v, v))
            damaged();
    }
    void integer(short& v)
    {
        v = 0;
        std::sscanf(take_line().c_str(), "%hd", &v);
    }
    template <typename N>
    void integer(N& v, long long min, long long max)
    {
        integer(v);
        if (v < min || v > max)
            damaged();
    }
    // Reals are finite: no value of the engine is infinite or undefined.
    void real(double& v)
    {
        v = 0;
        std::sscanf(take_line().c_str(), "%lf", &v);
        if (!std::isfinite(v) || !within_set_range(&v, v))
            damaged();
    }
    void real(double& v, double min, double max)
    {
        real(v);
        if (v < min || v > max)
            damaged();
    }
    // Values that later index a table of count entries.
    template <typename N>
    void index(N& v, int count)
    {
        integer(v, 0, count - 1);
    }
    // Values read before, which hold together only as the test says.
    template <typename Test>
    void check(Test test)
    {
        if (!test())
            damaged();
    }
    // A coordinate row's term: a negative one selects x (-1), y (-2) or z (-3).
    void selector(double& v)
    {
        real(v, -3, largest_row_value);
        if (v < 0 && !(v == -1 || v == -2 || v == -3))
            damaged();
    }
    void short_real(double& v) { real(v); }
    void short_real(double& v, double min, double max) { real(v, min, max); }
    void character(char& v)
    {
        const std::string& line = take_line();
        v = line.empty() ? ' ' : line[0];
    }
    void word(std::string& v)
    {
        std::istringstream in(take_line());
        v.clear();
        in >> v;
    }
    void text(std::string& v) { v = take_line(); }
    template <typename T>
    void sized(std::vector<T>& list, int count)
    {
        list.assign(count, T{});
    }
    int lines_left() const { return static_cast<int>(restart_lines.size() - next_line); }

private:
    [[noreturn]] static void damaged()
    {
        stop("Restart file '%s' is damaged (line %d) !", restart_name.c_str(), static_cast<int>(next_line));
    }
};

// An atom record; its bond partners index a list of partner_count atoms. Entries of the snapshot
// and cell lists may be unused, with type and position -1.
template <typename IO>
void transfer_atom(IO& io, atom_record& a, int partner_count, bool may_be_unused = false)
{
    io.real(a.x, -largest_coordinate, largest_coordinate);
    io.real(a.y, -largest_coordinate, largest_coordinate);
    io.real(a.z, -largest_coordinate, largest_coordinate);
    io.integer(a.type_index, may_be_unused ? -1 : 0, atom_type_count - 1);
    io.real(a.reference_x, -largest_coordinate, largest_coordinate);
    io.real(a.reference_y, -largest_coordinate, largest_coordinate);
    io.real(a.reference_z, -largest_coordinate, largest_coordinate);
    for (short& v : a.cell_shift)
        io.integer(v);
    for (short& v : a.reference_translation)
        io.integer(v);
    io.integer(a.wyckoff_index, may_be_unused ? -1 : 0, wyckoff_count - 1);
    io.integer(a.move_count);
    io.integer(a.free_coordinate_count);
    io.integer(a.position_choice_count);
    io.integer(a.exchange_count);
    io.short_real(a.occupancy, 0, 1);
    io.integer(a.bond_count, 0, max_bonds);
    for (int b = 0; b < a.bond_count; ++b) {
        bond_entry& e = a.bonds[b];
        io.index(e.partner, partner_count);
        for (short& v : e.translation)
            io.integer(v);
        io.real(e.value_1);
        io.real(e.value_2);
        io.real(e.bond_order);
    }
}

template <typename IO>
void transfer_atoms(IO& io, std::vector<atom_record>& list, int count, int partner_count, bool may_be_unused = false)
{
    if (static_cast<int>(list.size()) < count)
        list.resize(count);
    for (int n = 0; n < count; ++n)
        transfer_atom(io, list[n], partner_count, may_be_unused);
}

// A count read from the file, limited to what its list can hold. Every entry takes at least one
// line, so a damaged count larger than the rest of the file cannot demand a huge allocation.
template <typename IO>
int transfer_count(IO& io, int& count, int limit)
{
    io.integer(count);
    if (count < 0 || count > limit || count > io.lines_left())
        count = 0;
    return count;
}

template <typename IO>
void transfer_rows(IO& io, coordinate_row rows[3])
{
    for (int c = 0; c < 3; ++c) {
        io.real(rows[c].s1, -largest_row_value, largest_row_value);
        io.selector(rows[c].t1);
        io.real(rows[c].s2, -largest_row_value, largest_row_value);
        io.selector(rows[c].t2);
    }
}

// The cell as a reset leaves it (all 0), or one the script accepts, with the matrix made from it: a
// cell of no volume would give every coordinate worked out in it as undefined.
bool cell_is_sound()
{
    const auto zero = [](double v) { return v == 0; };
    if (std::all_of(cell_parameters, cell_parameters + 6, zero) &&
        std::all_of(&cell_matrix[0][0], &cell_matrix[0][0] + 9, zero))
        return true;
    for (int i = 0; i < 6; ++i)
        if (cell_parameters[i] < (i < 3 ? 1 : 10))
            return false;
    if (!cell_angles_close(cell_parameters))
        return false;
    double stored[3][3];
    std::memcpy(stored, cell_matrix, sizeof stored);
    set_cell_matrix(cell_parameters[0], cell_parameters[1], cell_parameters[2], cell_parameters[3], cell_parameters[4],
                    cell_parameters[5]);
    bool same = true;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            same = same && std::fabs(stored[i][j] - cell_matrix[i][j]) <= 1e-9;
    std::memcpy(cell_matrix, stored, sizeof stored);
    return same;
}

// Counts without a natural limit are only kept below this.
constexpr int no_limit = 1 << 28;

// The cell, the Coulomb switches and the Ewald vectors.
template <typename IO>
void transfer_cell(IO& io)
{
    for (auto& row : cell_matrix)
        for (double& v : row)
            io.real(v, -1000, 1000);
    for (int i = 0; i < 6; ++i)
        io.real(cell_parameters[i], 0, i < 3 ? 1000 : 180);
    io.check(cell_is_sound);
    io.integer(coulomb_on);
    io.integer(repulsion_only);

    transfer_count(io, ewald_k_count, no_limit);
    io.sized(ewald_k_list, ewald_k_count);
    for (ewald_vector& k : ewald_k_list) {
        io.real(k.kx);
        io.real(k.ky);
        io.real(k.kz);
        io.real(k.coefficient);
    }
    index_ewald_vectors();
}

// The current and per-phase move limits.
template <typename IO>
void transfer_move_limits(IO& io)
{
    io.real(current_atom_move_max);
    io.real(current_mol_move_max);
    io.real(current_mol_rot_max);
    io.real(current_mol_part_rot_max);
    io.integer(degrees_of_freedom);
    for (int p = 0; p < 4; ++p) {
        io.real(atom_move_max_by_phase[p]);
        io.real(mol_move_max_by_phase[p]);
        io.real(mol_rot_max_by_phase[p]);
    }
}

// The atom types with their pair parameters, the molecules' names and the formula units.
template <typename IO>
void transfer_atom_types(IO& io)
{
    transfer_count(io, atom_type_count, max_atom_types);
    transfer_count(io, molecule_count, no_limit);
    io.sized(molecule_names, molecule_count);
    for (std::string& name : molecule_names)
        io.word(name);
    io.integer(molecule_command_count);
    io.integer(free_molecule_count);
    io.integer(formula_units);
    for (int t = 0; t < atom_type_count; ++t) {
        atom_type_record& type = atom_types[t];
        int reserved = 0;
        io.index(type.element, element_symbol_count);
        io.real(type.charge);
        io.integer(type.number_of_atoms);
        io.real(type.self_term);
        io.integer(reserved);
        for (auto& row : type.pair_parameters)
            for (int u = 0; u < atom_type_count; ++u)
                io.real(row[u]);
    }
}

// The pattern's range, scale and profile settings.
template <typename IO>
void transfer_diffraction_settings(IO& io)
{
    io.real(theta_min);
    io.real(theta_max);
    io.real(calc_intensity_sum);
    io.real(exp_intensity_sum);
    io.real(tempfact);
    io.real(saved_tempfact, 0, 100);
    io.real(best_tempfact, 0, 100);
    // The search's limit and step, within the range of the factor itself.
    io.real(temperature_factor_max, 0, 100);
    io.real(temperature_factor_step, 1e-6, 100);
    io.real(flatpar);
    io.real(qpar);
    io.real(lambda);
    double resolution = theta_resolution;  // fixed in this engine; kept for the layout
    double scale = report_pattern_scale;
    double reserved_real = 0;
    io.real(background);
    io.real(resolution);
    io.real(guinangle);
    io.real(guind);
    io.real(sigmaintensity);
    io.real(pdifftol);
    io.real(scale);
    io.real(reserved_real);
    io.real(reserved_real);
    io.integer(fit_temperature_factor);
    io.integer(use_precession_geometry);
    io.integer(fhkl_mode);
    io.integer(first_reflection);
    io.integer(last_reflection);
    io.integer(exp_is_fhkl);
    io.integer(radiation);
    io.integer(geometry);
}

// The reflections, the profile points and the saved structure-factor parts.
template <typename IO>
void transfer_reflections(IO& io)
{
    int reflection_count = static_cast<int>(reflections.size());
    transfer_count(io, reflection_count, no_limit);
    int points = profile_point_count;
    transfer_count(io, points, no_limit);
    io.integer(has_exp_pattern);
    io.real(step_size);
    io.sized(reflections, reflection_count);
    io.sized(a_parts, reflection_count);
    io.sized(b_parts, reflection_count);
    for (int n = 0; n < reflection_count; ++n) {
        reflection_record& r = reflections[n];
        io.integer(r.h);
        io.integer(r.k);
        io.integer(r.l);
        io.integer(r.multiplicity);
        io.integer(r.include);
        io.integer(r.group);
        io.real(r.d);
        io.real(r.theta);
        io.real(r.theta_peak);
        io.real(r.i_calc);
        io.real(r.i_obs);
        io.real(r.lp);
        for (int t = 0; t < atom_type_count; ++t)
            io.real(r.f[t]);
        io.real(r.s2);
        io.real(a_parts[n]);
        io.real(b_parts[n]);
    }
    if (points != profile_point_count) {
        io.sized(profile_points, points);
        io.sized(profile_exp_sums, points);
        io.sized(profile_calc_sums, points);
        io.sized(profile_exp, points);
        io.sized(profile_calc, points);
        profile_point_count = points;
    }
    for (int p = 0; p < profile_point_count; ++p) {
        io.real(profile_points[p]);
        io.real(profile_exp_sums[p]);
        io.real(profile_calc_sums[p]);
        io.real(profile_exp[p]);
        io.real(profile_calc[p]);
    }
    if (static_cast<int>(saved_a_part.size()) != reflection_count) {
        io.sized(saved_a_part, reflection_count);
        io.sized(saved_b_part, reflection_count);
    }
    for (int r = 0; r < static_cast<int>(saved_a_part.size()); ++r) {
        io.real(saved_a_part[r]);
        io.real(saved_b_part[r]);
    }
}

// The annealing schedule, the cost weights and the energies.
template <typename IO>
void transfer_schedule_and_energy(IO& io)
{
    double reserved_real = 0;
    io.real(tinit);
    io.real(tparam);
    io.real(tlimit);
    io.integer(level_length);
    io.real(target_acceptance);
    io.integer(maxnumsteps);
    for (int p = 0; p < 4; ++p) {
        io.integer(steps_per_level[p]);
        io.integer(quench_steps[p]);
    }
    io.real(ewald_alpha);
    io.real(cfweight);
    io.real(cfweight_current);
    io.real(cffact);
    io.real(charge_scale);
    io.real(reserved_real);
    io.real(energy_current);
    io.real(energy_previous);
    io.real(best_energy_current);
    io.real(best_energy_previous);
}

// The space group: operators, centring vectors and Wyckoff positions.
template <typename IO>
void transfer_space_group(IO& io)
{
    io.text(space_group_name);
    io.word(space_group_file);
    transfer_count(io, symmetry_operator_count, max_symmetry_operators);
    io.integer(space_group_code);
    io.integer(crystal_system_code);
    for (int s = 0; s < symmetry_operator_count; ++s)
        transfer_rows(io, symmetry_operators[s]);
    io.character(lattice_letter);
    transfer_count(io, centring_count, max_centring_vectors);
    for (int c = 0; c < centring_count; ++c)
        for (double& v : centring_vectors[c])
            io.real(v);
    transfer_count(io, wyckoff_count, max_wyckoff_positions);
    for (int w = 0; w < wyckoff_count; ++w) {
        wyckoff_position& position = wyckoff_positions[w];
        io.integer(position.multiplicity);
        io.integer(position.free_mask);
        io.character(position.letter);
        io.text(position.site_symmetry);
        transfer_rows(io, position.coordinates);
    }
    int reserved_int = 0;
    io.integer(reserved_int);
}

// The atoms: current, saved and best, and the same for the cell's atoms. The room is read back as
// it was written: a move that added atoms and was undone leaves cell atoms and changed atoms that
// name atoms beyond the count, within that room.
template <typename IO>
void transfer_atom_lists(IO& io)
{
    int capacity = atom_capacity;
    transfer_count(io, atom_count, no_limit);
    transfer_count(io, capacity, no_limit);
    ensure_atom_room(std::max(atom_count + 1, capacity));
    transfer_atoms(io, atoms, atom_count, atom_count);
    int kept = atom_count;
    transfer_count(io, kept, no_limit);
    transfer_atoms(io, saved_atoms, kept, kept, true);
    transfer_count(io, kept, no_limit);
    transfer_atoms(io, best_atoms, kept, kept, true);
    transfer_count(io, cell_atom_count, no_limit);
    if (static_cast<int>(cell_atoms.size()) < cell_atom_count) {
        io.sized(cell_atoms, cell_atom_count);
        io.sized(cell_atom_parent, cell_atom_count);
    }
    for (int c = 0; c < cell_atom_count; ++c) {
        io.index(cell_atom_parent[c], atom_capacity);
        transfer_atom(io, cell_atoms[c], cell_atom_count, true);
    }
    kept = static_cast<int>(cell_atoms_saved.size());
    transfer_count(io, kept, no_limit);
    io.sized(cell_atoms_saved, kept);
    transfer_atoms(io, cell_atoms_saved, kept, kept, true);
    kept = static_cast<int>(best_cell_atoms.size());
    transfer_count(io, kept, no_limit);
    io.sized(best_cell_atoms, kept);
    transfer_atoms(io, best_cell_atoms, kept, kept, true);
}

// The molecule vectors, image tables, change lists and marks.
template <typename IO>
void transfer_work_lists(IO& io)
{
    int reserved_int = 0;
    transfer_count(io, molecule_atom_count, atom_capacity);
    for (int m = 0; m < molecule_atom_count; ++m) {
        for (double& v : molecule_vectors[m])
            io.real(v);
        io.index(molecule_atoms[m], atom_count);
    }
    // This engine keeps no per-atom triple work array; its slots stay in the layout as zeros.
    for (int a = 0; a < atom_count; ++a)
        for (int n = 0; n < 3; ++n)
            io.integer(reserved_int = 0);
    // An atom on a special position has fewer images than the group has operators: the entries
    // beyond its count are left from an earlier expansion, unused and possibly naming cell atoms
    // that are gone.
    const int images = symmetry_operator_count * centring_count;
    for (int a = 0; a < atom_count; ++a) {
        for (int i = 0; i < images && i < max_images; ++i)
            io.integer(image_table[a][i]);
        io.integer(image_count[a], 0, std::min(images, max_images));
        io.check([a] {
            return std::all_of(image_table[a].begin(), image_table[a].begin() + image_count[a],
                               [](int index) { return index >= 0 && index < cell_atom_count; });
        });
    }
    int molecule_list_count = molecule_atom_count;
    io.integer(molecule_list_count);
    transfer_count(io, changed_atom_count, atom_capacity);
    transfer_count(io, changed_cell_atom_count, static_cast<int>(changed_cell_atoms.size()));
    for (int n = 0; n < molecule_atom_count; ++n)
        io.index(molecule_atoms[n], atom_count);
    for (int n = 0; n < changed_atom_count; ++n)
        io.index(changed_atoms[n], atom_capacity);
    for (int n = 0; n < changed_cell_atom_count; ++n)
        io.index(changed_cell_atoms[n], cell_atom_count);
    for (int a = 0; a < atom_count; ++a)
        io.integer(class_done[a]);
    for (int a = 0; a < atom_count; ++a) {
        io.integer(fix_mask[a], 0, 15);
        io.index(molecule_index[a], molecule_count + 1);
        io.integer(atom_marks[a]);
    }
}

// The run's switches and the short-real parameters.
template <typename IO>
void transfer_run_settings(IO& io)
{
    int reserved_int = 0;
    io.integer(writestep);
    io.integer(script_has_loop);
    io.integer(optspeed);
    io.integer(incremental_update);
    io.integer(incremental_energy_count);
    io.integer(snapshot_state);
    io.integer(pottype);
    io.integer(simpreppot_uses_charges);
    io.integer(intermediate_quenches);
    short narrow[6] = {static_cast<short>(min_num_relaxsteps), static_cast<short>(min_num_tsteps_0),
                       static_cast<short>(min_num_tsteps_1),   static_cast<short>(min_num_tsteps_2),
                       static_cast<short>(min_num_tsteps_3),   static_cast<short>(equilsteps)};
    for (short& v : narrow)
        io.integer(v);
    min_num_relaxsteps = narrow[0];
    min_num_tsteps_0 = narrow[1];
    min_num_tsteps_1 = narrow[2];
    min_num_tsteps_2 = narrow[3];
    min_num_tsteps_3 = narrow[4];
    equilsteps = narrow[5];
    io.integer(find_tinit_automatically);
    io.integer(molecules_flexible);
    io.integer(check_peak_positions);
    io.integer(allow_molecules_on_special_pos);
    io.integer(peak_triangles);
    io.integer(increase_large_2theta_contribution);
    io.integer(merge_reflections_Fhkl);
    io.integer(smooth_Fhkl_comparison);
    io.integer(smooth_rfactors);
    io.integer(reserved_int = 0);
    io.integer(potentials_loaded);
    io.integer(bonds_present);
    io.integer(no_intermediate_quench);

    for (double* v : {&max_start_temperature,
                      &dum1dbl,
                      &min_start_acc_rate,
                      &molecule_stiffness,
                      &molecule_distortion_weight,
                      &precession_angle_alpha,
                      &mol_move_max_0,
                      &mol_move_max_1,
                      &mol_move_max_2,
                      &mol_move_max_3,
                      &mol_rot_max_0,
                      &mol_rot_max_1,
                      &mol_rot_max_2,
                      &mol_rot_max_3,
                      &mol_part_rot_max,
                      &mol_move_max_quench,
                      &mol_rot_max_quench,
                      &mol_part_rot_max_quench,
                      &mol_move_max_ref_1,
                      &mol_move_max_ref_2,
                      &mol_rot_max_ref_1,
                      &mol_rot_max_ref_2,
                      &mol_part_rot_max_ref_1,
                      &mol_part_rot_max_ref_2,
                      &atom_move_max_0,
                      &atom_move_max_1,
                      &atom_move_max_2,
                      &atom_move_max_3,
                      &at_move_max_ref_1,
                      &at_move_max_ref_2,
                      &t_ref_phase_1,
                      &t_ref_phase_2,
                      &smooth_parameter,
                      &max_average_peak_dev,
                      &point_of_inflection,
                      &max_weight,
                      &step_size,
                      &triangle_base_width})
        io.short_real(*v);
    io.integer(dum1int);
}

// Everything after the script and the random generator's position, in file order:
//   cell, move limits, atom types, diffraction settings, reflections, schedule and energy,
//   space group, atom lists, work lists, run settings.
template <typename IO>
void transfer_engine_state(IO& io)
{
    transfer_cell(io);
    transfer_move_limits(io);
    transfer_atom_types(io);
    transfer_diffraction_settings(io);
    transfer_reflections(io);
    transfer_schedule_and_energy(io);
    transfer_space_group(io);
    transfer_atom_lists(io);
    transfer_work_lists(io);
    transfer_run_settings(io);
}

void split_into_lines(const std::string& content)
{
    restart_lines.clear();
    next_line = 0;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        do {
            restart_lines.push_back(line.substr(0, restart_line_length));
            line.erase(0, restart_line_length);
        } while (!line.empty());
        start = end + 1;
    }
}

bool load_restart_lines(const std::string& name)
{
    // A restart point still being put in place is read whole.
    settle_background_commit();
    std::ifstream in;
    if (open_job_file(in, name, ".rst", std::ios::binary).empty())
        return false;
    restart_name = name;
    std::ostringstream content;
    content << in.rdbuf();
    split_into_lines(content.str());
    // Every line the engine writes ends with its line end.
    if (content.str().empty() || content.str().back() != '\n')
        restart_incomplete();
    return true;
}

}  // namespace

void write_restart_integer(std::FILE* file, long long value)
{
    char text[24];
    write_text(file, integer_line(value, text));
}

void write_restart_real(std::FILE* file, double value)
{
    write_text(file, fixed_line(value, 17, 28));
}

void write_restart(std::FILE* file, int kind)
{
    next_real = 0;
    for (int v : {version_major, version_minor})
        write_restart_integer(file, v);
    std::fputc(version_letter, file);
    std::fputc('\n', file);
    write_restart_integer(file, version_build);
    write_line(file, job_name);
    write_restart_integer(file, kind);
    const int line_count = static_cast<int>(script_lines.size());
    write_restart_integer(file, line_count);
    write_restart_integer(file, script_cursor < 0 ? line_count : script_cursor);
    for (const std::string& line : script_lines)
        write_line(file, line.substr(0, line.find_first_of("\r\n")));
    for (int v : {loop_start_line < 0 ? 0 : loop_start_line + 1, random_call_count, seed, include_seed})
        write_restart_integer(file, v);
    update_calc_profile_sums();
    restart_writing io(file);
    transfer_engine_state(io);
}

void restart_run(const std::string& name)
{
    if (!load_restart_lines(name))
        stop("File '%s' not found.\n", name.c_str());
    restart_reading io;
    int major = 0, minor = 0, build = 0;
    char letter = ' ';
    io.integer(major);
    io.integer(minor);
    io.character(letter);
    io.integer(build);
    if (major != version_major || minor != version_minor || letter != version_letter || build != version_build)
        stop_fatal("Restart file version (%d.%d%c Build %d) does not match kernel version (%d.%d%c Build %d) !", major,
                   minor, letter, build, version_major, version_minor, version_letter, version_build);
    protocol_printf("\n\nRestart file version (%d.%d%c Build %d) checked.\n\n", major, minor, letter, build);

    // The job name names the files the run writes from here on.
    std::string stored_job_name;
    io.word(stored_job_name);
    if (!within_job_folder(stored_job_name))
        report_cannot_write(stored_job_name + ".pro");
    job_name = stored_job_name;
    protocol_printf("New jobname: %s\n\n", job_name.c_str());
    int kind = 0;
    io.integer(kind);
    protocol_printf(kind == 1 ? "Interrupted calculation was structure solution.\n\n"
                              : "Interrupted calculation was structure refinement.\n\n");

    int line_count = 0, cursor = 0, loop_line = 0;
    transfer_count(io, line_count, 1 << 28);
    io.integer(cursor);
    script_lines.assign(line_count, std::string());
    script_has_loop = 0;
    for (std::string& line : script_lines) {
        io.word(line);
        if (line.find("loopstart") != std::string::npos && line.find('#') == std::string::npos)
            script_has_loop = 1;
    }
    script_cursor = cursor >= 0 && cursor < line_count ? cursor : -1;
    io.integer(loop_line);
    loop_start_line = loop_line > 0 ? loop_line - 1 : -1;

    int draws = 0, stored_seed = 0;
    io.integer(draws, 0, std::numeric_limits<int>::max());
    // Negated below, so never the one integer without a positive counterpart.
    io.integer(stored_seed, -std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    io.integer(include_seed);
    seed = -stored_seed;
    random_call_count = 0;
    for (int n = 0; n < draws; ++n)
        random_unit();

    transfer_engine_state(io);
    forget_cell_layout();
    // The reflection range is read before the list it indexes; a damaged start must not reach
    // in front of it.
    if (first_reflection < 0)
        first_reflection = 0;
    note_reflection_changes();
    note_profile_grid_changes();
    note_parts_changes();
    note_group_changes();
    if (kind == 1)
        run_optimize(0, 1);
    else
        run_refine(1000, 0.001, 1);
}

int restart_read_int(int min, int max)
{
    int v = 0;
    restart_reading().integer(v, min, max);
    return v;
}

double restart_read_real(double min, double max)
{
    double v = 0;
    restart_reading().real(v, min, max);
    return v;
}

int restart_lines_left()
{
    return static_cast<int>(restart_lines.size() - next_line);
}

void write_restart_atoms(std::FILE* file, std::vector<atom_record>& list, int count)
{
    restart_writing io(file);
    transfer_atoms(io, list, count, count);
}

void read_restart_atoms(std::vector<atom_record>& list, int count)
{
    restart_reading io;
    transfer_atoms(io, list, count, count);
}

void release_restart_lines()
{
    std::vector<std::string>().swap(restart_lines);
    next_line = 0;
}
