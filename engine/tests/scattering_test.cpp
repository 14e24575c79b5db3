#include "engine_fixture.h"

#include "cellatoms.h"
#include "configuration.h"
#include "cost.h"
#include "diffraction.h"
#include "molecule.h"
#include "model.h"
#include "parameters.h"
#include "reflections.h"
#include "run.h"
#include "parallel.h"
#include "phasefactors.h"
#include "scattering.h"
#include "spacegroup.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

using engine_test::oxygen;

using engine_test::set;

// A cubic cell of 6 Å with reflections up to 2theta 60 degrees, unmerged.
void cubic_reflections()
{
    set({"cell", "6", "6", "6", "90", "90", "90"});
    theta_max = 30;
    build_reflection_list(0);
    first_reflection = 0;
    last_reflection = static_cast<int>(reflections.size()) - 1;
}

// The calculated values of the list, the cell expanded and summed as a whole.
std::vector<double> whole_cell_values()
{
    expand_cell();
    calc_structure_factors(-1, 1);
    std::vector<double> values;
    for (const reflection_record& record : reflections)
        values.push_back(record.i_calc);
    return values;
}

double coefficient_c(int row)
{
    return xray_coefficients(row)[8];
}

}  // namespace

class ScatteringTest : public EngineTest {
protected:
    // An oxygen atom at (0.1, 0.2, 0.3) and a carbon atom in P -1, expanded into the cell.
    static void two_atoms_in_p_1(double x, double y, double z)
    {
        write_space_group("p-1.sdt", "2 (P -1)", 'P', {"x, y, z", "-x, -y, -z"}, {"2i 1 x, y, z"});
        cubic_reflections();
        load_space_group("p-1");
        new_atoms(oxygen, 0, 1, 0, 0.1, 0.2, 0.3, 0);
        new_atoms(6, 0, 1, 0, x, y, z, 0);
        expand_cell();
    }

    // The two atoms, their structure factors calculated and their images saved.
    static void two_atoms_calculated()
    {
        two_atoms_in_p_1(0.3, 0.1, 0.4);
        calc_structure_factors(-1, 1);
        cell_atoms_saved = cell_atoms;
    }

    // The intensities of an oxygen atom at (x, y, z) and one at (-x, -y, -z), placed one by one in P 1,
    // with a carbon atom at (1/2, 0, 1/2).
    static std::vector<double> intensities_in_p1(double x, double y, double z)
    {
        reset_state();
        write_space_group("p1.sdt", "1 (P 1)", 'P', {"x, y, z"}, {"1a 1 x, y, z"});
        cubic_reflections();
        load_space_group("p1");
        new_atoms(oxygen, 0, 1, 0, x, y, z, 0);
        new_atoms(oxygen, 0, 1, 0, 1 - x, 1 - y, 1 - z, 0);
        new_atoms(6, 0, 1, 0, 0.5, 0, 0.5, 0);
        return whole_cell_values();
    }
};

TEST_F(ScatteringTest, TablesHoldTheirRows)
{
    EXPECT_EQ(xray_form_factors[0].element, 0);
    EXPECT_EQ(xray_form_factors[4].element, 200);  // deuterium after hydrogen's three rows
    EXPECT_EQ(neutron_lengths[neutron_length_count - 1].element, 95);
    EXPECT_DOUBLE_EQ(neutron_length(find_neutron_row(1)), 0.6671);
    EXPECT_DOUBLE_EQ(neutron_length(find_neutron_row(200)), 0.6671);
    EXPECT_DOUBLE_EQ(neutron_length(find_neutron_row(8)), 0.5803);
    EXPECT_DOUBLE_EQ(neutron_length(find_neutron_row(3)), -0.19);
    EXPECT_EQ(find_neutron_row(94), -1);
}

TEST_F(ScatteringTest, ChargeChoosesTheOxygenRow)
{
    EXPECT_DOUBLE_EQ(coefficient_c(find_xray_row(oxygen, -2)), 1.594);
    const int o_minus = find_xray_row(oxygen, -1.4);
    EXPECT_EQ(xray_form_factors[o_minus].charge, -1);
    EXPECT_EQ(xray_form_factors[find_xray_row(oxygen, 0.4)].charge, 0);
    EXPECT_EQ(find_xray_row(oxygen, 30), -1);  // no row nearer than 20

    register_atom_type(oxygen, -2, 1);
    set({"pottype", "2"});
    EXPECT_EQ(scattering_charge(0), -2);
    set({"pottype", "4"});
    EXPECT_EQ(scattering_charge(0), 0);
    set({"pottype", "3"});
    EXPECT_EQ(scattering_charge(0), 0);
    set({"simpreppot_uses_charges", "1"});
    EXPECT_EQ(scattering_charge(0), -2);
}

TEST_F(ScatteringTest, FactorsByRadiation)
{
    cubic_reflections();
    register_atom_type(oxygen, 0, 1);
    register_atom_type(1, 0, 1);
    compute_scattering_factors();
    const reflection_record& record = reflections[3];
    const double xray_o = form_factor(xray_coefficients(find_xray_row(oxygen, 0)), record.s2);
    EXPECT_DOUBLE_EQ(record.f[0], xray_o);
    EXPECT_NEAR(form_factor(xray_coefficients(find_xray_row(oxygen, 0)), 0), 8, 0.01);

    radiation = 2;
    compute_scattering_factors();
    EXPECT_DOUBLE_EQ(record.f[0], 0.023934 * (8 - xray_o) / record.s2);

    radiation = 1;
    compute_scattering_factors();
    EXPECT_DOUBLE_EQ(record.f[0], 0.5803);
    EXPECT_DOUBLE_EQ(record.f[1], 0.6671);
}

TEST_F(ScatteringTest, LorentzPolarisationModes)
{
    const double theta = 30 * 3.141592653589793 / 180;
    const double s = std::sin(theta), c = std::cos(theta), c2 = std::cos(2 * theta);
    const double expected[4] = {(1 + c2 * c2) / (2 * s * s * c), 1 / (s * s * c), (1 + c2 * c2) / 2, 1};
    for (int mode = 0; mode < 4; ++mode) {
        radiation = 10 * mode + 1;
        EXPECT_DOUBLE_EQ(lorentz_polarisation(theta), expected[mode]) << mode;
    }
    radiation = 3;
    EXPECT_EQ(lorentz_polarisation(theta), 0);
}

TEST_F(ScatteringTest, PowderIntensityOfOneAtom)
{
    set({"radiation", "30"});
    set({"tempfact", "0"});
    cubic_reflections();
    new_atoms(oxygen, 0, 1, 0, 0.1, 0.2, 0.3, 0);
    calc_structure_factors(-1, 1);
    for (int r = 0; r <= last_reflection; ++r) {
        const reflection_record& record = reflections[r];
        // One atom: |F| is its scattering factor whatever its position; tens digit 3 leaves m |F|².
        EXPECT_NEAR(record.i_calc, record.multiplicity * record.f[0] * record.f[0], 1e-9);
    }
}

// The temperature factors of many values of B, visited again and again in another order, as a
// long search does, more than the memo of factors holds: each intensity carries exp(-B s2)² of its
// own B.
TEST_F(ScatteringTest, TemperatureFactorsOfManyValuesStayRight)
{
    set({"radiation", "30"});
    cubic_reflections();
    new_atoms(oxygen, 0, 1, 0, 0.1, 0.2, 0.3, 0);
    for (int pass = 0; pass < 3; ++pass)
        for (int n = 0; n < 5000; ++n) {
            tempfact = 0.001 * ((n * (pass + 7)) % 5000) + 1e-9 * pass;
            calc_structure_factors(-1, n == 0 ? 1 : 0);
            for (int r = 0; r <= last_reflection; ++r) {
                const reflection_record& record = reflections[r];
                const double t = std::exp(-tempfact * record.s2);
                ASSERT_NEAR(record.i_calc, record.multiplicity * record.f[0] * record.f[0] * t * t,
                            1e-9 * record.i_calc)
                    << tempfact;
            }
        }
}

// Rows asked for in turn with rows asked for shortly before, for more values than the memo keeps,
// twice over: kept, displaced and made again, each row holds exp(-B s2) of every reflection at its
// own value of B. 0 and -0 share a row.
TEST_F(ScatteringTest, TemperatureFactorRowsHoldTheirOwnValues)
{
    cubic_reflections();
    const auto expect_row = [](double b) {
        const double* row = temperature_factor_row(b);
        for (std::size_t r = 0; r < reflections.size(); ++r)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(row[r]),
                      std::bit_cast<std::uint64_t>(std::exp(-b * reflections[r].s2)))
                << "B " << b << ", reflection " << r;
    };
    for (int round = 0; round < 2; ++round)
        for (int n = 0; n < 5000; ++n) {
            expect_row(0.001 * n);
            expect_row(0.001 * (n / 2));
        }
    EXPECT_EQ(temperature_factor_row(-0.0), temperature_factor_row(0.0));
}

// A sum over the whole cell large enough to be shared among threads gives every reflection the same
// bits on one thread as on several.
TEST_F(ScatteringTest, WholeCellSumsDoNotDependOnTheThreadCount)
{
    // Enough atoms (each a unit: its images summed at once) for more than four threads' terms.
    int atoms = 0;
    auto parts_with = [&atoms](int threads) {
        reset_state();
        engine_threads = threads;
        write_space_group("p-1.sdt", "2 (P -1)", 'P', {"x, y, z", "-x, -y, -z"}, {"2i 1 x, y, z"});
        set({"cell", "14", "15", "16", "90", "95", "90"});
        theta_max = 35;
        build_reflection_list(0);
        first_reflection = 0;
        last_reflection = static_cast<int>(reflections.size()) - 1;
        load_space_group("p-1");
        if (atoms == 0)
            atoms = static_cast<int>(4 * whole_cell_terms_per_thread / static_cast<double>(reflections.size())) + 20;
        for (int i = 0; i < atoms; ++i)
            new_atoms(i % 3 == 0 ? 6 : oxygen, 0, 1, 0, 0.0123 * i, 0.0071 * i + 0.3, 0.0191 * i + 0.1, 0);
        expand_cell();
        calc_structure_factors(-1, 1);
        std::vector<double> parts;
        for (std::size_t r = 0; r < reflections.size(); ++r)
            parts.insert(parts.end(), {a_parts[r], b_parts[r], reflections[r].i_calc});
        return parts;
    };
    const std::vector<double> one = parts_with(1);
    ASSERT_GT(static_cast<double>(one.size() / 3) * atoms, 4 * whole_cell_terms_per_thread);
    for (int threads : {2, 3, 4, 7}) {
        const std::vector<double> shared = parts_with(threads);
        ASSERT_EQ(shared.size(), one.size());
        for (std::size_t n = 0; n < one.size(); ++n)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(shared[n]), std::bit_cast<std::uint64_t>(one[n]))
                << threads << " threads, value " << n;
    }
    engine_threads = 0;
}

// The whole-cell parts equal the sum of every image's own term, for groups whose operators keep
// the axes (summed atom by atom at once), with centrings, and for one that turns them.
TEST_F(ScatteringTest, WholeCellPartsAreTheSumsOfTheImagesTerms)
{
    struct group {
        const char* symbol_line;
        char centring;
        std::vector<std::string> operators;
    };
    const group groups[] = {
        {"14 (P 1 21/c 1)", 'P', {"x, y, z", "-x, 0.5+y, 0.5-z", "-x, -y, -z", "x, 0.5-y, 0.5+z"}},
        {"4 (P 1 21 1)", 'P', {"x, y, z", "-x, 0.5+y, -z"}},
        {"62 (P n m a)",
         'P',
         {"x, y, z", "0.5-x, -y, 0.5+z", "-x, 0.5+y, -z", "0.5+x, 0.5-y, 0.5-z", "-x, -y, -z", "0.5+x, y, 0.5-z",
          "x, 0.5-y, z", "0.5-x, 0.5+y, 0.5+z"}},
        {"15 (C 1 2/c 1)", 'C', {"x, y, z", "-x, y, 0.5-z", "-x, -y, -z", "x, -y, 0.5+z"}},
        {"76 (P 41)", 'P', {"x, y, z", "-x, -y, 0.5+z", "-y, x, 0.25+z", "y, -x, 0.75+z"}},
    };
    for (const group& g : groups) {
        SCOPED_TRACE(g.symbol_line);
        reset_state();
        const int multiplicity = static_cast<int>(g.operators.size()) * (g.centring == 'C' ? 2 : 1);
        write_space_group("group.sdt", g.symbol_line, g.centring, g.operators,
                          {std::to_string(multiplicity) + "a 1 x, y, z"});
        set({"cell", "7", "8", "9", "90", "90", "90"});
        theta_max = 30;
        build_reflection_list(0);
        first_reflection = 0;
        last_reflection = static_cast<int>(reflections.size()) - 1;
        load_space_group("group");
        new_atoms(oxygen, 0, 1, 0, 0.1234, 0.3456, 0.4567, 0);
        new_atoms(6, 0, 1, 0, 0.8765, 0.0432, 0.2109, 0);
        expand_cell();
        ASSERT_EQ(cell_atom_count, 2 * multiplicity);
        calc_structure_factors(-1, 1);
        for (std::size_t r = 0; r < reflections.size(); ++r) {
            const reflection_record& record = reflections[r];
            long double a = 0, b = 0;
            for (int i = 0; i < cell_atom_count; ++i) {
                const atom_record& image = cell_atoms[i];
                const long double phase =
                    2 * std::numbers::pi_v<long double> *
                    (record.h * static_cast<long double>(image.x) + record.k * static_cast<long double>(image.y) +
                     record.l * static_cast<long double>(image.z));
                a += record.f[image.type_index] * std::cos(phase);
                b += record.f[image.type_index] * std::sin(phase);
            }
            ASSERT_NEAR(a_parts[r], static_cast<double>(a), 1e-12) << record.h << " " << record.k << " " << record.l;
            ASSERT_NEAR(b_parts[r], static_cast<double>(b), 1e-12) << record.h << " " << record.k << " " << record.l;
        }
    }
}

TEST_F(ScatteringTest, DummyScattersOnlyWithItsValues)
{
    // The values survive resets, so a test that set them before must not leak into this one.
    set({"dumscatter", "0", "0", "0", "0", "0", "0", "0", "0", "0"});
    cubic_reflections();
    new_atoms(0, 0, 1, 0, 0.1, 0.2, 0.3, 0);
    calc_structure_factors(-1, 1);
    EXPECT_EQ(calc_intensity_sum, 0);
    set({"dumscatter", "1", "0", "0", "0", "0", "0", "0", "0", "2"});
    compute_scattering_factors();
    calc_structure_factors(-1, 1);
    EXPECT_DOUBLE_EQ(reflections[0].f[0], 3);
    EXPECT_GT(calc_intensity_sum, 0);
    set({"dumscatter", "0", "0", "0", "0", "0", "0", "0", "0", "0"});
}

// The parts go with their list: one built anew starts from zeros, one for each reflection, also
// where the list before it had as many reflections and held sums; one shortened in place, without
// its parts, takes the sums of its own reflections.
TEST_F(ScatteringTest, PartsFollowTheListTheyBelongTo)
{
    two_atoms_calculated();
    const std::vector<double> full_a = a_parts, full_b = b_parts;
    ASSERT_TRUE(std::any_of(full_a.begin(), full_a.end(), [](double a) { return a != 0; }));
    const std::size_t count = reflections.size();
    cubic_reflections();
    ASSERT_EQ(reflections.size(), count);
    EXPECT_EQ(a_parts, std::vector<double>(count, 0.0));
    EXPECT_EQ(b_parts, std::vector<double>(count, 0.0));

    reflections.resize(count / 2);
    last_reflection = static_cast<int>(count / 2) - 1;
    calc_structure_factors(-1, 1);
    EXPECT_EQ(a_parts, std::vector<double>(full_a.begin(), full_a.begin() + count / 2));
    EXPECT_EQ(b_parts, std::vector<double>(full_b.begin(), full_b.begin() + count / 2));
}

TEST_F(ScatteringTest, IncrementalUpdateEqualsFullSum)
{
    two_atoms_calculated();

    atoms[1].x = 0.35;
    atoms[1].z = 0.45;
    expand_cell();
    changed_atoms[0] = 1;
    changed_atom_count = 1;
    changed_cell_atom_count = 0;
    for (int i = 0; i < image_count[1]; ++i)
        changed_cell_atoms[changed_cell_atom_count++] = image_table[1][i];
    calc_structure_factors(1, 1);
    std::vector<double> incremental;
    for (const reflection_record& record : reflections)
        incremental.push_back(record.i_calc);

    calc_structure_factors(-1, 1);
    ASSERT_EQ(changed_cell_atom_count, 2);
    for (std::size_t r = 0; r < reflections.size(); ++r)
        EXPECT_NEAR(incremental[r], reflections[r].i_calc, 1e-9 * (1 + reflections[r].i_calc)) << r;
}

namespace {

// Moves one atom to (x, y, z) with the occupancy and updates the structure factors from its images.
std::vector<double> incremental_move(int atom, double x, double y, double z, double occupancy)
{
    atoms[atom].x = x, atoms[atom].y = y, atoms[atom].z = z;
    atoms[atom].occupancy = occupancy;
    expand_cell();
    changed_atoms[0] = atom;
    changed_atom_count = 1;
    changed_cell_atom_count = 0;
    for (int i = 0; i < image_count[atom]; ++i)
        changed_cell_atoms[changed_cell_atom_count++] = image_table[atom][i];
    calc_structure_factors(atom, 1);
    std::vector<double> values;
    for (const reflection_record& record : reflections)
        values.push_back(record.i_calc);
    return values;
}

void expect_full_sum(const std::vector<double>& incremental, const char* step)
{
    SCOPED_TRACE(step);
    const std::vector<reflection_record> kept = reflections;
    const std::vector<double> kept_a = a_parts, kept_b = b_parts;
    calc_structure_factors(-1, 1);
    for (int r = first_reflection; r <= last_reflection; ++r)
        EXPECT_NEAR(incremental[r], reflections[r].i_calc, 1e-9 * (1 + reflections[r].i_calc)) << r;
    reflections = kept;
    a_parts = kept_a, b_parts = kept_b;
    note_parts_changes();
}

// Moves the atom and rejects the move (the atom, its images and the parts go back), then moves it
// to (x, y, z) and halves its occupancy, each accepted: every update must give the full sum.
void expect_updates_after_a_rejected_move(int atom, double x, double y, double z)
{
    const std::vector<reflection_record> saved = reflections;
    const std::vector<double> saved_a = a_parts, saved_b = b_parts;
    const double position[3] = {atoms[atom].x, atoms[atom].y, atoms[atom].z};
    incremental_move(atom, 0.35, 0.15, 0.45, 1);
    reflections = saved;
    a_parts = saved_a, b_parts = saved_b;
    note_parts_changes();
    atoms[atom].x = position[0], atoms[atom].y = position[1], atoms[atom].z = position[2];
    expand_cell();
    expect_full_sum(incremental_move(atom, x, y, z, 1), "after a rejected move");
    cell_atoms_saved = cell_atoms;
    expect_full_sum(incremental_move(atom, x, y, z, 0.5), "another occupancy");
    cell_atoms_saved = cell_atoms;
}

}  // namespace

// The update takes the images off at their saved positions, also after a rejected move, after
// a change of occupancy and after a change of the reflection range.
TEST_F(ScatteringTest, IncrementalUpdatesFollowRejectedAndAcceptedMoves)
{
    two_atoms_calculated();
    expect_updates_after_a_rejected_move(1, 0.25, 0.05, 0.42);

    first_reflection = 3;
    last_reflection -= 2;
    expect_full_sum(incremental_move(0, 0.12, 0.22, 0.28, 1), "a narrower range");
}

// In P 1 21/c 1 an atom on the general position updates all four images at once, its old sum
// taken off at the saved position, also after a rejected move; an atom on a centre of symmetry
// (two images) updates image by image beside it.
TEST_F(ScatteringTest, IncrementalUpdatesOfWholeAtomsFollowMoves)
{
    write_space_group("p21c.sdt", "14 (P 1 21/c 1)", 'P',
                      {"x, y, z", "-x, 0.5+y, 0.5-z", "-x, -y, -z", "x, 0.5-y, 0.5+z"}, {"4e 1 x, y, z"});
    cubic_reflections();
    load_space_group("p21c");
    new_atoms(oxygen, 0, 1, 0, 0.1234, 0.3456, 0.4567, 0);
    new_atoms(6, 0, 1, 0, 0.5, 0, 0.5, 0);
    expand_cell();
    ASSERT_EQ(image_count[0], 4);
    ASSERT_EQ(image_count[1], 2);
    calc_structure_factors(-1, 1);
    cell_atoms_saved = cell_atoms;
    expect_updates_after_a_rejected_move(0, 0.2, 0.07, 0.81);

    expect_full_sum(incremental_move(1, 0.5, 0.5, 0, 1), "the atom on the centre");
    cell_atoms_saved = cell_atoms;
    expect_full_sum(incremental_move(0, 0.6, 0.3, 0.1, 1), "the atom moved again");
}

namespace {

void expect_intensities(const std::vector<double>& expected, const char* step)
{
    SCOPED_TRACE(step);
    ASSERT_EQ(reflections.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r)
        EXPECT_NEAR(reflections[r].i_calc, expected[r], 1e-9 * (1 + expected[r])) << r;
}

}  // namespace

// In P -1 the two images of the oxygen atom stand at minus each other's position and are summed
// as a pair; the carbon atom on a centre of symmetry has one image, summed alone.
TEST_F(ScatteringTest, ImagesAtMinusEachOthersPositionSumAsTheirPair)
{
    const std::vector<double> before = intensities_in_p1(0.1, 0.2, 0.3);
    const std::vector<double> after = intensities_in_p1(0.15, 0.2, 0.35);

    reset_state();
    two_atoms_in_p_1(0.5, 0, 0.5);
    ASSERT_EQ(cell_atom_count, 3);
    calc_structure_factors(-1, 1);
    expect_intensities(before, "in full");

    cell_atoms_saved = cell_atoms;
    incremental_move(0, 0.15, 0.2, 0.35, 1);
    expect_intensities(after, "after a move");
}

// Images whose coordinates sum to a whole number only up to their rounding are still partners:
// under these operators (-y, x, 1/4 + z) and (y, -x, 3/4 - z) of an atom at z = 0.9 lie just below 0.15
// and 0.85 along z, whose sum falls just short of 1. The whole-cell parts are then the terms of the
// two pairs, to the bit.
TEST_F(ScatteringTest, ImagesWhoseSumsFallShortOfAWholeNumberSumAsTheirPair)
{
    write_space_group("pairs.sdt", "1 (pairs)", 'P', {"x, y, z", "-x, -y, -z", "-y, x, 0.25+z", "y, -x, 0.75-z"},
                      {"4a 1 x, y, z"});
    cubic_reflections();
    load_space_group("pairs");
    new_atoms(oxygen, 0, 1, 0, 0.1, 0.2, 0.9, 0);
    expand_cell();
    ASSERT_EQ(cell_atom_count, 4);
    ASSERT_NE(cell_atoms[2].z + cell_atoms[3].z, 1.0);
    calc_structure_factors(-1, 1);

    const std::size_t count = reflections.size();
    std::vector<double> h, k, l, f;
    for (const reflection_record& record : reflections) {
        h.push_back(record.h);
        k.push_back(record.k);
        l.push_back(record.l);
        f.push_back(record.f[cell_atoms[0].type_index]);
    }
    const phase_rows rows{h.data(), k.data(), l.data(), f.data()};
    std::vector<double> a(count, 0.0), b(count, 0.0), terms_a(count), terms_b(count);
    for (int image : {0, 2}) {
        const double position[3] = {cell_atoms[image].x, cell_atoms[image].y, cell_atoms[image].z};
        paired_phase_terms(rows, 1, position, 0, static_cast<int>(count) - 1, terms_a.data(), terms_b.data(), a.data(),
                           b.data());
    }
    for (std::size_t r = 0; r < count; ++r) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a_parts[r]), std::bit_cast<std::uint64_t>(a[r])) << r;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(b_parts[r]), std::bit_cast<std::uint64_t>(b[r])) << r;
    }
}

// An oxygen atom's sums in P 2 2 2 and then, the atoms taken away and the same list kept, in
// P 21 21 21: the sums of all its images at once are made for the group loaded, as in a fresh start.
TEST_F(ScatteringTest, SumsOfAllImagesFollowAChangeOfGroup)
{
    write_space_group("p222.sdt", "1600 (P 2 2 2)", 'P', {"x, y, z", "-x, -y, z", "-x, y, -z", "x, -y, -z"},
                      {"4u 1 x, y, z"});
    write_space_group("p212121.sdt", "1900 (P 21 21 21)", 'P',
                      {"x, y, z", "0.5-x, -y, 0.5+z", "-x, 0.5+y, 0.5-z", "0.5+x, 0.5-y, -z"}, {"4a 1 x, y, z"});
    const auto oxygen_in = [](const char* group) {
        atom_count = 0;
        load_space_group(group);
        new_atoms(oxygen, 0, 1, 0, 0.1, 0.2, 0.3, 0);
        return whole_cell_values();
    };
    reset_state();
    cubic_reflections();
    const std::vector<double> fresh = oxygen_in("p212121");
    reset_state();
    cubic_reflections();
    const std::vector<double> first = oxygen_in("p222");
    EXPECT_NE(first, fresh);
    EXPECT_EQ(oxygen_in("p212121"), fresh);
}

TEST_F(ScatteringTest, ReflectionListValuesAreScaledToTheObservedSum)
{
    cubic_reflections();
    new_atoms(oxygen, 0, 1, 0, 0.1, 0.2, 0.3, 0);
    exp_is_fhkl = 1;
    fhkl_mode = 0;
    double observed = 0;
    for (reflection_record& record : reflections) {
        record.i_obs = 2;
        observed += 2;
    }
    calc_structure_factors(-1, 1);
    double sum = 0;
    for (const reflection_record& record : reflections)
        sum += record.i_calc;
    EXPECT_NEAR(sum, observed, 1e-9);
    EXPECT_DOUBLE_EQ(calc_intensity_sum, observed);
}

// A dummy scatterer of electron factor 1 at the origin; the cubic 6 Å cell has a* = b* = c* = 1/6,
// and with lambda 0.05 and a precession angle of 1 degree g must stay below 2 sin(1°) / 0.05.
TEST_F(ScatteringTest, PrecessionGeometryWeighsElectronIntensities)
{
    // The dummy's values survive resets, so they are put back whatever the test's outcome.
    struct kept_values {
        double values[9];
        kept_values() { std::copy(dumscatter_electron, dumscatter_electron + 9, values); }
        ~kept_values() { std::copy(values, values + 9, dumscatter_electron); }
    } kept;
    std::fill(dumscatter_electron, dumscatter_electron + 9, 0.0);
    dumscatter_electron[8] = 1;
    set({"cell", "6", "6", "6", "90", "90", "90"});
    new_atoms(0, 0, 1, 0, 0, 0, 0, 0);
    radiation = 32;
    lambda = 0.05;
    precession_angle_alpha = 1;
    use_precession_geometry = 1;
    exp_is_fhkl = 1;
    fhkl_mode = 2;
    set({"tempfact", "0"});
    struct {
        short h, k, l, multiplicity;
        double d, observed;
    } rows[] = {{1, 0, 0, 6, 6, 10}, {1, 1, 0, 12, 6 / std::sqrt(2.0), 30}, {5, 0, 0, 6, 1.2, 20}};
    reflections.assign(3, reflection_record{});
    for (int r = 0; r < 3; ++r) {
        reflections[r].h = rows[r].h;
        reflections[r].k = rows[r].k;
        reflections[r].l = rows[r].l;
        reflections[r].multiplicity = rows[r].multiplicity;
        reflections[r].d = rows[r].d;
        reflections[r].i_obs = rows[r].observed;
    }
    compute_scattering_factors();
    first_reflection = 0;
    last_reflection = 2;
    calc_structure_factors(-1, 1);
    // m d / (g sqrt(1 - (g / limit)²)) with g = h/6 + k/6 + l/6, scaled to the observed sum 60;
    // (5 0 0) lies beyond the limit and gets no value.
    const double limit = 2 * std::sin(1 * M_PI / 180) / 0.05;
    auto weight = [&](int r) {
        const double g = (rows[r].h + rows[r].k + rows[r].l) / 6.0;
        return rows[r].multiplicity * rows[r].d / (g * std::sqrt(1 - (g / limit) * (g / limit)));
    };
    EXPECT_NEAR(reflections[0].i_calc, 60 * weight(0) / (weight(0) + weight(1)), 1e-9);
    EXPECT_NEAR(reflections[1].i_calc, 60 * weight(1) / (weight(0) + weight(1)), 1e-9);
    EXPECT_EQ(reflections[2].i_calc, 0);
    use_precession_geometry = 0;
    calc_structure_factors(-1, 1);
    EXPECT_NEAR(reflections[0].i_calc, 60.0 * 6 / 24, 1e-9);
}

// Atom types that a script command brings have their factors at once: single atoms and the atoms
// of a rigid molecule.
TEST_F(ScatteringTest, NewTypesOfAtomsAndMoleculesHaveTheirFactors)
{
    cubic_reflections();
    write_file("co.pmo", "Carbon monoxide\nC 0.0 0.0 0.0 0.0\nO 0.0 0.0 1.13 0.0\n1 2 3.0\n");
    new_atoms(11, 0, 1, 0, 0.5, 0.5, 0.5, 0);
    molecule_names.emplace_back();
    new_rigid("co", 1, 0, 0.1, 0.1, 0.1, 0, 0);
    ASSERT_EQ(atom_type_count, 3);
    const reflection_record& record = reflections[3];
    for (int t = 0; t < atom_type_count; ++t)
        EXPECT_DOUBLE_EQ(record.f[t],
                         form_factor(xray_coefficients(find_xray_row(atom_types[t].element, 0)), record.s2))
            << t;
}
